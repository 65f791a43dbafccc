#pragma once
// The temporary file a session file is written to before it is put in place. Its creator
// locks it before any other process could find it, so a temporary that no process holds
// locked is one a killed process left behind, and only such are removed.
#include "storage_xml/OpenFile.h"

#include <string>
#include <string_view>

namespace vqz::storage {

class LockedTemporary {
public:
    // A new file beside target (named as CreateTemporaryFile names it: target, ".tmp" and six
    // random characters for the folder's session files), created as open(2) creates files
    // (0666 less the umask), and locked. Throws StorageError.
    explicit LockedTemporary(const std::string& target);
    // Removes the temporary's name unless it was put in place.
    ~LockedTemporary();
    LockedTemporary(const LockedTemporary&) = delete;
    LockedTemporary& operator=(const LockedTemporary&) = delete;

    int Fd() const { return file_.Get(); }
    const std::string& Path() const { return path_; }

    // Makes the file hold exactly these bytes and flushes them to disk. Throws StorageError
    // naming `what` and the system's reason.
    void Write(std::string_view bytes, const std::string& what);

    // Gives the file the name `path` only if no entry has that name (a hard link, or a rename
    // that never replaces); false when one has. The temporary's own name goes.
    bool PlaceAsNew(const std::string& path);
    // Puts the file in place of the file at `path` (a rename).
    void PlaceOver(const std::string& path);

private:
    OpenFile file_;
    std::string path_;
    bool named_ = true;
};

// Removes the temporaries of the folder's ".xml" files that no process holds. Failures are
// ignored: a temporary that stays is removed another time.
void RemoveStaleTemporaries(const std::string& folder);

}  // namespace vqz::storage
