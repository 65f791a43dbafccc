#pragma once
// Reading one session file of the data folder.
#include <optional>
#include <string>

namespace vqz::storage {

// The file's bytes, or nothing when no such file exists (also when it vanished just now).
// A file that exists but cannot be read throws StorageError.
std::optional<std::string> ReadSessionFile(const std::string& path);

}  // namespace vqz::storage
