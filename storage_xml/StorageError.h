#pragma once
// A failure inside the storage that the caller sees as the command's failure (a session file
// that is not well-formed XML, a save that fails, no session number left).
#include <stdexcept>
#include <string>
#include <vector>

namespace vqz::storage {

class StorageError : public std::runtime_error {
public:
    explicit StorageError(const std::string& what) : std::runtime_error(what) {}
};

// A text that cannot fit the caller's buffer: nothing was written into it.
class TextTooLong : public StorageError {
public:
    using StorageError::StorageError;
};

// A lock another process or instance held was awaited for the longest wait and not given: the
// command was not served, and may be asked again.
class LockWaitExpired : public StorageError {
public:
    using StorageError::StorageError;
};

// Work given up because the host is ending the calls under way (it stops, or replaces the
// plug-in): a wait for a lock, or a listing between two of its files. The request was not
// served, whatever its files hold.
class GivenUpForHost : public StorageError {
public:
    using StorageError::StorageError;
};

// What an operation got past and says in the log, one line each (a repair it made, an entry
// it left out, a text it changed).
using Notes = std::vector<std::string>;

// The text of the exception being handled, with the system's reason where the exception holds
// one apart; call it only inside a catch block.
std::string CaughtFailure();

}  // namespace vqz::storage
