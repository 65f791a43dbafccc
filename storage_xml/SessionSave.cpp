#include "storage_xml/SessionSave.h"

#include "platform/AtomicFile.h"
#include "storage_xml/StorageError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vqz::storage {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::optional<FileIdentity> SaveSessionFile(const std::string& path, std::string_view bytes) {
    std::string why;
    // The save flushes the folder after its rename, so the new file survives a power loss.
    if (!SaveFileAtomic(path, bytes, &why)) throw StorageError(why);
    return IdentityOf(path);
}

bool ReadIfUnchanged(const std::string& path, const FileIdentity& expected, std::string& into) {
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return false;
    const std::optional<FileIdentity> found = IdentityOf(fd.get());
    if (!found || !(*found == expected)) return false;
    const auto size = static_cast<std::size_t>(expected.size);
    into.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd.get(), into.data() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    // A file that grew while it was read has changed after all.
    char more;
    return ::read(fd.get(), &more, 1) == 0;
}

}  // namespace vqz::storage
