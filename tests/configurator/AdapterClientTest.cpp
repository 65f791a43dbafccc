// The configurator client against a scripted service: the connection exchange, the requests and
// how their replies and refusals are judged, and the settings file.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <functional>

#include "ClientFixture.h"
#include "qtsupport/LineWait.h"
#include "configurator/core/ReplyFields.h"
#include "platform/IniFile.h"

namespace vqz::test {
using namespace vqz::configurator;
namespace {

// The box of a connection that could not be made: the main sentence in the body, the reason on a
// line below it, a short caption.
void ExpectConnectionError(const ScriptedPrompts::Shown& box) {
    EXPECT_EQ(box.caption, QStringLiteral("Ошибка."));
    const QStringList lines = box.text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << box.text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Невозможно установить соединение с адаптером. Проверьте параметры."));
    EXPECT_FALSE(lines[1].isEmpty());
}

TEST(ReplyFields, CountsBarClosedFieldsFromOne) {
    struct Case {
        const char* line;
        int n;
        const char* field;
    } cases[] = {
        {"GET_ADAPTER|a|b|c|", 1, "GET_ADAPTER"}, {"GET_ADAPTER|a|b|c|", 2, "a"},
        {"GET_ADAPTER|a|b|c|", 4, "c"},           {"GET_ADAPTER|a|b|c|", 5, ""},
        {"GET_X|unclosed", 2, "unclosed"},         {"GET_X||b|", 2, ""},
        {"GET_X||b|", 3, "b"},                     {"", 2, ""},
        {"GET_X|a|", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplyFields(QString::fromLatin1(c.line), QLatin1Char('|')).GetField(c.n), QString::fromLatin1(c.field))
            << c.line << " field " << c.n;
}

using AdapterClient = ClientFixture;

TEST_F(AdapterClient, ConnectSendsTheDatabaseFieldsAfterTheGreeting) {
    client.User = QStringLiteral("u");
    client.Password = QStringLiteral("p");
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(client.IsConnected());
    EXPECT_EQ(Received(), QStringList{QStringLiteral("CONNECT_DB|192.168.0.10|u|p|MyBase|25748||0|")});
    EXPECT_TRUE(prompts.shown.empty());
}

// A refusal is shown as such; a reply that did not come in time, or a line that is none, is shown
// with its reason. Either way the connection is closed, so a late reply is not taken later.
TEST_F(AdapterClient, RefusedOrUnansweredConnectIsShownAndDisconnects) {
    const struct {
        QByteArray reply;  // empty: none in time
        const char* caption;
        const char* text;
    } cases[] = {
        {"connect_db|0|", "Доступ запрещен.", "Невозможно установить соединение с адаптером. Проверьте параметры."},
        {{}, "Ошибка.", "Невозможно установить соединение с адаптером. Проверьте параметры.\nНет ответа за отведённое время"},
        {"CHECK_SRV|1|", "Ошибка.",
         "Невозможно установить соединение с адаптером. Проверьте параметры.\nОтвет адаптера не относится к запросу: "
         "CHECK_SRV|1|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.constData());
        prompts.shown.clear();
        if (c.reply.isEmpty())
            replies.erase("CONNECT_DB");
        else
            replies["CONNECT_DB"] = c.reply;
        server.reset();
        StartService();
        client.ConnectWaitMs = c.reply.isEmpty() ? 300 : 20000;  // only the wait that runs out is short
        EXPECT_FALSE(client.ConnectToAdapter());
        EXPECT_FALSE(client.IsConnected());
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(prompts.shown[0].text, QString::fromUtf8(c.text));
    }
}

TEST_F(AdapterClient, OkAgainAfterARefusalRepeatsTheWholeExchange) {
    replies["CONNECT_DB"] = "CONNECT_DB|0|";
    StartService();
    EXPECT_FALSE(client.ConnectToAdapter());
    replies["CONNECT_DB"] = "CONNECT_DB|3|";
    EXPECT_TRUE(client.ConnectToAdapter());
    EXPECT_EQ(server->Connections(), 2);
    EXPECT_EQ(Received().size(), 2);
}

TEST_F(AdapterClient, AnUnreachableServiceIsShownWithTheReason) {
    StartService();
    const int port = client.AdapterPort;
    server.reset();  // nobody listens there any more
    client.AdapterPort = port;
    EXPECT_FALSE(client.ConnectToAdapter());
    ASSERT_EQ(prompts.shown.size(), 1u);
    ExpectConnectionError(prompts.shown[0]);
    EXPECT_FALSE(prompts.shown[0].text.isEmpty());
}

TEST_F(AdapterClient, AConnectionDroppedDuringTheExchangeIsAFailedConnectionNotARefusal) {
    closing.insert("CONNECT_DB");
    replies.erase("CONNECT_DB");
    ASSERT_FALSE(Connect());
    EXPECT_FALSE(client.IsConnected());
    ASSERT_EQ(prompts.shown.size(), 1u);
    ExpectConnectionError(prompts.shown[0]);
    EXPECT_FALSE(prompts.shown[0].text.isEmpty());
    EXPECT_NE(prompts.shown[0].text, QStringLiteral("Невозможно установить соединение с адаптером. Проверьте параметры."));
}

// A greeting that does not come within its wait fails the connect and closes the connection: it
// cannot be taken for the reply to CONNECT_DB when it comes.
TEST_F(AdapterClient, AGreetingLaterThanItsWaitFailsTheConnect) {
    StartService(QByteArray());
    client.ConnectWaitMs = 300;
    EXPECT_FALSE(client.ConnectToAdapter());
    EXPECT_FALSE(client.IsConnected());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("Невозможно установить соединение с адаптером. Проверьте параметры.\nНет ответа за отведённое время"));
    EXPECT_TRUE(Received().isEmpty());
}

TEST_F(AdapterClient, WithoutAConnectionNothingIsSentAndAllSucceeds) {
    StartService();
    EXPECT_TRUE(client.LoadCoreOptions());
    EXPECT_TRUE(client.SaveCoreOptions(QStringLiteral("SET_OPTIONS|a|b|c|d|")));
    EXPECT_TRUE(client.LoadAdapterSettings());
    EXPECT_TRUE(client.SaveAdapterSettings(QStringLiteral("SET_ADAPTER|x|h|1|1|")));
    client.LoadPluginNames();
    EXPECT_TRUE(Received().isEmpty());
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_TRUE(programEnd.delays.empty());
}

TEST_F(AdapterClient, LoadsTakeTheirFieldsFromTheReplies) {
    replies["GET_OPTIONS"] = "GET_OPTIONS|NoModem|COM1|C:\\|C:\\Temp\\|";
    replies["GET_ADAPTER"] = "GET_ADAPTER|VAV Avevud 1.0|127.0.0.1|3306|";
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(client.LoadCoreOptions());
    EXPECT_TRUE(client.LoadAdapterSettings());
    EXPECT_EQ(QStringList({client.Modem, client.ComPort, client.WavDir, client.TempDir}),
              QStringList({"NoModem", "COM1", "C:\\", "C:\\Temp\\"}));
    EXPECT_EQ(QStringList({client.StorageName, client.DbHost, client.DbPort}),
              QStringList({"VAV Avevud 1.0", "127.0.0.1", "3306"}));
}

// A refused load cannot get the data; a refused save was refused by the service, which logs why;
// a save whose reply did not come may have been made.
TEST_F(AdapterClient, RefusalsAndExpiredWaitsKeepTheValuesAndShowTheirBox) {
    client.RequestWaitMs = 300;
    ASSERT_TRUE(Connect());
    client.Modem = QStringLiteral("kept");
    client.StorageName = QStringLiteral("kept");
    client.PluginNames = QStringList{QStringLiteral("kept")};
    struct Case {
        const char* command;
        QByteArray reply;  // empty: no reply within the wait
        std::function<bool()> request;
        const char* caption;
        const char* text;
    } cases[] = {
        {"GET_OPTIONS", "get_options|0|", [&] { return client.LoadCoreOptions(); }, "Ошибка.",
         "Невозможно получить доступ к данным. Проверьте соединение."},
        {"GET_ADAPTER", "GET_ADAPTER|0|", [&] { return client.LoadAdapterSettings(); }, "Ошибка.",
         "Невозможно получить доступ к данным. Проверьте соединение."},
        {"SET_OPTIONS", "SET_OPTIONS|0|", [&] { return client.SaveCoreOptions(QStringLiteral("SET_OPTIONS|a|b|c|d|")); },
         "Ошибка.", "Адаптер отказался выполнить команду. Причина записана в журнал адаптера."},
        {"SET_ADAPTER", "SET_ADAPTER|0|", [&] { return client.SaveAdapterSettings(QStringLiteral("SET_ADAPTER|x|h|1|1|")); },
         "Ошибка.", "Адаптер отказался выполнить команду. Причина записана в журнал адаптера."},
        // The configurator's own refusal of a scan, which the service never sends: the count 0
        // without its closing bar.
        {"GET_BASE_PLUGINS", "get_base_plugins|0", [&] { return (client.LoadPluginNames(), false); }, "Ошибка.",
         "Невозможно получить доступ к данным. Проверьте соединение."},
        {"GET_OPTIONS", QByteArray(), [&] { return client.LoadCoreOptions(); }, "Ошибка.",
         "Невозможно получить доступ к данным. Проверьте соединение.\nНет ответа за отведённое время"},
        {"SET_OPTIONS", QByteArray(), [&] { return client.SaveCoreOptions(QStringLiteral("SET_OPTIONS|a|b|c|d|")); },
         "Ошибка.", "Ответ адаптера не получен. Выполнена ли команда, неизвестно.\nНет ответа за отведённое время"},
        {"SET_ADAPTER", QByteArray(), [&] { return client.SaveAdapterSettings(QStringLiteral("SET_ADAPTER|x|h|1|0|")); },
         "Ошибка.", "Ответ адаптера не получен. Выполнена ли команда, неизвестно.\nНет ответа за отведённое время"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        prompts.shown.clear();
        if (c.reply.isEmpty())
            replies.erase(c.command);
        else
            replies[c.command] = c.reply;
        EXPECT_FALSE(c.request());
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(prompts.shown[0].text, QString::fromUtf8(c.text));
    }
    EXPECT_EQ(client.Modem, QStringLiteral("kept"));
    EXPECT_EQ(client.StorageName, QStringLiteral("kept"));
    EXPECT_EQ(client.PluginNames, QStringList{QStringLiteral("kept")});
}

TEST_F(AdapterClient, AConnectionClosedByTheServiceIsAFailedRequestAndTheNextConnectsAfresh) {
    closing.insert("GET_OPTIONS");
    replies.erase("GET_OPTIONS");
    ASSERT_TRUE(Connect());
    EXPECT_FALSE(client.LoadCoreOptions());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Невозможно получить доступ к данным. Проверьте соединение.\n"
                                                    "Соединение закрыто"));
    EXPECT_FALSE(client.IsConnected());
    // The next request connects afresh: greeting, CONNECT_DB, then the request itself.
    closing.clear();
    replies["GET_OPTIONS"] = "GET_OPTIONS|M|COM1|/w|/t|";
    EXPECT_TRUE(client.LoadCoreOptions());
    EXPECT_EQ(client.Modem, QStringLiteral("M"));
    EXPECT_EQ(server->Connections(), 2);
    EXPECT_EQ(Received().filter(QStringLiteral("CONNECT_DB|")).size(), 2);
    EXPECT_EQ(prompts.shown.size(), 1u);
}

// The service closes every connection when another client switches its plug-in, or when it
// restarts: the page loads and Apply that follow are never silent.
TEST_F(AdapterClient, AfterTheServiceWentAwayEveryRequestSaysSo) {
    replies["GET_ADAPTER"] = "GET_ADAPTER|VAV Avevud 1.0|127.0.0.1|3306|";
    ASSERT_TRUE(Connect());
    server.reset();  // the service stops
    QElapsedTimer clock;
    clock.start();
    const std::function<bool()> requests[] = {
        [&] { return client.LoadCoreOptions(); },
        [&] { return client.LoadAdapterSettings(); },
        [&] { return client.SaveAdapterSettings(QStringLiteral("SET_ADAPTER|x|h|1|0|")); },
        [&] { return client.SaveCoreOptions(QStringLiteral("SET_OPTIONS|a|b|c|d|")); },
        [&] { client.LoadPluginNames(); return false; },
    };
    for (const auto& request : requests) {
        prompts.shown.clear();
        EXPECT_FALSE(request());
        ASSERT_EQ(prompts.shown.size(), 1u);
        ExpectConnectionError(prompts.shown[0]);
    }
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(client.AdapterSettingsLoaded);
}

// A client whose waits run the event loop, as the program's do.
TEST_F(AdapterClient, AnEndedWaitIsShownAndTheNextRequestConnectsAfresh) {
    EventLoopWait wait;
    client.SetWait(&wait);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    replies.erase("GET_OPTIONS");  // no reply: only the user ends the wait
    ASSERT_TRUE(Connect());
    QTimer::singleShot(300, [&] {
        EXPECT_TRUE(wait.Waiting());
        wait.EndWait();
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(client.LoadCoreOptions());
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_GE(ticks, 5);
    ASSERT_EQ(prompts.shown.size(), 1u);
    // Not a refusal: whether the service did what was asked is not known.
    EXPECT_EQ(prompts.shown[0].caption, QStringLiteral("Информация."));
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Ожидание ответа адаптера прервано. Выполнена ли команда, неизвестно."));
    EXPECT_FALSE(client.IsConnected());
    replies["GET_OPTIONS"] = "GET_OPTIONS|M|COM1|/w|/t|";
    EXPECT_TRUE(client.LoadCoreOptions());
    EXPECT_EQ(server->Connections(), 2);
}

TEST_F(AdapterClient, PluginListFollowsTheAnnouncedCount) {
    ASSERT_TRUE(Connect());
    struct Case {
        QByteArray reply;
        QStringList names;
    } cases[] = {
        {"GET_BASE_PLUGINS|2|One|Two|", {"One", "Two"}},
        {"GET_BASE_PLUGINS|x|Other|", {"One", "Two"}},  // no number: unchanged
        {"GET_BASE_PLUGINS|3|A|", {"A", "", ""}},       // missing names are empty
        {"GET_BASE_PLUGINS|0|", {}},                    // nothing found: no refusal
    };
    for (const Case& c : cases) {
        replies["GET_BASE_PLUGINS"] = c.reply;
        client.LoadPluginNames();
        EXPECT_EQ(client.PluginNames, c.names) << c.reply.constData();
    }
    // As many names as a plug-in folder may hold, each in its place.
    QStringList many;
    for (int i = 1; i <= 10000; ++i) many << QStringLiteral("Plugin %1").arg(i);
    replies["GET_BASE_PLUGINS"] = "GET_BASE_PLUGINS|10000|" + many.join(QLatin1Char('|')).toLatin1() + "|";
    client.LoadPluginNames();
    EXPECT_EQ(client.PluginNames, many);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(AdapterClient, AnAbsurdPluginCountIsCappedAndAStaleReplyIsNotTakenForTheNext) {
    ASSERT_TRUE(Connect());
    replies["GET_BASE_PLUGINS"] = "GET_BASE_PLUGINS|2000000000|A|";
    client.LoadPluginNames();
    ASSERT_EQ(client.PluginNames.size(), 10000);
    EXPECT_EQ(client.PluginNames.front(), QStringLiteral("A"));
    // A line that arrives on top of a reply closes the connection before the next request, which
    // connects afresh.
    replies["GET_ADAPTER"] = "GET_ADAPTER|VAV Avevud 1.0|127.0.0.1|3306|\r\nGET_OPTIONS|stale|COM9|X|Y|";
    replies["GET_OPTIONS"] = "GET_OPTIONS|NoModem|COM1|C:\\|D:\\|";
    EXPECT_TRUE(client.LoadAdapterSettings());
    EXPECT_TRUE(client.LoadCoreOptions());
    EXPECT_EQ(client.Modem, QStringLiteral("NoModem"));
    EXPECT_EQ(client.ComPort, QStringLiteral("COM1"));
    EXPECT_EQ(server->Connections(), 2);
}

// The protocol numbers no request, so a connection out of step is closed: after a reply that never
// came, one that came after its wait, or a line that came while nothing waited, the next request of
// the same command connects afresh and takes its own reply at once. A line not in the form of its
// command's reply is no reply either.
TEST_F(AdapterClient, AConnectionOutOfStepIsClosedAndTheNextRequestGetsItsOwnReply) {
    enum class Fault { Lost, Late, Unasked, Malformed };
    const auto run = [&](const Fault fault) {
        SCOPED_TRACE(static_cast<int>(fault));
        prompts.shown.clear();
        AnswerGate gate;
        std::atomic<int> asked{0};
        server = std::make_unique<FakeLineServer>(kGreeting, [&](const QByteArray& line) {
            if (line.startsWith("CONNECT_DB|")) return FakeAnswer{"CONNECT_DB|7|\r\n"};
            if (asked++ > 0) return FakeAnswer{"GET_OPTIONS|Next|COM2|/n|/n|\r\n"};
            const QByteArray old = "GET_OPTIONS|Old|COM9|/old|/old|\r\n";
            switch (fault) {
            case Fault::Lost: return FakeAnswer{};
            case Fault::Late: gate.Hold(); return FakeAnswer{old};
            case Fault::Unasked: return FakeAnswer{old + old};  // a copy with it
            case Fault::Malformed: return FakeAnswer{"GET_OPTIONS|Access violation\r\n"};
            }
            return FakeAnswer{};
        });
        const StopOnExit stop{server};  // each case ends as it may: the script refers to it
        CAdapterClient fresh(prompts, programEnd, folder.file("adapter_cfg.ini"));
        fresh.ConnectWaitMs = 20000;
        fresh.AdapterPort = server->Port();
        ASSERT_TRUE(fresh.ConnectToAdapter());
        // Only the wait that is to run out is short.
        const bool answered = fault == Fault::Unasked;
        fresh.RequestWaitMs = fault == Fault::Lost || fault == Fault::Late ? 200 : 20000;
        EXPECT_EQ(fresh.LoadCoreOptions(), answered);
        EXPECT_EQ(fresh.Modem, answered ? QStringLiteral("Old") : QString());
        EXPECT_EQ(fresh.IsConnected(), answered);
        EXPECT_EQ(prompts.shown.size(), answered ? 0u : 1u);
        gate.Release();
        fresh.RequestWaitMs = 20000;
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(fresh.LoadCoreOptions());
        EXPECT_LT(clock.elapsed(), 15000);  // not after a wait for a reply set aside
        EXPECT_EQ(fresh.Modem, QStringLiteral("Next"));
        EXPECT_EQ(fresh.Connection(), 2);
        EXPECT_EQ(server->Connections(), 2);
        EXPECT_EQ(prompts.shown.size(), answered ? 0u : 1u);
    };
    for (const Fault fault : {Fault::Lost, Fault::Late, Fault::Unasked, Fault::Malformed}) run(fault);
}

// On its first connection the scripted service answers each command as the case says; on any
// later one, as it should. What goes wrong on the first connection never reaches the next
// request: a line that answers nothing (its own reply comes during the next wait), a reply cut
// off without its line end, a reply past the bound, and the box shows the start of a long line.
TEST_F(AdapterClient, WhatGoesWrongOnAConnectionIsNotTakenByTheNextRequest) {
    const QByteArray good = "GET_BASE_PLUGINS|2|One|Two|\r\n";
    const QByteArray stray = "CHECK_SRV|" + QByteArray(200 * 1024, 'z') + "|\r\n";
    const struct {
        const char* name;
        QByteArray first;   // the reply to the first request on the first connection
        QByteArray second;  // what the first connection sends for the second request
        const char* reason;
        int waitMs;  // the whole wait is waited for only by the reply cut off
    } cases[] = {
        {"a line that answers nothing", "CHECK_SRV|1|\r\n", "GET_BASE_PLUGINS|1|Old|\r\n" + good,
         "Ответ адаптера не относится к запросу: CHECK_SRV|1|", 20000},
        {"a reply cut off", "GET_BASE_PLUGINS|1|Ol", good, "Нет ответа за отведённое время", 500},
        {"a reply past the bound", "GET_BASE_PLUGINS|1|" + QByteArray(kMaxLineBytes, 'L') + "|\r\n", good,
         "Строка ответа адаптера длиннее 16777216 байт; она не принята, соединение закрыто", 20000},
        {"a long line", stray, good, nullptr, 20000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.shown.clear();
        std::atomic<int> connects{0}, asked{0};
        server = std::make_unique<FakeLineServer>(kGreeting, [&](const QByteArray& line) {
            if (line.startsWith("CONNECT_DB|")) {
                ++connects;
                return FakeAnswer{"CONNECT_DB|7|\r\n"};
            }
            if (connects > 1) return FakeAnswer{good};
            return FakeAnswer{asked++ == 0 ? c.first : c.second};
        });
        CAdapterClient fresh(prompts, programEnd, folder.file("adapter_cfg.ini"));
        fresh.ConnectWaitMs = 20000;
        fresh.RequestWaitMs = c.waitMs;
        fresh.AdapterPort = server->Port();
        ASSERT_TRUE(fresh.ConnectToAdapter());
        fresh.LoadPluginNames();
        EXPECT_TRUE(fresh.PluginNames.isEmpty());
        ASSERT_EQ(prompts.shown.size(), 1u);
        const QString text = prompts.shown[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Невозможно получить доступ к данным. Проверьте соединение.\n"))) << text.toStdString();
        if (c.reason) {
            EXPECT_EQ(text.section(QLatin1Char('\n'), 1), QString::fromUtf8(c.reason));
        }
        EXPECT_LT(text.size(), 250);
        fresh.LoadPluginNames();
        EXPECT_EQ(fresh.PluginNames, (QStringList{"One", "Two"}));
        EXPECT_EQ(prompts.shown.size(), 1u);
        server.reset();  // its script refers to this case
    }
}

TEST_F(AdapterClient, ASwitchOfPluginTellsTheUserAndEndsTheProgramLater) {
    replies["SET_ADAPTER"] = "SET_ADAPTER|1|";
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(client.SaveAdapterSettings(QStringLiteral("SET_ADAPTER|x|h|1|0|")));
    EXPECT_TRUE(programEnd.delays.empty());
    EXPECT_TRUE(client.IsConnected());

    client.StorageChanged = true;
    EXPECT_TRUE(client.SaveAdapterSettings(QStringLiteral("SET_ADAPTER|y|h|1|1|")));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].caption, QStringLiteral("Информация."));
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::None);
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("В адаптере будет произведена смена СУБД. Перезапустите Configurator."));
    EXPECT_EQ(programEnd.delays, std::vector<int>{5000});
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(AdapterClient, SettingsFileIsCreatedWithDefaultsAndReadBack) {
    const std::string path = folder.file("adapter_cfg.ini");
    client.LoadClientConfig();
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadString("Adapter", "IP", ""), "127.0.0.1");
    EXPECT_EQ(ini.ReadString("Adapter", "Port", ""), "3333");

    IniFile(path).WriteStrings("Adapter", {{"IP", "10.1.2.3"}, {"Port", "4444"}});
    client.LoadClientConfig();
    EXPECT_EQ(client.AdapterIP, QStringLiteral("10.1.2.3"));
    EXPECT_EQ(client.AdapterPort, 4444);

    IniFile(path).WriteString("Adapter", "Port", "44x");  // no integer: the current port stays
    client.LoadClientConfig();
    EXPECT_EQ(client.AdapterPort, 4444);

    client.AdapterIP = QStringLiteral("10.9.9.9");
    client.AdapterPort = 5555;
    client.SaveClientConfig();
    EXPECT_EQ(ini.ReadString("Adapter", "IP", ""), "10.9.9.9");
    EXPECT_EQ(ini.ReadInteger("Adapter", "Port", 0), 5555);
}

TEST_F(AdapterClient, APortOutOfRangeConnectsNowhere) {
    client.AdapterPort = 70000;
    EXPECT_FALSE(client.ConnectToAdapter());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].caption, QStringLiteral("Ошибка."));
}

}  // namespace
}  // namespace vqz::test
