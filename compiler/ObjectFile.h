#pragma once
// Writing the object file of a successful compilation next to its script.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "compiler/CSymbol.h"

namespace vqz {

// The script's path with the extension of its file name replaced by ".obj" (appended when the
// name has none): "dir/MAIN.mv" gives "dir/MAIN.obj".
std::string ObjectFilePath(const std::string& scriptPath);

// Builds the object image and writes it to path atomically (a temporary file renamed over it,
// not flushed to disk: the next build makes it again). On failure (an image the format
// cannot hold, or a file that cannot be written) the reason goes into *error, nothing is left
// behind and an older file of that name stays as it was; *errorCode (when given) gets the errno
// of a write that failed, 0 for an image the format cannot hold.
bool WriteObjectFile(const std::string& path, std::span<const std::uint8_t> code, std::int32_t entryAddress,
                     const std::vector<std::unique_ptr<CSymbol>>& cells, std::string* error = nullptr,
                     int* errorCode = nullptr);

}  // namespace vqz
