#pragma once
// The viewer's adapter client: the program's only connection to the adapter service. Every
// request is one line and one reply line within a fixed wait; a network failure never reaches
// the caller: it ends the request with the command's failure reply (data requests) or false.
#include <QString>
#include <memory>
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

    // The single instance of the program, created on the first call from what Configure gave.
    static void Configure(std::string settingsFile, Prompts* prompts);
    static CClient& GetInstance();
    static void ReleaseInstance();
    static bool HasInstance();

    bool ConnectDB() override;
    bool DisconnectDB() override;
    QString GetAllSessions() override;
    QString GetSessInfo(const QString& session) override;
    QString GetQuerySessions(const QueryFilters& filters) override;
    bool DeleteAllSessions() override;
    bool DeleteSession(const QString& session) override;

    // The payload of a reply: the text from the separator at which the count (from 1) reaches n
    // up to the reply's last separator; everything after that separator when none follows it or
    // the text between is empty; empty when the reply has fewer than n - 1 separators.
    static QString ExtractReplyData(const QString& reply, int n, QChar separator);

    ViewerSettings& Settings() { return settings_; }
    Waits& Timeouts() { return waits_; }
    bool IsConnected() const { return line_.IsConnected(); }

private:
    // Sends the line and reads the reply that names command, skipping lines left over from an
    // earlier request whose wait expired. Not Ok: nothing usable arrived.
    LineReply Exchange(const QString& command, const QString& line, int waitMs);
    QString DataRequest(const char* command, const QStringList& arguments, int waitMs);
    bool DeleteRequest(const char* command, const QStringList& arguments);

    ViewerSettings settings_;
    Prompts& prompts_;
    LineClient line_;
    Waits waits_;
};

}  // namespace vqz::viewer
