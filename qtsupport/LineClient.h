#pragma once
// A blocking client of a line protocol over TCP: one request line out (CR LF added), one reply
// line in (up to LF, a CR before it dropped), Windows-1251 on the wire and QString at this side.
// Every wait is bounded by the caller's time-out; a failure is a result, never an exception.
// It runs on the thread that owns it and needs no event loop; given a LineWait, it lets the
// program run during its waits and stops waiting when the user ends the wait.
// The protocol carries no request number, so a connection is kept only while it is in step: a
// wait that ends without its line, for whatever reason, closes it, and so does anything that
// arrives while no request waits. A late or doubled line then dies with its connection and can
// never be taken for the reply to a later request, and a lost one holds up nothing.
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class QDeadlineTimer;
class QTcpSocket;

namespace vqz {

class LineWait;

enum class LineStatus {
    Ok,            // a whole line was read or written
    TimedOut,      // the wait expired; the client is now closed
    Closed,        // the peer closed the connection, or it broke; the client is now closed
    NotConnected,  // there was no open connection; nothing was sent or read
    Unencodable,   // the request holds a character that Windows-1251 cannot hold; nothing sent
    Ended,         // the user ended the wait; the connection is closed, so no late reply stays
    Unrelated,     // a line that names another command than the request's came; the client is now closed
    Malformed,     // the line names the request's command but is not in the form of its reply; closed too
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
    // Waits up to timeoutMs for the next line (the service's greeting, say). Lines received
    // earlier and not read yet come first. A wait that ends without a line closes the connection.
    LineReply ReadLine(int timeoutMs);
    // Before a request: closes the connection when anything has arrived on it since the last
    // wait ended, without waiting. Nothing waited for it, so it is a reply that came after its
    // wait, a copy of one, or no reply at all; the request's own reply could not be told from
    // what follows it. Noticing it also notices a connection that the peer has closed. True when
    // it closed the connection for what had arrived; ErrorText then shows its start.
    bool CloseIfUnasked();
    // SendLine, then ReadLine.
    LineReply Request(const QString& text, int timeoutMs);
    // Sends a request of the adapter protocol and waits up to timeoutMs for its reply: the next
    // line, which must name the request's command (Unrelated when it does not) in the form of
    // that command's reply (Malformed when it is not). Every ending without the reply closes
    // the connection, as every wait does.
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
    // Closes the connection, dropping what was received.
    void DropConnection();

    LineWait* wait_ = nullptr;
    bool waitEnded_ = false;
    QString subject_;  // what a read waits for: the last command sent, or the service's address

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
// What the user is told when a request went out and its wait ended without its reply (none in
// time, a line that is none, the connection dropped): whether it was carried out is not known.
QString NoReplyText();

// The first character that a field of a request cannot carry: one the protocol's rule refuses
// (FieldMayHold: NUL, the field separator "|", CR, LF), or one that Windows-1251 cannot hold. Nothing when the field can be sent as it is.
std::optional<char32_t> FirstUnsendable(const QString& field);

}  // namespace vqz
