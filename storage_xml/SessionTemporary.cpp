#include "storage_xml/SessionTemporary.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "storage_xml/DataFolder.h"
#include "storage_xml/SessionLocks.h"
#include "storage_xml/StorageError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vqz::storage {
namespace {

[[noreturn]] void Fail(const std::string& what, int error) {
    throw StorageError(what + ": " + std::strerror(error));
}

}  // namespace

LockedTemporary::LockedTemporary(const std::string& target) {
    // A cleaner may take the new file for a stale one in the moment before it is locked; then
    // its name is gone and another is made.
    for (int attempt = 0; attempt < 100; ++attempt) {
        OpenFile file(CreateTemporaryFile(target, path_));
        if (!file) Fail("cannot create a temporary file for " + target, errno);
        if (const int error = LockWholeFile(file.Get(), LockMode::Exclusive, true)) {
            ::unlink(path_.c_str());
            Fail("cannot lock the temporary file " + path_, error);
        }
        if (StillNamed(file.Get(), path_)) {
            file_ = std::move(file);
            return;
        }
    }
    throw StorageError("cannot keep a temporary file for " + target + ": each was removed at once");
}

LockedTemporary::~LockedTemporary() {
    if (named_) ::unlink(path_.c_str());
}

void LockedTemporary::Write(std::string_view bytes, const std::string& what) {
    const int fd = file_.Get();
    if (::ftruncate(fd, 0) != 0) Fail("cannot write " + what, errno);
    if (const int error = WriteAllAt(fd, bytes, 0)) Fail("cannot write " + what, error);
    if (::fsync(fd) != 0) Fail("cannot flush " + what + " to disk", errno);
}

bool LockedTemporary::PlaceAsNew(const std::string& path) {
    if (::link(path_.c_str(), path.c_str()) == 0) {
        named_ = ::unlink(path_.c_str()) != 0;
        return true;
    }
    if (errno == EEXIST) return false;
    // File systems without hard links may still rename without replacing.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK)
        Fail("cannot create " + path, errno);
    if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
        named_ = false;
        return true;
    }
    if (errno == EEXIST) return false;
    if (errno == EINVAL || errno == ENOSYS)
        throw StorageError("cannot create " + path +
                           " without the risk of replacing another file: its file system has neither hard links "
                           "nor renames that never replace");
    Fail("cannot create " + path, errno);
}

void LockedTemporary::PlaceOver(const std::string& path) {
    if (::rename(path_.c_str(), path.c_str()) != 0) Fail("cannot replace " + path, errno);
    named_ = false;
}

void RemoveStaleTemporaries(const std::string& folder) {
    for (const std::string& name : ListXmlTemporaries(folder)) {
        const std::string path = JoinPath(folder, name);
        const OpenFile file(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!file) {
            // A link under a temporary's name is no save's temporary either.
            if (errno == ELOOP) ::unlink(path.c_str());
            continue;
        }
        struct stat st {};
        if (::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // Held: a save in progress (or a session file that a killed save had already linked).
        if (LockWholeFile(file.Get(), LockMode::Exclusive, false) != 0) continue;
        if (StillNamed(file.Get(), path)) ::unlink(path.c_str());
    }
}

}  // namespace vqz::storage
