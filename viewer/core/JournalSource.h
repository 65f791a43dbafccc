#pragma once
// What the journal window asks of the adapter service. CClient is the real one; tests put a
// scripted one in its place.
#include <QString>
#include <array>

#include "platform/AdapterCommands.h"

namespace vqz::viewer {

// The eight filter texts of a session query, in the order in which they are sent.
struct QueryFilters {
    QString type, param1, param2, param3, param4, param5, dateTime, id;
    std::array<const QString*, 8> InOrder() const {
        return {&type, &param1, &param2, &param3, &param4, &param5, &dateTime, &id};
    }
    bool AllEmpty() const;
};

class JournalSource {
public:
    virtual ~JournalSource() = default;
    virtual bool ConnectDB() = 0;
    virtual bool DisconnectDB() = 0;
    // The XML text, or the command's failure reply ("GET_ALL_SESSIONS|0|"...).
    virtual QString GetAllSessions() = 0;
    virtual QString GetSessInfo(const QString& session) = 0;
    virtual QString GetQuerySessions(const QueryFilters& filters) = 0;
    virtual bool DeleteAllSessions() = 0;
    virtual bool DeleteSession(const QString& session) = 0;
    // Why the last request failed, in words for the user; empty when it is not known.
    virtual QString FailureReason() const { return {}; }
    // Whether the last request failed because the user ended its wait: its outcome is not known.
    virtual bool WaitEnded() const { return false; }
    // Whether the last request went out and its wait ended without its reply for another reason
    // (none in time, a line that is none, the connection dropped): its outcome is not known either.
    virtual bool ReplyMissing() const { return false; }
};

// What a data request gives when it failed: its command's refusal, its name followed by "|0|".
QString RefusalReply(const AdapterCommand& command);

inline constexpr const AdapterCommand& kGetAllSessions = AdapterCommandOf("GET_ALL_SESSIONS");
inline constexpr const AdapterCommand& kGetSessInfo = AdapterCommandOf("GET_SESS_INFO");
inline constexpr const AdapterCommand& kGetQuerySessions = AdapterCommandOf("GET_QUERY_SESSIONS");

}  // namespace vqz::viewer
