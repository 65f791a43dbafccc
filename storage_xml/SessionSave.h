#pragma once
// Writing a session file so that it is on disk before the caller answers, and reading back a
// file only while it is still the one this process wrote.
#include "storage_xml/AppendPoints.h"

#include <optional>
#include <string>
#include <string_view>

namespace vqz::storage {

// Replaces the file with the bytes as SaveFileAtomic does (a temporary file flushed to disk,
// a rename, the folder flushed), so that neither a kill nor a power loss can leave a torn file
// or undo the save.
// Gives the identity of the file now at path (nothing when path is not a plain file, as when
// a link was written through). Throws StorageError; then the previous file is untouched.
std::optional<FileIdentity> SaveSessionFile(const std::string& path, std::string_view bytes);

// An open descriptor, closed with the object unless released.
class OpenFile {
public:
    explicit OpenFile(int fd = -1) : fd_(fd) {}
    ~OpenFile();
    OpenFile(OpenFile&& other) noexcept : fd_(other.Release()) {}
    OpenFile& operator=(OpenFile&&) = delete;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int Get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Reads the file into `into` (its capacity reused) when it is a regular file whose identity is
// still `expected`, and gives it open; a closed OpenFile, with `into` unspecified, for any
// difference or failure. While the file stays open, a save that replaces it does not wait
// for its blocks to be freed.
OpenFile ReadIfUnchanged(const std::string& path, const FileIdentity& expected, std::string& into);

}  // namespace vqz::storage
