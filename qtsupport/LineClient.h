#pragma once
// A blocking client of a line protocol over TCP: one request line out (CR LF added), one reply
// line in (up to LF, a CR before it dropped), Windows-1251 on the wire and QString at this side.
// Every wait is bounded by the caller's time-out; a failure is a result, never an exception.
// It runs on the thread that owns it and needs no event loop; given a LineWait, it lets the
// program run during its waits and stops waiting when the user ends the wait.
#include <QByteArray>
#include <QString>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QDeadlineTimer;
class QTcpSocket;

namespace vqz {

class LineWait;

enum class LineStatus {
    Ok,            // a whole line was read or written
    TimedOut,      // the wait expired; the connection stays open
    Closed,        // the peer closed the connection, or it broke; the client is now closed
    NotConnected,  // there was no open connection; nothing was sent or read
    Unencodable,   // the request holds a character that Windows-1251 cannot hold; nothing sent
    Ended,         // the user ended the wait; the connection is closed, so no late reply stays
    Unrelated,     // a line that answers neither the request nor one still owed its reply came
    Malformed,     // the line names the request's command but is not in the form of its reply
    TooLong,       // a line longer than kMaxLineBytes came; the client is now closed
};

// The longest line the client takes: well above the service's largest reply (its 7,000,000-byte
// listing buffer). A longer one is refused before more of it is held.
inline constexpr qsizetype kMaxLineBytes = 16 * 1024 * 1024;

struct LineReply {
    LineStatus status = LineStatus::NotConnected;
    QString line;  // the line without its end; empty when none was read
    bool Ok() const { return status == LineStatus::Ok; }
};

class LineClient {
public:
    LineClient();
    ~LineClient();
    LineClient(const LineClient&) = delete;
    LineClient& operator=(const LineClient&) = delete;

    // Null: waits block. The LineWait must outlive the client or be replaced first.
    void SetWait(LineWait* wait) { wait_ = wait; }

    // Opens a connection, closing any open one first. False when it could not be opened within
    // timeoutMs; ErrorText then says why.
    bool Connect(const QString& host, quint16 port, int timeoutMs);
    bool IsConnected() const;
    // Closes the connection and drops whatever was received but not read. Harmless when closed.
    void Disconnect();
    // The reason of the last failure, for messages and logs.
    QString ErrorText() const { return error_; }
    // Whether the last connect or request ended because the user ended its wait.
    bool WaitEnded() const { return waitEnded_; }

    // Sends text followed by CR LF.
    LineStatus SendLine(const QString& text);
    // Waits up to timeoutMs for the next line. Lines received earlier and not read yet come first.
    LineReply ReadLine(int timeoutMs);
    // ReadLine for the service's greeting: one that comes later than its wait is set aside
    // when it comes, as a late reply is.
    LineReply ReadGreeting(int timeoutMs);
    // Sets aside the whole lines received and not read yet, without waiting: what arrives
    // before a request is sent is no reply to it. The start of a line left over belongs to a
    // wait that has run out: the connection is closed with it. The number of bytes set aside.
    qsizetype DiscardPending();
    // SendLine, then ReadLine.
    LineReply Request(const QString& text, int timeoutMs);
    // Sends a request of the adapter protocol and waits up to timeoutMs for its reply. The
    // service answers the requests of a connection in order, so a request whose wait ran out
    // is owed its reply: the lines that answer such earlier requests are set aside as they
    // come, and the first line that names this request's command is its reply (Malformed when
    // it does not fit that command's form). Any other line ends the wait at once as Unrelated:
    // the peer does not keep to the protocol, and nothing more is waited for.
    // A wait that ends without the request's own reply leaves nothing that a later request could
    // take for its own: an expired wait leaves its reply owed, unless part of a line had come,
    // which would be glued to the next; that, and every other ending, closes the connection.
    LineReply Exchange(const QString& request, int timeoutMs);

private:
    LineStatus Fail(LineStatus status, const QString& why);
    // One slice of a wait with a LineWait: false when the user ended it.
    bool WaitSlice();
    // The next whole line, its end removed, within the deadline.
    LineStatus NextLine(const QDeadlineTimer& deadline, QByteArray& line);
    // Takes in what the socket holds, never more than one line beyond kMaxLineBytes. TooLong
    // (the connection closed) when the line being received is longer.
    LineStatus TakeIn();
    // Removes the first whole line from pending_ into line; false when none is whole yet.
    bool TakeLine(QByteArray& line);
    // Closes the connection, dropping what was received and what was owed.
    void DropConnection();
    // True when line answers a request still owed its reply: that one, and any owed before it,
    // are owed no longer.
    bool SetAsideOwed(std::string_view line);

    LineWait* wait_ = nullptr;
    bool waitEnded_ = false;
    QString subject_;  // what a read waits for: the last command sent, or the service's address
    // The command words of the requests sent on this connection whose replies may still come,
    // oldest first; the greeting's line when it came later than its wait.
    std::deque<std::string> owed_;

    std::unique_ptr<QTcpSocket> socket_;
    QByteArray pending_;  // received bytes not yet returned as a line
    qsizetype scanned_ = 0;  // how much of pending_ is known to hold no line end
    QString error_;
};

QString DescribeLineStatus(LineStatus status);
// The start of a received line for a message: a whole line may be far longer than a box can show.
QString LineExcerpt(const QString& line);
// What the user is told after ending a wait for the service: the request may or may not have
// been carried out, so nothing is said of its outcome.
QString WaitEndedText();

// The first character that a field of a request cannot carry: one the protocol's rule refuses
// (FieldMayHold: NUL, the field separator "|", CR, LF), or one that Windows-1251 cannot hold. Nothing when the field can be sent as it is.
std::optional<char32_t> FirstUnsendable(const QString& field);

}  // namespace vqz
