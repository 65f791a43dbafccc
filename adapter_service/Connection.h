#pragma once
// One client connection: reads request lines (up to LF, a CR before it dropped, at most
// kMaxLineLength bytes) and writes reply lines ending in CR LF. A close asked for by another
// thread happens between requests, never in the middle of one, unless the request is aborted.
// The connection ends in an orderly way: the peer gets every reply written before, even when
// it sent more that was never read.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace vqz::adapter {

inline constexpr std::size_t kMaxLineLength = 1024 * 1024;

// How long a reply may take to go out: a peer that does not take it in this time is treated as
// gone. Large replies get longer (1 s for every 64 KiB), so only a peer that (nearly) stopped
// reading runs out of it.
inline constexpr std::chrono::milliseconds kReplyTimeBase{30'000};
std::chrono::milliseconds ReplyTimeLimit(std::size_t bytes, std::chrono::milliseconds base = kReplyTimeBase);

// How long an ending connection waits for the peer to close its side while the peer takes in
// nothing more of what was sent (the wait goes on while it does, up to ReplyTimeLimit).
inline constexpr std::chrono::milliseconds kDrainTime{1000};

class Connection {
public:
    // wakeFd (not owned; -1 for none): a descriptor that becomes readable when the server
    // stops, which ends a wait for the next request. replyTimeBase: see ReplyTimeLimit.
    Connection(int fd, std::uint64_t id, int wakeFd = -1, std::chrono::milliseconds replyTimeBase = kReplyTimeBase);
    // Closes the socket at once, without the orderly end of Close.
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    std::uint64_t Id() const { return id_; }
    // Gives the socket up without closing it: the caller closes it.
    int Release();

    // Closed also when the wake descriptor became readable while no whole line was waiting.
    enum class ReadResult { Line, Closed, TooLong };
    ReadResult ReadLine(std::string& line);
    // False when the peer is gone or did not take the line within ReplyTimeLimit; *unsent
    // (when given) gets the bytes of the line, CR LF included, that did not go out, and *why
    // what ended the write.
    bool WriteLine(std::string_view text, std::size_t* unsent = nullptr, std::string* why = nullptr);
    // The peer's address and port, as the connection began ("unknown peer" when the socket
    // did not tell).
    const std::string& Peer() const { return peer_; }

    // Serving one request: BeginRequest is false when the connection is being closed.
    bool BeginRequest();
    void EndRequest();
    // No request is served after this; one under way ends first, then the peer sees the end.
    void RequestClose();
    // Shuts the socket down in both directions, so a reply or an orderly end that waits on a
    // peer that does not read ends at once (the peer may then miss what it has not read).
    void Abort();
    // Ends the connection in order: no more writes (the peer sees end-of-file after the last
    // reply), input is read and dropped until the peer closes its side, then the socket is
    // closed. Closing with unread input would make the system reset the connection and throw
    // away replies the peer has not read yet. A peer that neither closes nor takes in more of
    // the replies for kDrainTime is not waited for any longer.
    void Close();

private:
    void Drain();

    int fd_;
    const std::uint64_t id_;
    const int wakeFd_;
    const std::chrono::milliseconds replyTimeBase_;
    const std::string peer_;
    std::string buffer_;
    std::size_t start_ = 0;    // where the next line begins in buffer_
    std::size_t scanned_ = 0;  // how far buffer_ is known to hold no LF
    std::mutex mutex_;
    bool busy_ = false;
    bool closing_ = false;
};

}  // namespace vqz::adapter
