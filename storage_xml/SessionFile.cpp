#include "storage_xml/SessionFile.h"

#include "storage_xml/SessionLocks.h"
#include "storage_xml/SessionSave.h"

namespace vqz::storage {

std::optional<std::string> ReadSessionFile(const std::string& path) {
    const std::optional<LockedFile> file = LockedFile::Open(path, LockMode::Shared);
    if (!file) return std::nullopt;
    std::string bytes;
    ReadLockedFile(*file, bytes);
    return bytes;
}

}  // namespace vqz::storage
