#pragma once
// The viewer's adapter client: the program's only connection to the adapter service. Every
// request is one line and one reply line within a fixed wait: the reply is the line that names
// the request's command in the form of its reply, and any other line is the request's failure.
// A network failure never reaches the caller: it ends the request with the command's failure
// reply (data requests) or false, and FailureReason says why. A wait that ends without the
// request's own reply, and a line that arrives while no request waits, close the connection
// (LineClient), so nothing late is taken by a later request. A request that finds no open
// connection (the service or the client closed it, the user ended a wait) connects afresh first.
#include <QString>
#include <optional>
#include <string>

#include "qtsupport/LineClient.h"
#include "viewer/core/JournalSource.h"
#include "viewer/core/ViewerSettings.h"

namespace vqz {
class Prompts;
}

namespace vqz::viewer {


class CClient : public JournalSource {
public:
    // The waits, in milliseconds. Tests shorten them.
    struct Waits {
        int connect = 10000;  // the connect call, the greeting and the CONNECT_DB reply
        int disconnect = 10000;
        int allSessions = 10000000;
        int request = 100000;  // the other requests
    };

    CClient(std::string settingsFile, Prompts& prompts);
    ~CClient() override;

    bool ConnectDB() override;
    bool DisconnectDB() override;
    QString GetAllSessions() override;
    QString GetSessInfo(const QString& session) override;
    QString GetQuerySessions(const QueryFilters& filters) override;
    bool DeleteAllSessions() override;
    bool DeleteSession(const QString& session) override;
    QString FailureReason() const override { return reason_; }
    bool WaitEnded() const override { return lastStatus_ == LineStatus::Ended; }
    bool ReplyMissing() const override { return replyMissing_; }

    // The payload of a reply: the text from where field n (from 2; field 1 is the command name)
    // starts up to the reply's last separator; everything from that start when no separator
    // follows it or the text between is empty; empty when the reply has fewer than n fields.
    static QString ExtractReplyData(const QString& reply, int n, QChar separator);

    ViewerSettings& Settings() { return settings_; }
    Waits& Timeouts() { return waits_; }
    bool IsConnected() const { return line_.IsConnected(); }
    // How the waits let the program run; null: they block. Must outlive its use here.
    void SetWait(LineWait* wait) { line_.SetWait(wait); }

private:
    // Sends the line, connecting afresh first when no connection is open, and reads its reply
    // (LineClient::Exchange). Nothing when no reply came or the line that came is none;
    // reason_ then says why.
    std::optional<QString> Ask(const QString& line, int waitMs);
    // Adds to reason_ the address a connection was tried at and the file that gives it.
    void NoteAddress();
    // Forgets how the last request ended.
    void StartRequest();
    // reason_ for a connect or a wait that failed with this status.
    void NoteFailure(LineStatus status);
    QString DataRequest(const AdapterCommand& row, const QStringList& arguments, int waitMs);
    bool DeleteRequest(const AdapterCommand& row, const QStringList& arguments);

    ViewerSettings settings_;
    Prompts& prompts_;
    LineClient line_;
    Waits waits_;
    LineStatus lastStatus_ = LineStatus::Ok;
    bool replyMissing_ = false;
    QString reason_;
};

}  // namespace vqz::viewer
