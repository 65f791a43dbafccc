#pragma once
// An open descriptor, closed with the object unless released, and whole reads and writes at
// an offset.
#include <cstddef>
#include <string_view>
#include <sys/types.h>

namespace vqz::storage {

// Writes all bytes at the offset, again after an interruption; 0 or the errno.
int WriteAllAt(int fd, std::string_view bytes, off_t at);
// Reads up to length bytes at the offset, again after an interruption, until the file ends;
// the count read, or -1 with errno set.
ssize_t ReadAllAt(int fd, char* into, std::size_t length, off_t at);

class OpenFile {
public:
    explicit OpenFile(int fd = -1) : fd_(fd) {}
    ~OpenFile();
    OpenFile(OpenFile&& other) noexcept : fd_(other.Release()) {}
    OpenFile& operator=(OpenFile&& other) noexcept;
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

}  // namespace vqz::storage
