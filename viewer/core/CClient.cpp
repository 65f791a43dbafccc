#include "viewer/core/CClient.h"

#include <QDeadlineTimer>
#include <QStringList>

#include "qtsupport/Prompts.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::viewer {
namespace {

std::unique_ptr<CClient> gInstance;
std::string gSettingsFile;
Prompts* gPrompts = nullptr;

// A text that would add a field or a line of its own to a request, or cannot be sent at all.
bool BreaksTheLine(const QString& argument) { return FirstUnsendable(argument).has_value(); }

QString RequestLine(const char* command, const QStringList& arguments) {
    QString line = QString::fromLatin1(command) + QLatin1Char('|');
    for (const QString& argument : arguments) line += argument + QLatin1Char('|');
    return line;
}

}  // namespace

CClient::CClient(std::string settingsFile, Prompts& prompts) : settings_(std::move(settingsFile)), prompts_(prompts) {}

CClient::~CClient() = default;

void CClient::Configure(std::string settingsFile, Prompts* prompts) {
    gSettingsFile = std::move(settingsFile);
    gPrompts = prompts;
}

CClient& CClient::GetInstance() {
    if (!gInstance) gInstance = std::make_unique<CClient>(gSettingsFile, *gPrompts);
    return *gInstance;
}

void CClient::ReleaseInstance() { gInstance.reset(); }

bool CClient::HasInstance() { return gInstance != nullptr; }

LineReply CClient::Exchange(const QString& command, const QString& line, int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    line_.DiscardPending();  // what arrived unasked is a late answer to an earlier request
    const LineStatus sent = line_.SendLine(line);
    if (sent != LineStatus::Ok) return {sent, {}};
    for (;;) {
        LineReply reply = line_.ReadLine(static_cast<int>(std::max<qint64>(0, deadline.remainingTime())));
        if (!reply.Ok()) return reply;
        if (reply.line.section(QLatin1Char('|'), 0, 0).compare(command, Qt::CaseInsensitive) == 0) return reply;
    }
}

bool CClient::ConnectDB() {
    try {
        bool numeric = false;
        int port = settings_.Port().trimmed().toInt(&numeric);
        if (!numeric) port = 3333;
        if (port < 1 || port > 65535) return false;
        if (!line_.Connect(settings_.Ip(), static_cast<quint16>(port), waits_.connect)) return false;
        line_.ReadLine(waits_.connect);  // the greeting; an expired wait is no failure
        const QString user = settings_.DbUser(), password = settings_.DbPassword();
        if (BreaksTheLine(user) || BreaksTheLine(password)) {
            line_.Disconnect();
            return false;
        }
        const QString request =
            RequestLine("CONNECT_DB", {QStringLiteral("127.0.0.1"), user, password, QStringLiteral("MyBase"),
                                       QStringLiteral("3306"), QString(), QStringLiteral("0")});
        const LineReply reply = Exchange(QStringLiteral("CONNECT_DB"), request, waits_.connect);
        if (reply.status == LineStatus::TimedOut) return false;
        if (!reply.Ok()) {
            line_.Disconnect();
            return false;
        }
        if (reply.line.toUpper() == QStringLiteral("CONNECT_DB|0|")) {
            prompts_.Message(Tr("mesAccessDen", "Доступ запрещен."),
                             Tr("mesCantConnect", "Невозможно установить соединение с адаптером. Проверьте параметры."),
                             PromptIcon::None, PromptButtons::Ok);
            line_.Disconnect();
            return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool CClient::DisconnectDB() {
    if (!line_.IsConnected()) return true;
    try {
        const LineReply reply = Exchange(QStringLiteral("DISCONNECT_DB"), QStringLiteral("DISCONNECT_DB|"), waits_.disconnect);
        if (reply.status == LineStatus::TimedOut) return false;
        line_.Disconnect();
        return reply.Ok() && reply.line == QStringLiteral("DISCONNECT_DB|1|");
    } catch (...) {
        line_.Disconnect();
        return false;
    }
}

QString CClient::DataRequest(const char* command, const QStringList& arguments, int waitMs) {
    const QString failure = FailureReply(command);
    try {
        if (!line_.IsConnected()) return failure;
        for (const QString& argument : arguments)
            if (BreaksTheLine(argument)) return failure;
        const LineReply reply = Exchange(QString::fromLatin1(command), RequestLine(command, arguments), waitMs);
        if (!reply.Ok() || reply.line == failure) return failure;
        // The storage wrote no text (no such session, or no storage behind the connection):
        // there is nothing to show, which is a failure, not an XML text of "|".
        if (reply.line == QString::fromLatin1(command) + QStringLiteral("||")) return failure;
        return ExtractReplyData(reply.line, 2, QLatin1Char('|'));
    } catch (...) {
        return failure;
    }
}

bool CClient::DeleteRequest(const char* command, const QStringList& arguments) {
    try {
        if (!line_.IsConnected()) return false;
        for (const QString& argument : arguments)
            if (BreaksTheLine(argument)) return false;
        const LineReply reply = Exchange(QString::fromLatin1(command), RequestLine(command, arguments), waits_.request);
        return reply.Ok() && reply.line != FailureReply(command);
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

bool CClient::DeleteAllSessions() { return DeleteRequest("DELETE_ALL_SESSION", {}); }

bool CClient::DeleteSession(const QString& session) { return DeleteRequest("DELETE_SESSION", {session}); }

QString CClient::ExtractReplyData(const QString& reply, int n, QChar separator) {
    int count = 1;
    for (qsizetype i = 0; i < reply.size(); ++i) {
        if (reply[i] != separator) continue;
        ++count;
        if (count < n) continue;
        const qsizetype last = reply.lastIndexOf(separator);
        const QString between = last > i ? reply.mid(i + 1, last - i - 1) : QString();
        return between.isEmpty() ? reply.mid(i + 1) : between;
    }
    return {};
}

}  // namespace vqz::viewer
