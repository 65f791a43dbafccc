#include "storage_xml/SessionLocks.h"

#include "storage_xml/StorageError.h"

#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <sys/stat.h>

namespace vqz::storage {
namespace {

// The paths whose lock is held; a waiter sleeps until its path is free.
struct FileLockTable {
    std::mutex mutex;
    std::condition_variable released;
    std::set<std::string> held;
};

FileLockTable& Locks() {
    static FileLockTable table;
    return table;
}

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

}  // namespace

FileLock::FileLock(std::string path) : path_(std::move(path)) {
    FileLockTable& t = Locks();
    std::unique_lock lock(t.mutex);
    t.released.wait(lock, [&] { return !t.held.count(path_); });
    t.held.insert(path_);
}

FileLock::~FileLock() {
    FileLockTable& t = Locks();
    {
        std::lock_guard lock(t.mutex);
        t.held.erase(path_);
    }
    t.released.notify_all();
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
