// The client and the journal views against the built service with the built storage plug-in,
// started on a free port with a home, registry and data folder of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QThread>

#include "qtsupport/LineClient.h"
#include "qtsupport/ScriptedPrompts.h"
#include "tests/platform/TempDir.h"
#include "viewer/core/CClient.h"
#include "viewer/core/JournalController.h"

namespace vqz::viewer {
namespace {

class LiveService {
public:
    LiveService() {
        {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            port_ = probe.serverPort();
        }
        const QString root = QString::fromStdString(dir_.path());
        QDir().mkpath(root + "/home/Plugins");
        QDir().mkpath(root + "/data");
        QFile::copy(OMBRITH_PATH, root + "/home/Plugins/Ombrith.so");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VQZ_REGISTRY_DIR", root + "/registry");
        env.insert("XDG_DATA_HOME", root + "/data");
        env.insert("XDG_CONFIG_HOME", root + "/config");
        env.insert("HOME", root);
        process_.setProcessEnvironment(env);
        process_.start(SENNAVAR_PATH, {"--port", QString::number(port_), "--home", root + "/home"});
        process_.waitForStarted(10000);
        // Listening once a connection is accepted; that probe connection just closes again.
        for (int i = 0; i < 200; ++i) {
            LineClient probe;
            if (probe.Connect("127.0.0.1", port_, 1000)) break;
            QThread::msleep(25);
        }
    }
    ~LiveService() {
        process_.terminate();
        if (!process_.waitForFinished(10000)) process_.kill();
        process_.waitForFinished(5000);
    }
    quint16 Port() const { return port_; }
    std::string SettingsFile() {
        test::WriteFile(dir_.file("parlowen.ini"), "[Adapter]\nIP=127.0.0.1\nPort=" + std::to_string(port_) + "\n");
        return dir_.file("parlowen.ini");
    }

    // What the IVR core sends: sessions and events on a connection of its own.
    void Insert(const QStringList& lines) {
        LineClient core;
        ASSERT_TRUE(core.Connect("127.0.0.1", port_, 5000));
        core.ReadLine(5000);
        ASSERT_TRUE(core.Request("CONNECT_DB|h|u|p|MyBase|3306|", 5000).Ok());
        for (const QString& line : lines) {
            const LineReply reply = core.Request(line, 5000);
            ASSERT_TRUE(reply.Ok()) << line.toStdString();
            ASSERT_FALSE(reply.line.endsWith("|0|")) << line.toStdString();
        }
    }

private:
    test::TempDir dir_;
    quint16 port_ = 0;
    QProcess process_;
};

TEST(LiveService, JournalViewsAndCommandsOverTheRealService) {
    LiveService service;
    ScriptedPrompts prompts;
    CClient client(service.SettingsFile(), prompts);
    JournalController journal(prompts, {[&]() -> JournalSource& { return client; }, [] {}, {}});
    journal.FirstShow();
    EXPECT_EQ(journal.Panels()[1], "Готов");

    service.Insert({"INS_SESSION|7|Иванов|+74951234567|&<>|p4||13.12.2026 10:00:00|",
                    "INS_SESSION|12|Петров|x|y|z|w|14.12.2026 11:00:00|",
                    "INS_EVENT|1|3|4|Вход в меню|13.12.2026 10:00:01|", "INS_EVENT|1|5|-6|ещё|13.12.2026 10:00:02|"});

    journal.ShowAllSessions();
    ASSERT_EQ(journal.Grid().RowCount(), 3);
    QStringList first;
    for (int c = 0; c < 8; ++c) first << journal.Grid().Cell(c, 1);
    EXPECT_EQ(first, (QStringList{"1", "7", "Иванов", "+74951234567", "&<>", "p4", "", "13.12.2026 10:00:00"}));
    EXPECT_EQ(journal.Panels()[3], "2");

    journal.Grid().SelectRow(1);
    journal.OpenSelected();
    ASSERT_EQ(journal.Grid().RowCount(), 4);
    EXPECT_EQ(journal.Grid().Cell(0, 1), "...");
    EXPECT_EQ(journal.Grid().Cell(4, 2), "Вход в меню");
    EXPECT_EQ(journal.Grid().Cell(3, 3), "-6");

    QueryFilters byName;
    byName.param1 = "Петров";
    journal.ShowQuerySessions(byName);
    ASSERT_EQ(journal.Grid().RowCount(), 2);
    EXPECT_EQ(journal.Grid().Cell(0, 1), "2");

    EXPECT_EQ(client.GetSessInfo("99"), "GET_SESS_INFO|0|");
    prompts.answers = {PromptAnswer::Yes};
    journal.DeleteSelected();
    EXPECT_EQ(prompts.shown.back().text, "Запись удалена!");
    EXPECT_EQ(journal.Grid().RowCount(), 2);
    EXPECT_EQ(journal.Grid().Cell(0, 1), "1");
    EXPECT_FALSE(client.DeleteSession("2"));  // already gone

    prompts.answers = {PromptAnswer::Yes};
    journal.DeleteAll();
    EXPECT_EQ(prompts.shown.back().text, "Журналы удалены!");
    EXPECT_EQ(journal.Grid().Cell(0, 1), "");
    EXPECT_TRUE(client.DisconnectDB());
    EXPECT_FALSE(client.IsConnected());
}

TEST(LiveService, ClientWithoutServiceFailsQuietly) {
    ScriptedPrompts prompts;
    // The settings are kept outside the service's folder, which goes with the service: without
    // them the client would try the default port, where another service may well be listening.
    test::TempDir kept;
    const std::string settings = kept.file("parlowen.ini");
    {
        LiveService gone;
        test::WriteFile(settings, test::ReadFile(gone.SettingsFile()));
    }
    CClient client(settings, prompts);
    EXPECT_FALSE(client.ConnectDB());
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(client.GetAllSessions(), "GET_ALL_SESSIONS|0|");
}

}  // namespace
}  // namespace vqz::viewer
