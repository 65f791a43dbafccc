#include "qtsupport/LineClient.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QTcpSocket>
#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/AdapterCommands.h"
#include "platform/Cp1251.h"
#include "qtsupport/LineWait.h"
#include "qtsupport/QtCp1251.h"
#include "qtsupport/QtLanguage.h"
#include "qtsupport/SystemReason.h"

namespace vqz {
namespace {

// Begin and End of a LineWait around one wait of the client.
class WaitScope {
public:
    WaitScope(LineWait* wait, const QString& what) : wait_(wait) {
        if (wait_) wait_->Begin(what);
    }
    ~WaitScope() {
        if (wait_) wait_->End();
    }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

private:
    LineWait* wait_;
};

// Why the socket failed: the common reasons in the message table's words (SystemReason), the
// toolkit's text for the rest.
QString SocketReason(const QTcpSocket& socket) {
    switch (socket.error()) {
    case QAbstractSocket::ConnectionRefusedError: return SystemReason(ECONNREFUSED);
    case QAbstractSocket::RemoteHostClosedError: return SystemReason(ECONNRESET);
    case QAbstractSocket::SocketTimeoutError: return SystemReason(ETIMEDOUT);
    default: return socket.errorString();
    }
}

QString ConnectTimedOut(const QString& host, quint16 port) {
    return Tr("mesConnectTimedOut", "Соединение с %1:%2 не установлено за отведённое время").arg(host).arg(port);
}

}  // namespace

// How much the socket takes in ahead of the client, and the client from the socket at a time:
// a line too long is refused within this much of its bound.
constexpr qint64 kReadChunk = 1024 * 1024;

LineClient::LineClient() : socket_(std::make_unique<QTcpSocket>()) { socket_->setReadBufferSize(kReadChunk); }

LineClient::~LineClient() { Disconnect(); }

bool LineClient::WaitSlice() {
    if (wait_->GoOn()) return true;
    Fail(LineStatus::Ended, DescribeLineStatus(LineStatus::Ended));
    waitEnded_ = true;
    DropConnection();
    return false;
}

bool LineClient::Connect(const QString& host, quint16 port, int timeoutMs) {
    Disconnect();
    error_.clear();
    waitEnded_ = false;
    subject_ = QStringLiteral("%1:%2").arg(host).arg(port);
    const WaitScope scope(wait_, subject_);
    socket_->connectToHost(host, port);
    if (wait_) {
        // The connection comes about in the event loop that the slices run.
        const QDeadlineTimer deadline(timeoutMs);
        while (socket_->state() != QAbstractSocket::ConnectedState) {
            if (socket_->state() == QAbstractSocket::UnconnectedState) {
                error_ = SocketReason(*socket_);
                return false;
            }
            if (deadline.hasExpired()) {
                error_ = ConnectTimedOut(host, port);
                socket_->abort();
                return false;
            }
            if (!WaitSlice()) return false;
        }
        return true;
    }
    if (socket_->waitForConnected(timeoutMs)) return true;
    error_ = socket_->error() == QAbstractSocket::SocketTimeoutError
                 ? ConnectTimedOut(host, port)
                 : SocketReason(*socket_);
    socket_->abort();
    return false;
}

bool LineClient::IsConnected() const { return socket_->state() == QAbstractSocket::ConnectedState; }

void LineClient::DropConnection() {
    socket_->abort();
    pending_.clear();
    scanned_ = 0;
}

void LineClient::Disconnect() {
    pending_.clear();
    scanned_ = 0;
    if (socket_->state() == QAbstractSocket::UnconnectedState) return;
    socket_->disconnectFromHost();
    if (socket_->state() != QAbstractSocket::UnconnectedState) socket_->waitForDisconnected(1000);
    socket_->abort();
}

LineStatus LineClient::Fail(LineStatus status, const QString& why) {
    error_ = why;
    // Whatever came or will come for a wait that ended without its line could be taken for the
    // reply to a later request: the connection goes with it. Only a request that could not be
    // encoded left it in step, since nothing was sent.
    if (status != LineStatus::Unencodable) DropConnection();
    return status;
}

LineStatus LineClient::SendLine(const QString& text) {
    waitEnded_ = false;
    if (!IsConnected()) return Fail(LineStatus::NotConnected, DescribeLineStatus(LineStatus::NotConnected));
    std::string bytes;
    try {
        bytes = ToCp1251(text);
    } catch (const EncodingError& e) {
        return Fail(LineStatus::Unencodable,
                    DescribeLineStatus(LineStatus::Unencodable) + QStringLiteral(": ") + DescribeCharacter(e.codePoint));
    }
    subject_ = text.section(QLatin1Char('|'), 0, 0);
    bytes += "\r\n";
    const QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (socket_->write(data) != data.size()) return Fail(LineStatus::Closed, SocketReason(*socket_));
    while (socket_->bytesToWrite() > 0) {
        if (!socket_->waitForBytesWritten(30000)) return Fail(LineStatus::Closed, SocketReason(*socket_));
    }
    return LineStatus::Ok;
}

bool LineClient::TakeLine(QByteArray& line) {
    const qsizetype lf = pending_.indexOf('\n', scanned_);
    if (lf < 0) {
        scanned_ = pending_.size();
        return false;
    }
    line = pending_.left(lf);
    pending_.remove(0, lf + 1);
    scanned_ = 0;
    if (line.endsWith('\r')) line.chop(1);
    return true;
}

LineStatus LineClient::TakeIn() {
    // Called only when pending_ holds no whole line: it is the start of one line.
    pending_ += socket_->read(kReadChunk);
    const qsizetype lf = pending_.indexOf('\n', scanned_);
    // The line's length without its end: a CR before the LF, or one that may yet be followed by it.
    const qsizetype end = lf < 0 ? pending_.size() : lf;
    const qsizetype length = end > 0 && pending_.at(end - 1) == '\r' ? end - 1 : end;
    if (length > kMaxLineBytes) return Fail(LineStatus::TooLong, DescribeLineStatus(LineStatus::TooLong));
    return LineStatus::Ok;
}

LineStatus LineClient::NextLine(const QDeadlineTimer& deadline, QByteArray& line) {
    for (;;) {
        if (TakeLine(line)) return LineStatus::Ok;
        if (socket_->bytesAvailable() > 0) {
            if (const LineStatus taken = TakeIn(); taken != LineStatus::Ok) return taken;
            continue;
        }
        if (!IsConnected()) return Fail(LineStatus::Closed, DescribeLineStatus(LineStatus::Closed));
        if (deadline.hasExpired()) return Fail(LineStatus::TimedOut, DescribeLineStatus(LineStatus::TimedOut));
        if (wait_) {
            // The socket takes in what arrives while the slice runs the event loop.
            if (!WaitSlice()) return LineStatus::Ended;
            continue;
        }
        const auto wait = static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 0, INT_MAX));
        if (!socket_->waitForReadyRead(wait) && socket_->bytesAvailable() == 0 && IsConnected() &&
            socket_->error() != QAbstractSocket::SocketTimeoutError && socket_->error() != QAbstractSocket::UnknownSocketError) {
            return Fail(LineStatus::Closed, SocketReason(*socket_));
        }
    }
}

LineReply LineClient::ReadLine(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    const WaitScope scope(wait_, subject_);
    QByteArray line;
    const LineStatus status = NextLine(deadline, line);
    if (status != LineStatus::Ok) return {status, {}};
    return {LineStatus::Ok, FromCp1251(std::string_view(line.constData(), line.size()))};
}

bool LineClient::CloseIfUnasked() {
    // What has arrived by now, once, without waiting.
    if (IsConnected()) socket_->waitForReadyRead(0);
    if (pending_.isEmpty() && socket_->bytesAvailable() == 0) return false;
    // Its start is enough to name it: a peer that keeps sending does not hold the client here.
    const QByteArray start = (pending_ + socket_->read(kReadChunk)).left(kReadChunk);
    const qsizetype lf = start.indexOf('\n');
    QByteArray line = lf < 0 ? start : start.left(lf);
    if (line.endsWith('\r')) line.chop(1);
    Fail(LineStatus::Unrelated, Tr("mesUnaskedLine", "Строка пришла, когда запроса не было; соединение закрыто") +
                                    QStringLiteral(": ") + LineExcerpt(FromCp1251(std::string_view(line.constData(), line.size()))));
    // The next request connects afresh without a word to the user: the reason goes to the log.
    qWarning().noquote() << error_;
    return true;
}

LineReply LineClient::Request(const QString& text, int timeoutMs) {
    const LineStatus sent = SendLine(text);
    if (sent != LineStatus::Ok) return {sent, {}};
    return ReadLine(timeoutMs);
}

LineReply LineClient::Exchange(const QString& request, int timeoutMs) {
    const LineStatus sent = SendLine(request);
    if (sent != LineStatus::Ok) return {sent, {}};
    const std::string word = subject_.toStdString();
    const AdapterCommand* command = FindAdapterCommand(word);
    const QDeadlineTimer deadline(timeoutMs);
    const WaitScope scope(wait_, subject_);
    QByteArray bytes;
    const LineStatus status = NextLine(deadline, bytes);
    if (status != LineStatus::Ok) return {status, {}};
    const std::string_view line(bytes.constData(), bytes.size());
    const QString text = FromCp1251(line);
    if (!SameWord(LineWord(line), word))
        return {Fail(LineStatus::Unrelated, DescribeLineStatus(LineStatus::Unrelated) + QStringLiteral(": ") + LineExcerpt(text)),
                text};
    if (command && !ReplyFits(line, *command))
        return {Fail(LineStatus::Malformed, DescribeLineStatus(LineStatus::Malformed) + QStringLiteral(": ") + LineExcerpt(text)),
                text};
    return {LineStatus::Ok, text};
}

std::optional<char32_t> FirstUnsendable(const QString& field) {
    for (const QChar c : field)
        if (!FieldMayHold(c.unicode())) return c.unicode();
    return FirstUnencodable(field);
}

QString LineExcerpt(const QString& line) {
    constexpr qsizetype kShown = 100;
    if (line.size() <= kShown) return line;
    // Not in the middle of a surrogate pair.
    const qsizetype cut = line.at(kShown - 1).isHighSurrogate() ? kShown - 1 : kShown;
    return line.left(cut) + QStringLiteral("… (%1)").arg(Tr("mesCharsInAll", "всего символов: %1").arg(line.size()));
}

QString WaitEndedText() {
    return Tr("mesWaitEndedUnknown", "Ожидание ответа адаптера прервано. Выполнена ли команда, неизвестно.");
}

QString NoReplyText() {
    return Tr("mesNoReplyUnknown", "Ответ адаптера не получен. Выполнена ли команда, неизвестно.");
}

QString DescribeLineStatus(LineStatus status) {
    switch (status) {
        case LineStatus::Ok: return QStringLiteral("OK");
        case LineStatus::TimedOut: return Tr("mesNoReplyInTime", "Нет ответа за отведённое время");
        case LineStatus::Closed: return Tr("mesConnectionClosed", "Соединение закрыто");
        case LineStatus::NotConnected: return Tr("mesNotConnected", "Нет соединения");
        case LineStatus::Unencodable: return Tr("mesCantSendCp1251", "Текст нельзя передать в кодировке Windows-1251");
        case LineStatus::Ended: return Tr("mesWaitEnded", "Ожидание прервано.");
        case LineStatus::Unrelated: return Tr("mesUnrelatedReply", "Ответ адаптера не относится к запросу");
        case LineStatus::Malformed: return Tr("mesMalformedReply", "Ответ адаптера не в той форме, что ждёт запрос");
        case LineStatus::TooLong:
            return Tr("mesReplyTooLong", "Строка ответа адаптера длиннее %1 байт; она не принята, соединение закрыто")
                .arg(kMaxLineBytes);
    }
    return {};
}

}  // namespace vqz
