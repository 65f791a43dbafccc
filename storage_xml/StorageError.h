#pragma once
// A failure inside the storage that the caller sees as the command's failure (a session file
// that is not well-formed XML, a save that fails, no session number left).
#include <stdexcept>
#include <string>

namespace vqz::storage {

class StorageError : public std::runtime_error {
public:
    explicit StorageError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace vqz::storage
