/*
 * Keeps, for each session-file path, the AppendPoint that lets an append skip parsing, in one
 * process-wide map behind a mutex, and derives the identity and seal that the append compares
 * against. An identity combines device, inode, size and both timestamps, so an entry no longer
 * matches once the file changes.
 */
#include "storage_xml/AppendPoints.h"

#include <algorithm>
#include <sys/stat.h>

namespace vqz::storage {
namespace {

// Entries are small; past this many the table starts again from empty, so a service that runs
// for months keeps no entry for every session it ever wrote. A forgotten entry costs one full
// append.
constexpr std::size_t kMaxEntries = 4096;
// The seal is at most this many bytes taken just before the closing tail.
constexpr std::size_t kSealSize = 48;

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

std::optional<FileIdentity> FromStat(const struct stat& st) {
    // Links, folders and devices give no identity, so no append point can match them.
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

}  // namespace

bool FileIdentity::operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           SameTime(modified, other.modified) && SameTime(changed, other.changed);
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat st {};
    // lstat reports a symbolic link at path as itself, which then fails the regular-file test.
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    return FromStat(st);
}

std::optional<FileIdentity> IdentityOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return FromStat(st);
}

std::string SealOf(std::string_view bytes) {
    const std::string_view body = bytes.substr(0, bytes.size() - kSessionFileTail.size());
    // Takes the last 48 bytes of the body, or the whole body when shorter: a 30-byte body gives
    // all 30.
    return std::string(body.substr(body.size() - std::min(body.size(), kSealSize)));
}

std::optional<AppendPoint> AppendPoints::Find(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = points_.find(path);
    if (it == points_.end()) return std::nullopt;
    return it->second;
}

void AppendPoints::Remember(const std::string& path, AppendPoint point) {
    std::lock_guard lock(mutex_);
    // At 4096 entries a new path empties the map and leaves just itself; a path already present is
    // overwritten without clearing.
    if (points_.size() >= kMaxEntries && !points_.count(path)) points_.clear();
    points_[path] = std::move(point);
}

void AppendPoints::Forget(const std::string& path) {
    std::lock_guard lock(mutex_);
    points_.erase(path);
}

AppendPoints& KnownAppendPoints() {
    // A function-local static, built on first use; C++11 makes that first construction
    // thread-safe.
    static AppendPoints points;
    return points;
}

}  // namespace vqz::storage
