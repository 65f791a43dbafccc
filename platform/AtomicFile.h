#pragma once
// Whole-file reads and crash-safe whole-file writes.
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vqz {

// Writes data to a temporary file beside the file (named as CreateTemporaryFile names it),
// flushes it to disk, renames it over the file and flushes the folder, so a save that returned
// true survives a power loss. A path that is a symbolic link is written through: the file it
// leads to is replaced and the link stays. On failure the previous file is untouched, no
// temporary is left, and the reason is put into *error; only when the last step, the flush of
// the folder, fails is the new content already in place (reported as a failure, since a power
// loss could still undo it). An existing file's permission bits are kept; a new file gets 0666
// less the process's umask, as open(2) would give it. *errorCode (when given) gets the errno of
// the failed step, here and below, for callers that word the reason themselves.
bool SaveFileAtomic(const std::string& path, std::string_view data, std::string* error = nullptr,
                    int* errorCode = nullptr);

// The same temporary file and rename, without the flushes to disk: for outputs that are made
// again from their sources (an object file). A kill or a failed write never leaves a torn file
// and keeps the previous one, reported as above; after a power loss the file may be the
// previous one or missing, and is rebuilt.
bool SaveDerivedFileAtomic(const std::string& path, std::string_view data, std::string* error = nullptr,
                           int* errorCode = nullptr);

// SaveDerivedFileAtomic of the parts one after another, written as they are (not joined first).
bool SaveDerivedPartsAtomic(const std::string& path, std::span<const std::string_view> parts,
                            std::string* error = nullptr, int* errorCode = nullptr);

// Creates a new file beside target, as open(2) creates files: permissions 0666 less the
// process's umask. Its name is the target's name followed by ".tmp" and six random characters
// (never ending in the target's extension); when the folder cannot hold a name that long, it is
// ".tmp" and the six characters alone, so that no target is too long to have a temporary. The
// descriptor (open for reading and writing), or -1 with errno set; tmp holds the name.
int CreateTemporaryFile(const std::string& target, std::string& tmp);

// Whether the name (a symbolic link not followed) still leads to the open file: a temporary
// held locked is a save's only while no cleaner has removed its name.
bool StillNamed(int fd, const std::string& path);

// Flushes the folder's entries to disk, so that a file made, renamed or removed in it stays so
// after a power loss; 0, or the errno of the failure. File systems that cannot sync a folder
// (EINVAL) keep their entries safe by other means and count as flushed.
int SyncFolder(const std::string& folder);

// Removes the temporaries that saves of the file (SaveFileAtomic and its kin) left behind when
// they were killed: those no save holds locked. A save in progress keeps its temporary. Failures
// are ignored: a temporary that stays is removed another time.
void RemoveStaleSaveTemporaries(const std::string& path);

// The name of the file that a temporary of SaveFileAtomic named `name` was to replace, or
// nothing when the name is not one of those temporaries or is one of the short form, which does
// not tell its target. Names only, no folders.
std::optional<std::string> AtomicSaveTarget(std::string_view name);

// The whole file, or nothing when it cannot be read; then *error (when given) holds the errno
// of the failed open or read.
std::optional<std::string> ReadWholeFile(const std::string& path, int* error = nullptr);

// A read that only takes regular files up to a size: the file is opened without blocking, so
// a FIFO or a device under that name never stalls the caller, and nothing beyond maxSize
// bytes is read.
struct RegularFileRead {
    enum class Status { Read, Missing, NotRegular, TooLarge, Failed };
    Status status = Status::Failed;
    std::string bytes;  // the content when Read
    int error = 0;      // the errno when Failed
};
RegularFileRead ReadRegularFile(const std::string& path,
                                std::size_t maxSize = std::numeric_limits<std::size_t>::max());

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

}  // namespace vqz
