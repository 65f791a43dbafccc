#pragma once
// Writing a session file so that it is on disk before the caller answers, and reading one
// under its lock.
#include "storage_xml/AppendPoints.h"
#include "storage_xml/SessionLocks.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vqz::storage {

// Flushes the folder's entries to disk, so that a file made or removed there stays so after a
// power loss. Throws StorageError.
void FlushFolder(const std::string& folder);

// A new session file, put in place only where no file of its name exists: from the number
// `first` on, the first number whose file nobody has gets bytesFor(number) (flushed to disk,
// the folder flushed too). Gives the number and the new file's identity. Throws StorageError;
// then no file was made.
struct NewSessionFile {
    std::int32_t number = 0;
    std::string path;
    FileIdentity identity;
};
NewSessionFile SaveNewSessionFile(std::int32_t first, const std::function<std::string(std::int32_t)>& fileOf,
                                  const std::function<const std::string&(std::int32_t)>& bytesFor);

// Replaces the locked file with the bytes (a temporary file flushed to disk, renamed over it,
// the folder flushed), so that neither a kill nor a power loss leaves a torn file or undoes the
// save. The old file's lock goes with it. Gives the identity of the new file. Throws
// StorageError; then the previous file is untouched.
FileIdentity ReplaceSessionFile(LockedFile current, std::string_view bytes);

// The locked file's bytes into `into` (its capacity reused). Throws NotASessionFile for a file
// larger than kMaxSessionFileSize and StorageError when it cannot be read.
void ReadLockedFile(const LockedFile& file, std::string& into);

// Throws NotASessionFile for a locked file larger than kMaxSessionFileSize.
void RefuseOversized(const LockedFile& file);

// The locked file's bytes handed to `take` in pieces of 64 KiB, in order, until the file ends or
// `take` answers false. Throws StorageError when the file cannot be read.
void ReadInPieces(const LockedFile& file, const std::function<bool(std::string_view)>& take);

}  // namespace vqz::storage
