/*
 * Stands in for the adapter service. Every override appends a short call name to calls and returns
 * the reply or flag preset in a public field, so a test sets fields, runs the controller and then
 * reads calls. Session info is looked up per number and falls back to the refusal reply, as the
 * listings do until they are set. Listing and SessionXml build the XML replies the controller
 * parses, naming fields by their position.
 */
#pragma once
// A scripted adapter service for the journal's tests: replies per request, every call recorded.
#include <QStringList>
#include <map>

#include "viewer/core/JournalSource.h"

namespace vqz::test {
using namespace vqz::viewer;

class FakeJournal : public JournalSource {
public:
    bool connectOk = true, disconnectOk = true, deleteOk = true;
    bool waitEnded = false;  // a failure is the user's ending of the wait
    QString allSessions = RefusalReply(kGetAllSessions);
    QString query = RefusalReply(kGetQuerySessions);
    std::map<QString, QString> sessions;  // session number -> XML text
    QStringList calls;

    // The comma operator records the call first, then returns the flag.
    bool ConnectDB() override { return Record("connect"), connectOk; }
    bool DisconnectDB() override { return Record("disconnect"), disconnectOk; }
    QString GetAllSessions() override { return Record("all"), allSessions; }
    QString GetSessInfo(const QString& s) override {
        Record("info " + s);
        const auto it = sessions.find(s);
        // An unknown session number gets the refusal reply for that request.
        return it == sessions.end() ? RefusalReply(kGetSessInfo) : it->second;
    }
    QString GetQuerySessions(const QueryFilters& f) override {
        QStringList texts;
        // Filters are joined by '/' in InOrder's order, empty ones included, so type 3 and id
        // 12345 record as query 3///////12345.
        for (const QString* t : f.InOrder()) texts << *t;
        Record("query " + texts.join('/'));
        return query;
    }
    bool DeleteAllSessions() override { return Record("delete all"), deleteOk; }
    bool DeleteSession(const QString& s) override { return Record("delete " + s), deleteOk; }
    bool WaitEnded() const override { return waitEnded; }

private:
    void Record(const QString& call) { calls << call; }
};

// A listing of sessions as the storage writes it: eight fields each.
inline QString Listing(const std::vector<QStringList>& sessions) {
    // Each field takes the name at its index, so dropping a field shifts every later one onto the
    // previous name.
    static const char* names[] = {"ID", "Type", "Param1", "Param2", "Param3", "Param4", "Param5", "DateTime"};
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"Windows-1251\"?><LogFile>");
    for (const QStringList& s : sessions) {
        // value(0) gives an empty string for an empty list instead of failing.
        xml += QStringLiteral("<Session_%1>").arg(s.value(0));
        for (int i = 0; i < s.size(); ++i) xml += QStringLiteral("<%1>%2</%1>").arg(names[i], s[i]);
        xml += QStringLiteral("</Session_%1>").arg(s.value(0));
    }
    return xml + QStringLiteral("</LogFile>");
}

// A session file with its events (six fields each).
inline QString SessionXml(const QStringList& fields, const std::vector<QStringList>& events) {
    static const char* names[] = {"ID", "Type", "Param1", "Param2", "Param3", "Param4", "Param5", "DateTime"};
    static const char* eventNames[] = {"EvnID", "SessID", "EvnType", "Code", "Info", "DateTime"};
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"Windows-1251\"?><LogFile><Session>");
    for (int i = 0; i < fields.size(); ++i) xml += QStringLiteral("<%1>%2</%1>").arg(names[i], fields[i]);
    for (const QStringList& e : events) {
        xml += QStringLiteral("<Event>");
        for (int i = 0; i < e.size(); ++i) xml += QStringLiteral("<%1>%2</%1>").arg(eventNames[i], e[i]);
        xml += QStringLiteral("</Event>");
    }
    return xml + QStringLiteral("</Session></LogFile>");
}

}  // namespace vqz::test
