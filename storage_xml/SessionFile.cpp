#include "storage_xml/SessionFile.h"

#include "platform/AtomicFile.h"

#include <cstring>

namespace vqz::storage {

std::optional<std::string> ReadSessionFile(const std::string& path) {
    RegularFileRead read = ReadRegularFile(path, kMaxSessionFileSize);
    switch (read.status) {
    case RegularFileRead::Status::Read: return std::move(read.bytes);
    case RegularFileRead::Status::Missing: return std::nullopt;
    case RegularFileRead::Status::NotRegular: throw NotASessionFile(path + " is not a regular file");
    case RegularFileRead::Status::TooLarge:
        throw NotASessionFile(path + " is larger than " + std::to_string(kMaxSessionFileSize) + " bytes");
    case RegularFileRead::Status::Failed: break;
    }
    throw StorageError("cannot read " + path + ": " + std::strerror(read.error));
}

}  // namespace vqz::storage
