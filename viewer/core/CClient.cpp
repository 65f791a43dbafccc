#include "viewer/core/CClient.h"

#include <QStringList>

#include "platform/LineFields.h"
#include "qtsupport/AdapterRequest.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::viewer {
namespace {

// A text that would add a field or a line of its own to a request, or cannot be sent at all.
bool BreaksTheLine(const QString& argument) { return FirstUnsendable(argument).has_value(); }

QString CantConnectText() {
    return Tr("mesCantConnect", "Невозможно установить соединение с адаптером. Проверьте параметры.");
}

}  // namespace

CClient::CClient(std::string settingsFile, Prompts& prompts) : settings_(std::move(settingsFile)), prompts_(prompts) {}

CClient::~CClient() = default;

void CClient::NoteFailure(LineStatus status) {
    lastStatus_ = status;
    switch (status) {
        case LineStatus::Ended: reason_ = Tr("mesWaitEnded", "Ожидание прервано."); break;
        case LineStatus::TimedOut: reason_ = Tr("mesNoReply", "Адаптер не ответил за отведенное время."); break;
        case LineStatus::Closed: reason_ = Tr("mesConnectionLost", "Адаптер закрыл соединение."); break;
        default: reason_ = line_.ErrorText(); break;
    }
}

void CClient::StartRequest() {
    reason_.clear();
    lastStatus_ = LineStatus::Ok;
    replyMissing_ = false;
}

std::optional<QString> CClient::Ask(const QString& line, int waitMs) {
    StartRequest();
    // What arrived unasked closes the connection; looking for it also notices a connection
    // that the service has closed meanwhile.
    line_.CloseIfUnasked();
    if (!line_.IsConnected() && !ConnectDB()) {
        if (lastStatus_ != LineStatus::Ended) reason_ = CantConnectText() + QLatin1Char(' ') + reason_;
        return std::nullopt;
    }
    const LineReply reply = line_.Exchange(line, waitMs);
    if (!reply.Ok()) {
        NoteFailure(reply.status);
        // The request went out unless it could not be written at all.
        replyMissing_ = reply.status != LineStatus::Ended && reply.status != LineStatus::NotConnected &&
                        reply.status != LineStatus::Unencodable;
        return std::nullopt;
    }
    return reply.line;
}

void CClient::NoteAddress() {
    // A connection that was not made names where it was tried and where that comes from, so the
    // user knows what to mend.
    const QString where = Tr("mesAdapterAddress", "Адрес адаптера: %1, порт %2 (файл настроек %3, раздел [%4]).")
                              .arg(settings_.Ip(), settings_.Port(), QString::fromStdString(settings_.FileName()),
                                   QString::fromLatin1(kAdapterSection));
    reason_ = reason_.isEmpty() ? where : reason_ + QLatin1Char('\n') + where;
}

bool CClient::ConnectDB() {
    lastStatus_ = LineStatus::Ok;
    try {
        bool numeric = false;
        int port = settings_.Port().trimmed().toInt(&numeric);
        if (!numeric) port = 3333;
        // reason_ says why the connection was not made, for the caller's message.
        reason_.clear();
        if (port < 1 || port > 65535) {
            reason_ = Tr("mesBadPort", "Порт %1 вне пределов 1-65535.").arg(port);
            NoteAddress();
            return false;
        }
        if (!line_.Connect(settings_.Ip(), static_cast<quint16>(port), waits_.connect)) {
            if (line_.WaitEnded()) {
                NoteFailure(LineStatus::Ended);
            } else {
                reason_ = line_.ErrorText();
                NoteAddress();
            }
            return false;
        }
        // The greeting: a wait that ends without it (none in time, the service closed the
        // connection, the line was too long, the user ended it) closes the connection.
        if (const LineReply greeting = line_.ReadLine(waits_.connect); !greeting.Ok()) {
            NoteFailure(greeting.status);
            if (greeting.status != LineStatus::Ended) NoteAddress();
            return false;
        }
        const QString user = settings_.DbUser(), password = settings_.DbPassword();
        if (BreaksTheLine(user) || BreaksTheLine(password)) {
            reason_ = Tr("mesBadDbAccount", "Имя или пароль базы данных нельзя передать в строке запроса.");
            line_.Disconnect();
            return false;
        }
        // The two fields after the port are sent as the viewer always sent them; the service
        // ignores them.
        const QString request = AdapterRequest(
            AdapterCommandOf("CONNECT_DB"), {QStringLiteral("127.0.0.1"), user, password, QStringLiteral("MyBase"),
                                             QStringLiteral("3306"), QString(), QStringLiteral("0")});
        // Any reply but a refusal accepts the connection. One that comes later than its wait
        // is not waited for: the connection is closed, so the next request connects afresh and
        // hears the service's answer then.
        const LineReply reply = line_.Exchange(request, waits_.connect);
        if (!reply.Ok()) {
            NoteFailure(reply.status);
            if (reply.status != LineStatus::Ended) NoteAddress();
            line_.Disconnect();
            return false;
        }
        if (IsRefusal(reply.line, AdapterCommandOf("CONNECT_DB"))) {
            const QString denied = Tr("mesAccessDen", "Доступ запрещен.");
            prompts_.Message(denied, CantConnectText(), PromptIcon::None, PromptButtons::Ok);
            reason_ = denied;
            line_.Disconnect();
            return false;
        }
        reason_.clear();
        return true;
    } catch (...) {
        return false;
    }
}

bool CClient::DisconnectDB() {
    if (!line_.IsConnected()) return true;
    try {
        const AdapterCommand& disconnect = AdapterCommandOf("DISCONNECT_DB");
        const auto reply = Ask(AdapterRequest(disconnect), waits_.disconnect);
        if (!reply && lastStatus_ == LineStatus::TimedOut) return false;
        line_.Disconnect();
        return reply && SameReply(*reply, StatusReply(disconnect, 1));
    } catch (...) {
        line_.Disconnect();
        return false;
    }
}

QString CClient::DataRequest(const AdapterCommand& row, const QStringList& arguments, int waitMs) {
    const QString failure = RefusalReply(row);
    StartRequest();
    try {
        for (const QString& argument : arguments)
            if (BreaksTheLine(argument)) return failure;
        const auto reply = Ask(AdapterRequest(row, arguments), waitMs);
        // The command with an empty text (no such session, or no storage behind the
        // connection): there is nothing to show, which is a failure too.
        if (!reply || IsRefusal(*reply, row) || SameReply(*reply, PayloadReply(row, {}))) return failure;
        return ExtractReplyData(*reply, 2, QLatin1Char('|'));
    } catch (...) {
        return failure;
    }
}

bool CClient::DeleteRequest(const AdapterCommand& row, const QStringList& arguments) {
    StartRequest();
    try {
        for (const QString& argument : arguments)
            if (BreaksTheLine(argument)) return false;
        // Any reply but the failure reply is a delete done.
        const auto reply = Ask(AdapterRequest(row, arguments), waits_.request);
        return reply && !IsRefusal(*reply, row);
    } catch (...) {
        return false;
    }
}

QString CClient::GetAllSessions() { return DataRequest(kGetAllSessions, {}, waits_.allSessions); }

QString CClient::GetSessInfo(const QString& session) { return DataRequest(kGetSessInfo, {session}, waits_.request); }

QString CClient::GetQuerySessions(const QueryFilters& filters) {
    QStringList arguments;
    for (const QString* text : filters.InOrder()) arguments << *text;
    return DataRequest(kGetQuerySessions, arguments, waits_.request);
}

bool CClient::DeleteAllSessions() { return DeleteRequest(AdapterCommandOf("DELETE_ALL_SESSION"), {}); }

bool CClient::DeleteSession(const QString& session) { return DeleteRequest(AdapterCommandOf("DELETE_SESSION"), {session}); }

QString CClient::ExtractReplyData(const QString& reply, int n, QChar separator) {
    // A payload is a document that may itself hold the separator, so it does not end at the next
    // separator as a field does: it starts where field n starts and runs to the reply's last one.
    const FieldSpan field = FindField(reply, n, separator);
    if (field.start < 0) return {};
    const qsizetype last = reply.lastIndexOf(separator);
    const QString between = last >= field.start ? reply.mid(field.start, last - field.start) : QString();
    return between.isEmpty() ? reply.mid(field.start) : between;
}

}  // namespace vqz::viewer
