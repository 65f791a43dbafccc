#pragma once
// Whole-file reads and crash-safe whole-file writes.
#include <optional>
#include <string>
#include <string_view>

namespace vqz {

// Writes data to a temporary file beside path (its name ends in ".tmp" plus a random
// suffix, never in the target's extension), flushes it to disk and renames it over path.
// On failure the previous file is untouched, no temporary is left, and the reason is put
// into *error. An existing file's permission bits are kept.
bool SaveFileAtomic(const std::string& path, std::string_view data, std::string* error = nullptr);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

}  // namespace vqz
