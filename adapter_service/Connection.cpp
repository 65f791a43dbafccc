#include "adapter_service/Connection.h"

#include <algorithm>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace vqz::adapter {

Connection::Connection(int fd, std::uint64_t id) : fd_(fd), id_(id) {}

Connection::~Connection() { Close(); }

Connection::ReadResult Connection::ReadLine(std::string& line) {
    char chunk[64 * 1024];
    for (;;) {
        // Lines are taken from the front of the buffer by moving start_; the consumed bytes are
        // dropped only before the next receive, so a burst of short lines costs linear time.
        const std::size_t lf = buffer_.find('\n', std::max(start_, scanned_));
        if (lf != std::string::npos) {
            std::size_t end = lf;
            if (end > start_ && buffer_[end - 1] == '\r') --end;
            if (end - start_ > kMaxLineLength) return ReadResult::TooLong;
            line.assign(buffer_, start_, end - start_);
            start_ = lf + 1;
            scanned_ = start_;
            return ReadResult::Line;
        }
        buffer_.erase(0, start_);
        start_ = 0;
        scanned_ = buffer_.size();
        if (buffer_.size() > kMaxLineLength + 1) return ReadResult::TooLong;
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return ReadResult::Closed;
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

bool Connection::WriteLine(std::string_view text) {
    std::string data;
    data.reserve(text.size() + 2);
    data.append(text);
    data.append("\r\n");
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool Connection::BeginRequest() {
    std::lock_guard lock(mutex_);
    if (closing_) return false;
    busy_ = true;
    return true;
}

void Connection::EndRequest() {
    std::lock_guard lock(mutex_);
    busy_ = false;
    if (closing_) ShutdownLocked();
}

void Connection::RequestClose() {
    std::lock_guard lock(mutex_);
    closing_ = true;
    if (!busy_) ShutdownLocked();
}

void Connection::ShutdownLocked() {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

void Connection::Close() {
    std::lock_guard lock(mutex_);
    if (fd_ < 0) return;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace vqz::adapter
