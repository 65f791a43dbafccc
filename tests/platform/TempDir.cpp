/*
 * Test helpers: TempDir makes a unique folder under the system temp folder and removes it when
 * destroyed. ScopedEnv sets an environment variable and restores or unsets it afterwards, and
 * FileSizeLimit lowers the soft file size limit for its lifetime. ReadFile and WriteFile move
 * whole files as raw bytes.
 */
#include "TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <csignal>
#include <stdexcept>
#include <sys/resource.h>

namespace vqz::test {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vqz-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer in place, which gives the folder's actual name.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    // Every filesystem error lands in ec, so the destructor never throws.
    std::error_code ec;
    // Give back write permission that a test may have taken away, then remove.
    for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
        if (e.is_directory()) std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                                           std::filesystem::perm_options::add, ec);
    // The top folder gets its permission back too, since the walk does not visit it.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    // had_ tells an unset variable from one set to the empty string.
    had_ = old != nullptr;
    if (old) old_ = old;
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (had_) setenv(name_.c_str(), old_.c_str(), 1);
    else unsetenv(name_.c_str());
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit rl {};
    getrlimit(RLIMIT_FSIZE, &rl);
    oldSoft_ = rl.rlim_cur;
    // Only the soft limit changes; the hard limit is kept.
    rl.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &rl);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit rl {};
    // The current values are read again, so only the soft limit is set back.
    getrlimit(RLIMIT_FSIZE, &rl);
    rl.rlim_cur = oldSoft_;
    setrlimit(RLIMIT_FSIZE, &rl);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    // A missing file leaves the stream empty, so an empty string is returned.
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // An existing file is truncated and fully replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace vqz::test
