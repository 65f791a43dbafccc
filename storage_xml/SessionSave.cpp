#include "storage_xml/SessionSave.h"

#include "platform/AtomicFile.h"
#include "storage_xml/StorageError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vqz::storage {

OpenFile::~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<FileIdentity> SaveSessionFile(const std::string& path, std::string_view bytes) {
    std::string why;
    if (!SaveFileAtomic(path, bytes, &why)) throw StorageError(why);
    return IdentityOf(path);
}

OpenFile ReadIfUnchanged(const std::string& path, const FileIdentity& expected, std::string& into) {
    OpenFile file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file) return file;
    const int fd = file.Get();
    const std::optional<FileIdentity> found = IdentityOf(fd);
    if (!found || !(*found == expected)) return OpenFile();
    const auto size = static_cast<std::size_t>(expected.size);
    into.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, into.data() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return OpenFile();
        done += static_cast<std::size_t>(n);
    }
    // A file that grew while it was read has changed after all.
    char more;
    if (::read(fd, &more, 1) != 0) return OpenFile();
    return file;
}

}  // namespace vqz::storage
