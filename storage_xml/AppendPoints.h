#pragma once
// What an event append needs to know about a session file this process wrote last, so that
// the append neither parses nor re-serialises the file: who the file is on disk, the number
// of its last event, its SessID, and the bytes just before its closing tags. An entry is only
// a hint: the append checks it against the file and takes the full path when they differ.
#include "storage_xml/SessionFileForm.h"

#include <cstdint>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unordered_map>

namespace vqz::storage {

// A file as the system sees it; any write to it, a rename over it or a new file under its
// name gives another identity.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileIdentity& other) const;
};

// The identity of the entry at path itself (a link is not followed); nothing when it is not a
// regular file or cannot be examined.
std::optional<FileIdentity> IdentityOf(const std::string& path);
std::optional<FileIdentity> IdentityOf(int fd);

struct AppendPoint {
    FileIdentity identity;
    std::int32_t lastEvent = 0;
    std::int32_t sessionId = 0;
    std::string seal;  // the last bytes before kSessionFileTail
};

// The seal of file bytes that end in kSessionFileTail.
std::string SealOf(std::string_view bytes);

// The append points of the session files, shared by the instances of the process. Read and
// change a file's entry only while holding that file's exclusive lock (LockedFile).
class AppendPoints {
public:
    std::optional<AppendPoint> Find(const std::string& path) const;
    void Remember(const std::string& path, AppendPoint point);
    void Forget(const std::string& path);

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, AppendPoint> points_;
};

AppendPoints& KnownAppendPoints();

}  // namespace vqz::storage
