#include "adapter_service/Connection.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace vqz::adapter {
namespace {

using Clock = std::chrono::steady_clock;

// What is left of the time until deadline, for poll: at least 0 ms.
int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60 * 60 * 1000));
}

}  // namespace

std::chrono::milliseconds ReplyTimeLimit(std::size_t bytes, std::chrono::milliseconds base) {
    return base + std::chrono::milliseconds(static_cast<long long>(bytes / 64));
}

namespace {
std::string PeerOf(int fd);
}  // namespace

Connection::Connection(int fd, std::uint64_t id, int wakeFd, std::chrono::milliseconds replyTimeBase)
    : fd_(fd), id_(id), wakeFd_(wakeFd), replyTimeBase_(replyTimeBase), peer_(PeerOf(fd)) {}

Connection::~Connection() {
    if (fd_ >= 0) ::close(fd_);
}

int Connection::Release() {
    std::lock_guard lock(mutex_);
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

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
        pollfd waits[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        const int ready = ::poll(waits, wakeFd_ >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || (waits[1].revents & POLLIN)) return ReadResult::Closed;
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return ReadResult::Closed;
        // Grown by doubling, but never past the most a line and one receive can need, so a
        // connection holds at most kMaxLineLength plus one chunk of a partial line.
        const std::size_t needed = buffer_.size() + static_cast<std::size_t>(n);
        if (needed > buffer_.capacity())
            buffer_.reserve(std::min(std::max(needed, 2 * buffer_.capacity()), kMaxLineLength + 1 + sizeof chunk));
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

bool Connection::WriteLine(std::string_view text, std::size_t* unsent, std::string* why) {
    // The text and its CR LF go out together, without a copy of the text: a reply a peer does
    // not take is held once, by its maker, for as long as it waits.
    static constexpr std::string_view kEnd = "\r\n";
    const std::size_t size = text.size() + kEnd.size();
    // One time limit for the whole line: a peer that takes a byte now and then cannot hold the
    // connection's thread for longer.
    const auto deadline = Clock::now() + ReplyTimeLimit(size, replyTimeBase_);
    std::size_t done = 0;
    const auto givenUp = [&](std::string reason) {
        if (unsent) *unsent = size - done;
        if (why) *why = std::move(reason);
        return false;
    };
    while (done < size) {
        iovec parts[2];
        std::size_t count = 0;
        if (done < text.size()) parts[count++] = {const_cast<char*>(text.data()) + done, text.size() - done};
        const std::size_t endDone = done > text.size() ? done - text.size() : 0;
        parts[count++] = {const_cast<char*>(kEnd.data()) + endDone, kEnd.size() - endDone};
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = count;
        const ssize_t n = ::sendmsg(fd_, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) return givenUp("the connection took nothing more");
        if (errno != EAGAIN && errno != EWOULDBLOCK) return givenUp(std::strerror(errno));
        pollfd wait{fd_, POLLOUT, 0};
        const int ready = ::poll(&wait, 1, MillisecondsUntil(deadline));
        if (ready == 0)
            return givenUp("the peer did not take it within " +
                           std::to_string(ReplyTimeLimit(size, replyTimeBase_).count()) + " ms");
        if (ready < 0 && errno != EINTR) return givenUp(std::strerror(errno));
    }
    if (unsent) *unsent = 0;
    return true;
}

namespace {

// The address and port of the socket's peer.
std::string PeerOf(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (fd < 0 || ::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return "unknown peer";
    char host[INET6_ADDRSTRLEN] = "";
    unsigned port = 0;
    if (address.ss_family == AF_INET6) {
        const auto& a6 = reinterpret_cast<const sockaddr_in6&>(address);
        port = ntohs(a6.sin6_port);
        if (IN6_IS_ADDR_V4MAPPED(&a6.sin6_addr)) {  // an IPv4 peer of the dual-stack listener
            ::inet_ntop(AF_INET, &a6.sin6_addr.s6_addr[12], host, sizeof host);
            return std::string(host) + ":" + std::to_string(port);
        }
        ::inet_ntop(AF_INET6, &a6.sin6_addr, host, sizeof host);
        return "[" + std::string(host) + "]:" + std::to_string(port);
    }
    if (address.ss_family != AF_INET) return "unknown peer";
    const auto& a4 = reinterpret_cast<const sockaddr_in&>(address);
    ::inet_ntop(AF_INET, &a4.sin_addr, host, sizeof host);
    port = ntohs(a4.sin_port);
    return std::string(host) + ":" + std::to_string(port);
}

}  // namespace

bool Connection::BeginRequest() {
    std::lock_guard lock(mutex_);
    if (closing_) return false;
    busy_ = true;
    return true;
}

void Connection::EndRequest() {
    std::lock_guard lock(mutex_);
    busy_ = false;
    if (closing_ && fd_ >= 0) ::shutdown(fd_, SHUT_WR);
}

void Connection::RequestClose() {
    std::lock_guard lock(mutex_);
    closing_ = true;
    if (!busy_ && fd_ >= 0) ::shutdown(fd_, SHUT_WR);
}

void Connection::Abort() {
    std::lock_guard lock(mutex_);
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

void Connection::Close() {
    {
        std::lock_guard lock(mutex_);
        if (fd_ < 0) return;
        ::shutdown(fd_, SHUT_WR);
    }
    Drain();
    std::lock_guard lock(mutex_);
    ::close(fd_);
    fd_ = -1;
    std::string().swap(buffer_);  // a partial request line is dropped with its memory
}

void Connection::Drain() {
    // The bytes sent that the peer has not acknowledged yet.
    const auto unacknowledged = [this] {
        int bytes = 0;
        return ::ioctl(fd_, SIOCOUTQ, &bytes) == 0 ? bytes : 0;
    };
    int waiting = unacknowledged();
    const auto start = Clock::now();
    const auto limit = start + ReplyTimeLimit(static_cast<std::size_t>(waiting), replyTimeBase_);
    auto lastProgress = start;
    char scrap[64 * 1024];
    for (;;) {
        const int now = unacknowledged();
        if (now < waiting) {
            waiting = now;
            lastProgress = Clock::now();
        }
        const auto deadline = std::min(limit, lastProgress + kDrainTime);
        if (Clock::now() >= deadline) return;
        // A short wait, so that the peer's progress is seen while it reads.
        pollfd wait{fd_, POLLIN, 0};
        const int ready = ::poll(&wait, 1, std::min(MillisecondsUntil(deadline), 100));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return;
        if (ready == 0) continue;
        const ssize_t n = ::recv(fd_, scrap, sizeof scrap, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return;  // the peer closed its side (or reset)
    }
}

}  // namespace vqz::adapter
