#include "storage_xml/SessionFile.h"

#include "platform/AtomicFile.h"
#include "storage_xml/StorageError.h"

namespace vqz::storage {

std::optional<std::string> ReadSessionFile(const std::string& path) {
    auto bytes = ReadWholeFile(path);
    if (!bytes && FileExists(path)) throw StorageError("cannot read " + path);
    return bytes;
}

}  // namespace vqz::storage
