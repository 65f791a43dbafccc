#include "storage_xml/SessionFile.h"

#include "storage_xml/SessionLocks.h"
#include "storage_xml/SessionSave.h"
#include "storage_xml/SessionTail.h"

namespace vqz::storage {

std::optional<std::string> ReadSessionFile(const std::string& path) {
    std::string bytes;
    {
        const std::optional<LockedFile> file = LockedFile::Open(path, LockMode::Shared);
        if (!file) return std::nullopt;
        ReadLockedFile(*file, bytes);
        if (!LooksTorn(bytes)) return bytes;
    }
    // A torn tail is repaired before it is read, under the exclusive lock (and only if it is
    // still torn once that is held).
    const std::optional<LockedFile> file = LockedFile::Open(path, LockMode::Exclusive);
    if (!file) return std::nullopt;
    ReadLockedFile(*file, bytes);
    if (LooksTorn(bytes)) {
        pugi::xml_document doc;
        std::string scratch;
        RepairTornTail(*file, bytes, doc, scratch);
    }
    return bytes;
}

}  // namespace vqz::storage
