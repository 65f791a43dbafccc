#pragma once
// What keeps the instances of all processes that share the data folder from losing each
// other's work. Each session file is read under a shared lock and changed, replaced or deleted
// under an exclusive one; the locks are kernel locks on open files (open-file-description
// locks), so every process sees them, and two descriptors of one process exclude each other as
// two processes do. New session numbers are claimed within the process under one lock; across
// processes a new file is only ever put where no file of that name exists.
#include "storage_xml/AppendPoints.h"
#include "storage_xml/OpenFile.h"
#include "storage_xml/StorageError.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vqz::storage {

enum class LockMode { Shared, Exclusive };

// The longest wait for a lock another process or instance holds, about the time a client gives
// a request before it gives up itself.
inline constexpr std::chrono::milliseconds kLockWait{3000};

// Takes the lock of the whole open file, waiting for it at most kLockWait when `wait` is set,
// and not at all once the host stops; 0, or the errno of the failure (EAGAIN when another still
// holds it, ECANCELED when the host stops).
int LockWholeFile(int fd, LockMode mode, bool wait);
void UnlockWholeFile(int fd);

// A session file, opened (never through a symbolic link) and locked as a whole. Once it is
// held, the file still stands under its name, and no other process or instance changes,
// replaces or deletes it until the lock is given up.
class LockedFile {
public:
    // Nothing when no entry has that name (also when it went away just now). A file opened for
    // an exclusive lock is open for reading and writing, else for reading. Throws
    // NotASessionFile for a symbolic link or an entry that is no regular file, StorageError
    // with the system's reason when the file cannot be opened or locked.
    // A lock that is not given within kLockWait throws LockWaitExpired saying so; a wait the host
    // ends throws GivenUpForHost.
    static std::optional<LockedFile> Open(const std::string& path, LockMode mode);
    // The file to be removed: locked exclusively, or, when it may not be opened for writing,
    // with a shared lock (which keeps writers out just as well).
    static std::optional<LockedFile> OpenForRemoval(const std::string& path);

    int Fd() const { return file_.Get(); }
    const std::string& Path() const { return path_; }
    // The file as it was when the lock was taken.
    const FileIdentity& Identity() const { return identity_; }
    // Gives up the lock and hands over the descriptor.
    int Release();

private:
    // The open failed with `error`.
    struct CannotOpen : StorageError {
        CannotOpen(const std::string& what, int e) : StorageError(what), error(e) {}
        int error;
    };
    static std::optional<LockedFile> Open(const std::string& path, LockMode mode, int access);
    LockedFile(OpenFile file, std::string path, FileIdentity identity)
        : file_(std::move(file)), path_(std::move(path)), identity_(identity) {}

    OpenFile file_;
    std::string path_;
    FileIdentity identity_;
};

// A session number claimed for a new file within this process: no entry of that name exists
// and no other claim of the process holds it. The claim ends with the object. Another process
// may still take the name first: the file is put in place only where none exists.
class SessionNumberClaim {
public:
    // The first number from `first` on whose file (fileOf(number)) does not exist and is not
    // claimed; after the largest 32-bit number the search goes on from 1. Throws StorageError
    // when every positive number is taken.
    SessionNumberClaim(std::int32_t first, const std::function<std::string(std::int32_t)>& fileOf);
    ~SessionNumberClaim();
    SessionNumberClaim(const SessionNumberClaim&) = delete;
    SessionNumberClaim& operator=(const SessionNumberClaim&) = delete;

    std::int32_t Number() const { return number_; }
    const std::string& FileName() const { return file_; }

private:
    std::int32_t number_ = 0;
    std::string file_;
};

}  // namespace vqz::storage
