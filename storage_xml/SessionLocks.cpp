#include "storage_xml/SessionLocks.h"

#include "storage_xml/HostLog.h"
#include "storage_xml/SessionFile.h"
#include "storage_xml/StorageError.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace vqz::storage {
namespace {

struct ClaimTable {
    std::mutex mutex;
    std::set<std::string> claimed;
};

ClaimTable& Claims() {
    static ClaimTable table;
    return table;
}

bool EntryExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Past this many replacements of a file while its lock was awaited, something replaces it
// without end.
constexpr int kMaxOpenAttempts = 10000;

}  // namespace

int LockWholeFile(int fd, LockMode mode, bool wait) {
    struct flock lock {};
    lock.l_type = mode == LockMode::Exclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // the whole file, however long it grows
    // The kernel's own wait has no bound: the lock is tried again, more and more seldom, until
    // kLockWait has passed.
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    auto pause = std::chrono::microseconds(50);
    while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        const int error = errno;
        if (error == EINTR) continue;
        if ((error != EAGAIN && error != EACCES) || !wait) return error;
        if (std::chrono::steady_clock::now() >= deadline) return EAGAIN;
        if (HostIsStopping()) return ECANCELED;
        std::this_thread::sleep_for(pause);
        pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(5));
    }
    return 0;
}

void UnlockWholeFile(int fd) {
    struct flock lock {};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    ::fcntl(fd, F_OFD_SETLK, &lock);
}

std::optional<LockedFile> LockedFile::Open(const std::string& path, LockMode mode) {
    return Open(path, mode, mode == LockMode::Exclusive ? O_RDWR : O_RDONLY);
}

std::optional<LockedFile> LockedFile::OpenForRemoval(const std::string& path) {
    try {
        return Open(path, LockMode::Exclusive, O_RDWR);
    } catch (const CannotOpen& e) {
        if (e.error != EACCES && e.error != EPERM && e.error != EROFS) throw;
    }
    // A file its owner may not write (mode 0444) is removed as rm removes it. The shared lock
    // keeps every writer out as well: none but readers can hold the file meanwhile.
    return Open(path, LockMode::Shared, O_RDONLY);
}

std::optional<LockedFile> LockedFile::Open(const std::string& path, LockMode mode, int access) {
    for (int attempt = 0; attempt < kMaxOpenAttempts; ++attempt) {
        // Non-blocking, so that a FIFO under the name never stalls the open.
        OpenFile file(::open(path.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!file) {
            const int error = errno;
            if (error == ENOENT || error == ENOTDIR) return std::nullopt;
            if (error == ELOOP)
                throw NotASessionFile(path + " is a symbolic link: session files are not used through links");
            if (error == EISDIR || error == ENXIO || error == EOPNOTSUPP)
                throw NotASessionFile(path + " is not a regular file");
            throw CannotOpen("cannot open " + path + ": " + std::strerror(error), error);
        }
        struct stat opened {};
        if (::fstat(file.Get(), &opened) != 0)
            throw StorageError("cannot examine " + path + ": " + std::strerror(errno));
        if (!S_ISREG(opened.st_mode)) throw NotASessionFile(path + " is not a regular file");
        if (const int error = LockWholeFile(file.Get(), mode, true)) {
            if (error == EAGAIN)
                throw LockWaitExpired(path + " is locked by another process: its lock was awaited for " +
                                   std::to_string(kLockWait.count()) + " ms");
            if (error == ECANCELED)
                throw GivenUpForHost("the wait for the lock of " + path + " was given up: the host is ending the "
                                      "calls under way (it stops, or replaces the plug-in)");
            throw StorageError("cannot lock " + path + ": " + std::strerror(error));
        }
        // While the lock was awaited the holder may have replaced or deleted the file.
        struct stat named {};
        if (::lstat(path.c_str(), &named) != 0) {
            if (errno == ENOENT) return std::nullopt;
            throw StorageError("cannot examine " + path + ": " + std::strerror(errno));
        }
        if (named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) continue;
        const std::optional<FileIdentity> identity = IdentityOf(file.Get());
        if (!identity) throw StorageError("cannot examine " + path + ": " + std::strerror(errno));
        return LockedFile(std::move(file), path, *identity);
    }
    throw StorageError(path + " was replaced " + std::to_string(kMaxOpenAttempts) +
                       " times while its lock was awaited");
}

int LockedFile::Release() {
    UnlockWholeFile(file_.Get());
    return file_.Release();
}

SessionNumberClaim::SessionNumberClaim(std::int32_t first,
                                       const std::function<std::string(std::int32_t)>& fileOf) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    ClaimTable& t = Claims();
    std::lock_guard lock(t.mutex);
    // From first up to the largest number, then from 1 up to first.
    std::int32_t n = first;
    for (;;) {
        std::string file = fileOf(n);
        if (!t.claimed.count(file) && !EntryExists(file)) {
            number_ = n;
            file_ = std::move(file);
            t.claimed.insert(file_);
            return;
        }
        n = n == kMax ? 1 : n + 1;
        if (n == first) throw StorageError("no session number is free");
    }
}

SessionNumberClaim::~SessionNumberClaim() {
    ClaimTable& t = Claims();
    std::lock_guard lock(t.mutex);
    t.claimed.erase(file_);
}

}  // namespace vqz::storage
