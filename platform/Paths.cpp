/*
 * Paths are built from environment variables, with the home folder as the fallback. JoinPath,
 * BaseName and ParentFolder are pure string work that never touch the disk. MakeDirectories and
 * LongestFileName query the file system, and LongestFileName walks up through ParentFolder until
 * it reaches a folder that exists.
 */
#include "platform/Paths.h"

#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vqz {
namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// HOME wins even when it disagrees with the passwd entry. When neither gives a folder the result
// is empty, and LocalAppDataFolder then yields the relative ".local/share", since JoinPath("", b)
// returns b.
std::string HomeFolder() {
    std::string home = Env("HOME");
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    return home;
}

}  // namespace

std::string JoinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}

std::string BaseName(const std::string& path) {
    const auto pos = path.find_last_of("/\\");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string ParentFolder(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string ProgramFolder() {
    char buf[PATH_MAX];
    // readlink writes no terminating NUL, so the string is built from exactly n bytes.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string exe(buf, static_cast<size_t>(n));
    const auto slash = exe.rfind('/');
    return slash == 0 ? "/" : exe.substr(0, slash);
}

std::string LocalAppDataFolder() {
    const std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty()) return xdg;
    return JoinPath(HomeFolder(), ".local/share");
}

std::string RegistryFolder() {
    const std::string dir = Env("VQZ_REGISTRY_DIR");
    if (!dir.empty()) return dir;
    const std::string xdg = Env("XDG_CONFIG_HOME");
    if (!xdg.empty()) return JoinPath(xdg, "vqz-calvarel");
    return JoinPath(HomeFolder(), ".config/vqz-calvarel");
}

bool MakeDirectories(const std::string& path) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        errno = ENOTDIR;
        return false;
    }
    const auto slash = path.find_last_of('/');
    // Parents are made first. For "a/b/c" the order is "a", "a/b", then "a/b/c". The recursion
    // stops at a bare name or at the root (slash at index 0).
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) return false;
    if (::mkdir(path.c_str(), 0777) == 0) return true;
    const int error = errno;
    // Between the stat above and mkdir another process may have made the folder, so an EEXIST-like
    // failure still counts when a folder is there. Otherwise the mkdir errno is restored, since
    // this stat may have overwritten it.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;  // made by another meanwhile
    errno = error;
    return false;
}

std::size_t LongestFileName(const std::string& folder) {
    std::string level = folder.empty() ? std::string(".") : folder;
    while (!DirectoryExists(level) && level != "/" && level != ".") level = ParentFolder(level);
    const long longest = ::pathconf(level.c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
}

}  // namespace vqz
