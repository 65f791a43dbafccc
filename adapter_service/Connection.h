#pragma once
// One client connection: reads request lines (up to LF, a CR before it dropped, at most
// kMaxLineLength bytes) and writes reply lines ending in CR LF. A close asked for by another
// thread happens between requests, never in the middle of one.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace vqz::adapter {

inline constexpr std::size_t kMaxLineLength = 1024 * 1024;

class Connection {
public:
    Connection(int fd, std::uint64_t id);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    std::uint64_t Id() const { return id_; }

    enum class ReadResult { Line, Closed, TooLong };
    ReadResult ReadLine(std::string& line);
    bool WriteLine(std::string_view text);

    // Serving one request: BeginRequest is false when the connection is being closed.
    bool BeginRequest();
    void EndRequest();
    // Closes the connection now when it waits for a request, else once the request is done.
    void RequestClose();
    // Closes the socket (the peer sees end-of-file).
    void Close();

private:
    void ShutdownLocked();

    int fd_;
    const std::uint64_t id_;
    std::string buffer_;
    std::size_t start_ = 0;    // where the next line begins in buffer_
    std::size_t scanned_ = 0;  // how far buffer_ is known to hold no LF
    std::mutex mutex_;
    bool busy_ = false;
    bool closing_ = false;
};

}  // namespace vqz::adapter
