// The client and the journal views against the built service with the built storage plug-in,
// started with a home, registry and data folder of its own.
#include <gtest/gtest.h>

#include "qtsupport/LineClient.h"
#include "qtsupport/ScriptedPrompts.h"
#include "tests/platform/TempDir.h"
#include "tests/qtsupport/FakeLineServer.h"
#include "tests/qtsupport/SennavarProcess.h"
#include "viewer/core/CClient.h"
#include "viewer/core/JournalController.h"

namespace vqz::viewer {
namespace {

// Runs the real service for one test and writes a settings file that points the client at it.
class LiveService {
public:
    // EXPECT rather than ASSERT: a service that never listens fails the test, but the object is
    // still built.
    LiveService() { EXPECT_TRUE(service_.WaitListening()); }
    quint16 Port() const { return static_cast<quint16>(service_.Port()); }
    std::string SettingsFile() {
        test::WriteFile(dir_.file("parlowen.ini"), "[Adapter]\nIP=127.0.0.1\nPort=" + std::to_string(Port()) + "\n");
        return dir_.file("parlowen.ini");
    }

    // What the IVR core sends: sessions and events on a connection of its own.
    void Insert(const QStringList& lines) {
        LineClient core;
        ASSERT_TRUE(core.Connect("127.0.0.1", Port(), 5000));
        // The first line the service sends after the connection opens is read and dropped before
        // any request.
        core.ReadLine(5000);
        // Inserts need a database connection opened on this same line first.
        ASSERT_TRUE(core.Request("CONNECT_DB|h|u|p|MyBase|3306|", 5000).Ok());
        for (const QString& line : lines) {
            const LineReply reply = core.Request(line, 5000);
            ASSERT_TRUE(reply.Ok()) << line.toStdString();
            // A reply ending in |0| is a refusal, even though the exchange itself succeeded.
            ASSERT_FALSE(reply.line.endsWith("|0|")) << line.toStdString();
        }
    }

private:
    test::TempDir dir_;
    // Declared after dir_, so the process is destroyed before its folder.
    test::SennavarProcess service_;
};

TEST(LiveService, JournalViewsAndCommandsOverTheRealService) {
    LiveService service;
    ScriptedPrompts prompts;
    CClient client(service.SettingsFile(), prompts);
    JournalController journal(prompts, {[&]() -> JournalSource& { return client; }, [] {}, {}});
    journal.FirstShow();
    EXPECT_EQ(journal.Panels()[1], "Готов");

    // The storage numbers the sessions 1 and 2 in insert order. Both events go to session 1, and
    // &<> checks that markup survives the round trip.
    service.Insert({"INS_SESSION|7|Иванов|+74951234567|&<>|p4||13.12.2026 10:00:00|",
                    "INS_SESSION|12|Петров|x|y|z|w|14.12.2026 11:00:00|",
                    "INS_EVENT|1|3|4|Вход в меню|13.12.2026 10:00:01|", "INS_EVENT|1|5|-6|ещё|13.12.2026 10:00:02|"});

    journal.ShowAllSessions();
    // One header row plus the two sessions.
    ASSERT_EQ(journal.Grid().RowCount(), 3);
    QStringList first;
    for (int c = 0; c < 8; ++c) first << journal.Grid().Cell(c, 1);
    EXPECT_EQ(first, (QStringList{"1", "7", "Иванов", "+74951234567", "&<>", "p4", "", "13.12.2026 10:00:00"}));
    EXPECT_EQ(journal.Panels()[3], "2");

    journal.Grid().SelectRow(1);
    journal.OpenSelected();
    // The header, the back row and the two events.
    ASSERT_EQ(journal.Grid().RowCount(), 4);
    EXPECT_EQ(journal.Grid().Cell(0, 1), "...");
    EXPECT_EQ(journal.Grid().Cell(4, 2), "Вход в меню");
    // A negative code comes back unchanged.
    EXPECT_EQ(journal.Grid().Cell(3, 3), "-6");

    QueryFilters byName;
    byName.param1 = "Петров";
    journal.ShowQuerySessions(byName);
    ASSERT_EQ(journal.Grid().RowCount(), 2);
    EXPECT_EQ(journal.Grid().Cell(0, 1), "2");

    // An unknown session is answered with the refusal line, not with an empty listing.
    EXPECT_EQ(client.GetSessInfo("99"), "GET_SESS_INFO|0|");
    prompts.answers = {PromptAnswer::Yes};
    journal.DeleteSelected();
    EXPECT_EQ(prompts.shown.back().text, "Запись удалена!");
    // After the delete the view is reloaded, and only session 1 is left.
    EXPECT_EQ(journal.Grid().RowCount(), 2);
    EXPECT_EQ(journal.Grid().Cell(0, 1), "1");
    EXPECT_FALSE(client.DeleteSession("2"));  // already gone

    prompts.answers = {PromptAnswer::Yes};
    journal.DeleteAll();
    EXPECT_EQ(prompts.shown.back().text, "Журналы удалены!");
    // Delete all leaves the reset grid with its one empty row.
    EXPECT_EQ(journal.Grid().Cell(0, 1), "");
    EXPECT_TRUE(client.DisconnectDB());
    EXPECT_FALSE(client.IsConnected());
}

TEST(LiveService, ClientWithoutServiceFailsQuietly) {
    ScriptedPrompts prompts;
    // The client is pointed at a port where nothing listens, not at the default one, where
    // another service may well be listening.
    test::TempDir dir;
    // Holds a port that nothing listens on for the rest of the test.
    const test::ClosedPort closed;
    test::WriteFile(dir.file("parlowen.ini"), "[Adapter]\nIP=127.0.0.1\nPort=" + std::to_string(closed.Port()) + "\n");
    CClient client(dir.file("parlowen.ini"), prompts);
    EXPECT_FALSE(client.ConnectDB());
    // A refused connect shows no box, so failure is reported only through return values.
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(client.GetAllSessions(), "GET_ALL_SESSIONS|0|");
}

}  // namespace
}  // namespace vqz::viewer
