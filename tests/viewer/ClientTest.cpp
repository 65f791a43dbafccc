#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <functional>

#include "qtsupport/LineWait.h"
#include "qtsupport/ScriptedPrompts.h"
#include "tests/platform/TempDir.h"
#include "FakeJournal.h"
#include "tests/qtsupport/FakeLineServer.h"
#include "viewer/core/CClient.h"
#include "viewer/core/JournalController.h"

namespace vqz::viewer {
namespace {

using test::FakeAnswer;
using test::FakeLineServer;

TEST(ExtractReplyData, TakesThePayloadUpToTheLastSeparator) {
    const struct {
        const char* reply;
        const char* payload;
    } cases[] = {
        {"GET_ALL_SESSIONS|<LogFile/>|", "<LogFile/>"},
        {"GET_SESS_INFO|a|b|c|", "a|b|c"},
        {"GET_SESS_INFO|abc", "abc"},
        {"GET_SESS_INFO||", "|"},
        {"GET_SESS_INFO|", ""},
        {"GET_SESS_INFO", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CClient::ExtractReplyData(QString::fromUtf8(c.reply), 2, QLatin1Char('|')), QString::fromUtf8(c.payload))
            << c.reply;
    }
}

// A client on a scripted service, with short waits.
struct ClientOnFake {
    test::TempDir dir;
    ScriptedPrompts prompts;
    FakeLineServer server;
    CClient client;

    explicit ClientOnFake(FakeLineServer::Script script, QByteArray greeting = "Client connected...\r\n")
        : server(std::move(greeting), std::move(script)), client(dir.file("parlowen.ini"), prompts) {
        test::WriteFile(dir.file("parlowen.ini"), "[Adapter]\nIP=127.0.0.1\nPort=" + std::to_string(server.Port()) + "\n");
        client.Timeouts() = {2000, 300, 300, 300};
    }
};

FakeAnswer Accepting(const QByteArray& line, FakeAnswer otherwise) {
    if (line.startsWith("CONNECT_DB|")) return {"CONNECT_DB|7|\r\n"};
    return otherwise;
}

TEST(CClient, ConnectSendsTheFixedLineAndTakesAnyReplyButARefusal) {
    for (const QByteArray reply : {"CONNECT_DB|7|\r\n", "CONNECT_DB|0|\r\n", "connect_db|0|\r\n", "CONNECT_DB|00|\r\n"}) {
        SCOPED_TRACE(reply.toStdString());
        ClientOnFake f([&](const QByteArray&) { return FakeAnswer{reply}; });
        const bool refused = reply.toUpper() == "CONNECT_DB|0|\r\n";
        EXPECT_EQ(f.client.ConnectDB(), !refused);
        EXPECT_EQ(f.client.IsConnected(), !refused);
        EXPECT_EQ(f.server.Received().at(0), QByteArray("CONNECT_DB|127.0.0.1|user|1|MyBase|3306||0|"));
        ASSERT_EQ(f.prompts.shown.size(), refused ? 1u : 0u);
        if (refused) {
            EXPECT_EQ(f.prompts.shown[0].caption, QStringLiteral("Доступ запрещен."));
            EXPECT_EQ(f.prompts.shown[0].text, QStringLiteral("Невозможно установить соединение с адаптером. Проверьте параметры."));
            EXPECT_EQ(f.prompts.shown[0].icon, PromptIcon::None);  // a plain box: text, caption and OK
        }
    }
}

TEST(CClient, ConnectWithoutServiceOrGreetingOrReply) {
    test::TempDir dir;
    ScriptedPrompts prompts;
    quint16 port;
    {
        FakeLineServer gone({}, [](const QByteArray&) { return FakeAnswer{}; });
        port = gone.Port();
    }
    test::WriteFile(dir.file("p.ini"), "[Adapter]\nPort=" + std::to_string(port) + "\n");
    CClient nothing(dir.file("p.ini"), prompts);
    EXPECT_FALSE(nothing.ConnectDB());
    EXPECT_TRUE(prompts.shown.empty());
    // Each request tries to connect afresh, and says why it could not.
    EXPECT_EQ(nothing.GetAllSessions(), QStringLiteral("GET_ALL_SESSIONS|0|"));
    EXPECT_TRUE(nothing.FailureReason().startsWith(QStringLiteral("Невозможно установить соединение с адаптером.")))
        << nothing.FailureReason().toStdString();
    EXPECT_FALSE(nothing.DeleteSession(QStringLiteral("1")));
    EXPECT_TRUE(nothing.DisconnectDB());

    // A greeting or a connect reply that does not come in time fails the connect, says why and
    // closes the connection: it cannot be taken for a reply when it comes.
    ClientOnFake silentGreeting([](const QByteArray& l) { return Accepting(l, {}); }, {});
    ClientOnFake mute([](const QByteArray&) { return FakeAnswer{}; });
    for (ClientOnFake* f : {&silentGreeting, &mute}) {
        f->client.Timeouts().connect = 200;
        EXPECT_FALSE(f->client.ConnectDB());
        EXPECT_FALSE(f->client.IsConnected());
        // The reason, then where the connection was tried and the file that says so.
        EXPECT_EQ(f->client.FailureReason(), QStringLiteral("Адаптер не ответил за отведенное время.\nАдрес адаптера: "
                                                            "127.0.0.1, порт %1 (файл настроек %2, раздел [Adapter]).")
                                                 .arg(f->server.Port())
                                                 .arg(QString::fromStdString(f->dir.file("parlowen.ini"))));
    }
    EXPECT_TRUE(silentGreeting.server.Received().empty());
}

// The reply to CONNECT_DB comes after its wait: the connection is closed then, so the next view
// connects afresh and hears the service's answer, a refusal with its box.
TEST(CClient, ALateConnectReplyIsNotWaitedForAndTheNextViewConnectsAfresh) {
    std::atomic<int> connects{0};
    test::AnswerGate late;
    ClientOnFake f([&](const QByteArray& line) {
        if (!line.startsWith("CONNECT_DB|")) return FakeAnswer{"GET_ALL_SESSIONS|<LogFile/>|\r\n"};
        if (connects++ == 0) late.Hold();  // the first answer only after the wait ran out
        return FakeAnswer{"CONNECT_DB|0|\r\n"};
    });
    f.client.Timeouts().connect = 300;
    JournalController journal(f.prompts, {[&]() -> JournalSource& { return f.client; }, [] {}, {}});
    journal.FirstShow();
    late.Release();
    EXPECT_FALSE(f.client.IsConnected());
    ASSERT_EQ(f.prompts.shown.size(), 1u);
    EXPECT_TRUE(f.prompts.shown[0].text.startsWith(QStringLiteral("Невозможно установить соединение с адаптером. "
                                                                  "Проверьте параметры.\nАдаптер не ответил за "
                                                                  "отведенное время.\nАдрес адаптера: 127.0.0.1, порт ")))
        << f.prompts.shown[0].text.toStdString();
    journal.ShowAllSessions();
    EXPECT_EQ(f.server.Connections(), 2);
    ASSERT_EQ(f.prompts.shown.size(), 3u);
    EXPECT_EQ(f.prompts.shown[1].caption, QStringLiteral("Доступ запрещен."));
    EXPECT_EQ(f.prompts.shown[2].text, QStringLiteral("Ошибка при получении данных!\nНевозможно установить соединение с "
                                                      "адаптером. Проверьте параметры. Доступ запрещен."));
    EXPECT_FALSE(f.client.IsConnected());
}

// The opening box names the reason: no service at the address, no such host.
TEST(CClient, TheOpeningBoxSaysWhyThereIsNoConnection) {
    const test::ClosedPort closed;
    const struct {
        std::string ip;
        quint16 port;
        const char* reason;
    } cases[] = {{"127.0.0.1", closed.Port(), "В соединении отказано"}, {"no-such-host.invalid", 3333, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ip);
        test::TempDir dir;
        ScriptedPrompts prompts;
        test::WriteFile(dir.file("p.ini"), "[Adapter]\nIP=" + c.ip + "\nPort=" + std::to_string(c.port) + "\n");
        CClient client(dir.file("p.ini"), prompts);
        JournalController journal(prompts, {[&]() -> JournalSource& { return client; }, [] {}, {}});
        journal.FirstShow();
        ASSERT_EQ(prompts.shown.size(), 1u);
        const QStringList lines = prompts.shown[0].text.split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 3) << prompts.shown[0].text.toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("Невозможно установить соединение с адаптером. Проверьте параметры."));
        EXPECT_FALSE(lines[1].isEmpty());
        if (*c.reason) {
            EXPECT_EQ(lines[1], QString::fromUtf8(c.reason));
        }
        // Where it was tried, and the file that says so.
        EXPECT_EQ(lines[2], QStringLiteral("Адрес адаптера: %1, порт %2 (файл настроек %3, раздел [Adapter]).")
                                .arg(QString::fromStdString(c.ip))
                                .arg(c.port)
                                .arg(QString::fromStdString(dir.file("p.ini"))));
    }
}

TEST(CClient, DataRequestsReturnPayloadOrFailureReply) {
    ClientOnFake f([](const QByteArray& line) {
        return Accepting(line, [&]() -> FakeAnswer {
            if (line == "GET_ALL_SESSIONS|") return {"GET_ALL_SESSIONS|<LogFile><a>\xCF</a></LogFile>|\r\n"};
            if (line == "GET_SESS_INFO|5|") return {"GET_SESS_INFO|0|\r\n"};
            if (line == "GET_SESS_INFO|7|") return {"GET_SESS_INFO||\r\n"};  // the storage wrote nothing
            if (line.startsWith("GET_QUERY_SESSIONS|")) return {"GET_QUERY_SESSIONS|<LogFile/>|\r\n"};
            return {};  // no answer: the wait expires
        }());
    });
    ASSERT_TRUE(f.client.ConnectDB());
    EXPECT_EQ(f.client.GetAllSessions(), QStringLiteral("<LogFile><a>П</a></LogFile>"));
    EXPECT_EQ(f.client.GetSessInfo(QStringLiteral("5")), QStringLiteral("GET_SESS_INFO|0|"));
    EXPECT_EQ(f.client.GetSessInfo(QStringLiteral("6")), QStringLiteral("GET_SESS_INFO|0|"));  // expired
    EXPECT_EQ(f.client.GetSessInfo(QStringLiteral("7")), QStringLiteral("GET_SESS_INFO|0|"));
    QueryFilters filters;
    filters.type = QStringLiteral("1");
    filters.param2 = QStringLiteral("Иванов");
    filters.id = QStringLiteral("9");
    EXPECT_EQ(f.client.GetQuerySessions(filters), QStringLiteral("<LogFile/>"));
    EXPECT_EQ(f.server.Received().back(), QByteArray("GET_QUERY_SESSIONS|1||\xC8\xE2\xE0\xED\xEE\xE2|||||9|"));
}

TEST(CClient, ArgumentThatWouldAddAFieldIsNotSent) {
    ClientOnFake f([](const QByteArray& line) { return Accepting(line, {"DELETE_SESSION|1|\r\n"}); });
    ASSERT_TRUE(f.client.ConnectDB());
    QueryFilters filters;
    filters.param1 = QStringLiteral("a|b");
    EXPECT_EQ(f.client.GetQuerySessions(filters), QStringLiteral("GET_QUERY_SESSIONS|0|"));
    EXPECT_FALSE(f.client.DeleteSession(QStringLiteral("1|2")));
    EXPECT_FALSE(f.client.DeleteSession(QStringLiteral("1\r\nDELETE_ALL_SESSION")));
    EXPECT_EQ(f.server.Received().size(), 1u);  // the connect only
}

// The protocol numbers no request, so a connection out of step is closed: after a reply that never
// came, one that came after its wait, or a line that came while nothing waited, the next request
// of the same command connects afresh and gets its own reply at once.
TEST(CClient, AConnectionOutOfStepIsClosedAndTheNextRequestGetsItsOwnReply) {
    enum class Fault { Lost, Late, Unasked };
    for (const Fault fault : {Fault::Lost, Fault::Late, Fault::Unasked}) {
        SCOPED_TRACE(static_cast<int>(fault));
        test::AnswerGate late;
        ClientOnFake f([&](const QByteArray& line) {
            if (line == "GET_SESS_INFO|1|") {
                if (fault == Fault::Lost) return FakeAnswer{};
                if (fault == Fault::Late) late.Hold();  // until its wait has run out
                const QByteArray reply = "GET_SESS_INFO|<one/>|\r\n";
                return FakeAnswer{fault == Fault::Unasked ? reply + reply : reply};  // a copy with it
            }
            if (line == "GET_SESS_INFO|2|") return FakeAnswer{"GET_SESS_INFO|<two/>|\r\n"};
            return Accepting(line, {});
        });
        ASSERT_TRUE(f.client.ConnectDB());
        // Only the wait that is to run out is short.
        f.client.Timeouts().request = fault == Fault::Unasked ? 20000 : 200;
        EXPECT_EQ(f.client.GetSessInfo(QStringLiteral("1")),
                  fault == Fault::Unasked ? QStringLiteral("<one/>") : QStringLiteral("GET_SESS_INFO|0|"));
        EXPECT_EQ(f.client.IsConnected(), fault == Fault::Unasked);
        late.Release();
        f.client.Timeouts().request = 20000;
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(f.client.GetSessInfo(QStringLiteral("2")), QStringLiteral("<two/>"));
        EXPECT_LT(clock.elapsed(), 15000);  // not after a wait for a reply set aside
        EXPECT_EQ(f.server.Connections(), 2);
        EXPECT_TRUE(f.prompts.shown.empty());
    }
}

// A delete whose wait ends without its reply may have been done: the box says that the outcome is
// not known, with the reason, and the grid shows the sessions as the service now has them. A
// refusal is still a delete not done.
TEST(CClient, ADeleteWithoutItsReplyHasAnUnknownOutcomeAndTheGridIsReadAgain) {
    const QStringList eleven = {"11", "1", "a", "", "", "", "", "01.02.2026"};
    const QStringList twelve = {"12", "1", "b", "", "", "", "", "02.02.2026"};
    const struct {
        const char* name;
        bool all;  // delete all, else the selected session 12
        FakeAnswer answer;
        const char* reason;  // null: a refusal
    } cases[] = {
        {"no reply in time", false, {}, "Адаптер не ответил за отведенное время."},
        {"a line that is no reply", false, {"CHECK_SRV|1|\r\n"}, "Ответ адаптера не относится к запросу: CHECK_SRV|1|"},
        {"the connection dropped", false, {{}, 0, true}, "Адаптер закрыл соединение."},
        {"delete all, no reply in time", true, {}, "Адаптер не ответил за отведенное время."},
        {"refused", false, {"DELETE_SESSION|0|\r\n"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> deleted{false};  // the service did it, whatever it answers
        ClientOnFake f([&](const QByteArray& line) {
            if (line.startsWith("DELETE_")) {
                deleted = c.reason != nullptr;
                return c.answer;
            }
            if (line == "GET_ALL_SESSIONS|") {
                const QString listing = !deleted ? test::Listing({eleven, twelve}) : c.all ? test::Listing({}) : test::Listing({eleven});
                return FakeAnswer{"GET_ALL_SESSIONS|" + listing.toLatin1() + "|\r\n"};
            }
            return Accepting(line, {});
        });
        f.client.Timeouts() = {20000, 20000, 20000, 200};
        JournalController journal(f.prompts, {[&]() -> JournalSource& { return f.client; }, [] {}, {}});
        journal.FirstShow();
        journal.ShowAllSessions();
        journal.Grid().SelectRow(2);
        ASSERT_EQ(journal.Grid().Cell(0, 2), QStringLiteral("12"));
        f.prompts.answers = {PromptAnswer::Yes};
        if (c.all)
            journal.DeleteAll();
        else
            journal.DeleteSelected();
        ASSERT_EQ(f.prompts.shown.size(), 2u);  // the question, then the outcome
        const auto& box = f.prompts.shown[1];
        QStringList rows;
        for (int r = 1; r < journal.Grid().RowCount(); ++r) rows << journal.Grid().Cell(0, r);
        if (c.reason) {
            EXPECT_EQ(box.caption, QStringLiteral("Внимание!"));
            EXPECT_EQ(box.text, QStringLiteral("Ответ адаптера не получен. Выполнена ли команда, неизвестно.\n") +
                                    QString::fromUtf8(c.reason));
            EXPECT_EQ(box.icon, PromptIcon::Warning);
            EXPECT_EQ(rows, c.all ? QStringList{""} : QStringList{"11"});
        } else {
            EXPECT_EQ(box.text, QStringLiteral("Запись не удалена!"));
            EXPECT_EQ(rows, (QStringList{"11", "12"}));
        }
        EXPECT_EQ(journal.Panels()[1], QStringLiteral("Готов"));
    }
}

// A delete is done when its own reply is anything but the failure reply. An empty line, or the
// command without its status, is no reply to it.
TEST(CClient, DeletesCountTheirRepliesButTheFailureReplyAsDone) {
    QByteArray deleteReply;
    ClientOnFake f([&](const QByteArray& line) {
        if (line.startsWith("DELETE")) return FakeAnswer{deleteReply};
        return Accepting(line, {"DISCONNECT_DB|0|\r\n"});
    });
    ASSERT_TRUE(f.client.ConnectDB());
    const struct {
        QByteArray reply;
        bool done;
    } cases[] = {{"DELETE_SESSION|1|\r\n", true}, {"DELETE_SESSION|0|\r\n", false}, {"DELETE_SESSION|2|\r\n", true},
                 {"DELETE_SESSION|\r\n", false}, {"\r\n", false}, {"ERROR|unknown|\r\n", false}, {{}, false}};
    for (const auto& c : cases) {
        deleteReply = c.reply;
        EXPECT_EQ(f.client.DeleteSession(QStringLiteral("3")), c.done) << c.reply.toStdString();
    }
    EXPECT_EQ(f.server.Received().back(), QByteArray("DELETE_SESSION|3|"));
    // A refused disconnect closes the connection and says so (the last delete, unanswered, closed
    // the one it went over).
    ASSERT_TRUE(f.client.ConnectDB());
    EXPECT_FALSE(f.client.DisconnectDB());
    EXPECT_FALSE(f.client.IsConnected());
    EXPECT_TRUE(f.client.DisconnectDB());
}

// Every reply is judged against its form in the protocol table the same way, letter case aside:
// a refusal, an empty payload and the acknowledged disconnect.
TEST(CClient, EveryReplyFormIsJudgedWithoutLetterCase) {
    QByteArray reply;
    ClientOnFake f([&](const QByteArray& line) { return Accepting(line, {reply}); });
    const struct {
        QByteArray reply;
        std::function<bool(CClient&)> succeeded;
        bool expected;
    } cases[] = {
        {"disconnect_db|1|\r\n", [](CClient& c) { return c.DisconnectDB(); }, true},
        {"DISCONNECT_DB|1|\r\n", [](CClient& c) { return c.DisconnectDB(); }, true},
        {"Disconnect_DB|0|\r\n", [](CClient& c) { return c.DisconnectDB(); }, false},
        {"delete_session|0|\r\n", [](CClient& c) { return c.DeleteSession(QStringLiteral("3")); }, false},
        {"Get_Sess_Info|0|\r\n",
         [](CClient& c) { return c.GetSessInfo(QStringLiteral("3")) != RefusalReply(kGetSessInfo); }, false},
        {"get_sess_info||\r\n",
         [](CClient& c) { return c.GetSessInfo(QStringLiteral("3")) != RefusalReply(kGetSessInfo); }, false},
        {"get_sess_info|<Session/>|\r\n",
         [](CClient& c) { return c.GetSessInfo(QStringLiteral("3")) == QStringLiteral("<Session/>"); }, true},
    };
    for (const auto& c : cases) {
        reply = c.reply;
        if (!f.client.IsConnected()) {
            ASSERT_TRUE(f.client.ConnectDB());
        }
        EXPECT_EQ(c.succeeded(f.client), c.expected) << c.reply.toStdString();
    }
}

// With the waits the program uses (up to 10,000 s for the listing), a reply that names another
// command, or an empty one, ends the request at once instead of waiting the whole time out.
TEST(CClient, FirstLineIsTheReplyAndAnotherCommandIsAFailureAtOnce) {
    ClientOnFake f([](const QByteArray& line) {
        if (line == "GET_ALL_SESSIONS|") return FakeAnswer{"ERROR|unknown|\r\n"};
        if (line == "GET_SESS_INFO|1|") return FakeAnswer{"GET_ALL_SESSIONS|<LogFile/>|\r\n"};
        if (line == "GET_SESS_INFO|2|") return FakeAnswer{"GET_SESS_INFO|<LogFile/>|\r\n"};
        if (line.startsWith("DELETE_SESSION|")) return FakeAnswer{"\r\n"};
        return Accepting(line, {});
    });
    f.client.Timeouts() = CClient::Waits{};
    ASSERT_TRUE(f.client.ConnectDB());
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(f.client.GetAllSessions(), QStringLiteral("GET_ALL_SESSIONS|0|"));
    EXPECT_TRUE(f.client.FailureReason().contains(QStringLiteral("ERROR|unknown|")));
    EXPECT_EQ(f.client.GetSessInfo(QStringLiteral("1")), QStringLiteral("GET_SESS_INFO|0|"));
    EXPECT_FALSE(f.client.DeleteSession(QStringLiteral("3")));  // an empty line is no reply
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(f.client.GetSessInfo(QStringLiteral("2")), QStringLiteral("<LogFile/>"));
    // Each line that answered nothing closed its connection.
    EXPECT_EQ(f.server.Connections(), 4);
}

// A line that answers nothing asked ends the query; the query's own reply, which the service
// sends on that connection later, is not taken for the next query's.
TEST(CClient, ALineThatAnswersNothingLeavesNoReplyForTheNextQuery) {
    std::atomic<int> connects{0};
    ClientOnFake f([&](const QByteArray& line) {
        if (line.startsWith("CONNECT_DB|")) ++connects;
        if (line.startsWith("GET_QUERY_SESSIONS|0|")) return FakeAnswer{"CHECK_SRV|1|\r\n"};
        if (line.startsWith("GET_QUERY_SESSIONS|2|")) {
            // On the connection that asked the first query, its reply comes before this one's.
            const QByteArray first = connects == 1 ? "GET_QUERY_SESSIONS|<LogFile>0</LogFile>|\r\n" : "";
            return FakeAnswer{first + "GET_QUERY_SESSIONS|<LogFile>2</LogFile>|\r\n"};
        }
        return Accepting(line, {});
    });
    f.client.Timeouts().request = 5000;
    ASSERT_TRUE(f.client.ConnectDB());
    QueryFilters filters;
    filters.type = QStringLiteral("0");
    EXPECT_EQ(f.client.GetQuerySessions(filters), QStringLiteral("GET_QUERY_SESSIONS|0|"));
    EXPECT_EQ(f.client.FailureReason(), QStringLiteral("Ответ адаптера не относится к запросу: CHECK_SRV|1|"));
    filters.type = QStringLiteral("2");
    EXPECT_EQ(f.client.GetQuerySessions(filters), QStringLiteral("<LogFile>2</LogFile>"));
}

// A listing cut off without its line end, the connection left up: the next request is not
// answered by the cut line with its own reply glued on.
TEST(CClient, ACutReplyIsDroppedWithTheConnection) {
    std::atomic<int> connects{0};
    ClientOnFake f([&](const QByteArray& line) {
        if (line.startsWith("CONNECT_DB|")) ++connects;
        if (line == "GET_ALL_SESSIONS|")
            return connects == 1 ? FakeAnswer{"GET_ALL_SESSIONS|<LogFile><Sess"} : FakeAnswer{"GET_ALL_SESSIONS|<LogFile/>|\r\n"};
        return Accepting(line, {});
    });
    ASSERT_TRUE(f.client.ConnectDB());
    EXPECT_EQ(f.client.GetAllSessions(), QStringLiteral("GET_ALL_SESSIONS|0|"));
    f.client.Timeouts().allSessions = 5000;
    EXPECT_EQ(f.client.GetAllSessions(), QStringLiteral("<LogFile/>"));
    EXPECT_EQ(f.server.Connections(), 2);
}

// A reply past the bound is refused before more of it is held, and the box names the bound; a
// line that answers nothing is shown by its start only.
TEST(CClient, AReplyPastTheBoundAndALongStrayLineAreShownShort) {
    const QByteArray huge = "GET_ALL_SESSIONS|<LogFile><S><ID>" + QByteArray(kMaxLineBytes, '7') + "</ID></S></LogFile>|\r\n";
    const QByteArray stray = "CHECK_SRV|" + QByteArray(200 * 1024, 'z') + "|\r\n";
    ClientOnFake f([&](const QByteArray& line) {
        if (line == "GET_ALL_SESSIONS|") return FakeAnswer{huge};
        if (line == "GET_SESS_INFO|1|") return FakeAnswer{stray};
        return Accepting(line, {});
    });
    f.client.Timeouts() = {2000, 300, 20000, 5000};
    JournalController journal(f.prompts, {[&]() -> JournalSource& { return f.client; }, [] {}, {}});
    journal.FirstShow();
    journal.ShowAllSessions();
    journal.ShowSessionEvents(QStringLiteral("1"));
    ASSERT_EQ(f.prompts.shown.size(), 2u);
    EXPECT_EQ(f.prompts.shown[0].text, QStringLiteral("Ошибка при получении данных!\n") + DescribeLineStatus(LineStatus::TooLong));
    EXPECT_TRUE(f.prompts.shown[0].text.contains(QStringLiteral("16777216")));
    EXPECT_EQ(journal.Grid().RowCount(), 2);
    EXPECT_TRUE(f.prompts.shown[1].text.contains(QStringLiteral("CHECK_SRV|zzz")));
    EXPECT_LT(f.prompts.shown[1].text.size(), 250);
}

// A client whose waits run the event loop, as the window's do.
struct WaitingClient : ClientOnFake {
    EventLoopWait wait;
    int ticks = 0;
    QTimer ticker;

    explicit WaitingClient(FakeLineServer::Script script, QByteArray greeting = "Client connected...\r\n")
        : ClientOnFake(std::move(script), std::move(greeting)) {
        client.Timeouts() = CClient::Waits{};
        client.SetWait(&wait);
        QObject::connect(&ticker, &QTimer::timeout, [this] { ++ticks; });
        ticker.start(10);
    }
    // Ends the wait in progress after the given time, as the user's Escape would.
    void EndWaitAfter(int ms) {
        QTimer::singleShot(ms, [this] {
            EXPECT_TRUE(wait.Waiting());
            wait.EndWait();
        });
    }
};

TEST(CClient, EndedWaitIsAFailureAndTheNextRequestConnectsAfresh) {
    bool answer = false;
    WaitingClient f([&](const QByteArray& line) {
        if (line == "GET_ALL_SESSIONS|") return answer ? FakeAnswer{"GET_ALL_SESSIONS|<LogFile/>|\r\n"} : FakeAnswer{};
        return Accepting(line, {});
    });
    ASSERT_TRUE(f.client.ConnectDB());
    QElapsedTimer clock;
    clock.start();
    f.EndWaitAfter(300);
    EXPECT_EQ(f.client.GetAllSessions(), QStringLiteral("GET_ALL_SESSIONS|0|"));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_GE(f.ticks, 5);  // the program's timers ran while the client waited
    EXPECT_EQ(f.client.FailureReason(), QStringLiteral("Ожидание прервано."));
    EXPECT_FALSE(f.client.IsConnected());

    answer = true;
    EXPECT_EQ(f.client.GetAllSessions(), QStringLiteral("<LogFile/>"));
    EXPECT_EQ(f.server.Connections(), 2);
    const auto received = f.server.Received();
    EXPECT_EQ(std::count_if(received.begin(), received.end(), [](const QByteArray& l) { return l.startsWith("CONNECT_DB|"); }), 2);

    // A connect whose wait is ended (here the greeting's) fails the same way.
    WaitingClient silent([](const QByteArray& line) { return Accepting(line, {}); }, {});
    silent.EndWaitAfter(300);
    clock.restart();
    EXPECT_FALSE(silent.client.ConnectDB());
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(silent.client.FailureReason(), QStringLiteral("Ожидание прервано."));
}

TEST(CClient, ConnectionClosedByTheServiceIsOpenedAfreshByTheNextRequest) {
    WaitingClient f([](const QByteArray& line) {
        // The service restarts after its answer: the connection is closed.
        if (line == "DELETE_SESSION|1|") return FakeAnswer{"DELETE_SESSION|1|\r\n", 0, true};
        if (line == "GET_ALL_SESSIONS|") return FakeAnswer{"GET_ALL_SESSIONS|<LogFile/>|\r\n"};
        return Accepting(line, {});
    });
    ASSERT_TRUE(f.client.ConnectDB());
    EXPECT_TRUE(f.client.DeleteSession(QStringLiteral("1")));
    ASSERT_TRUE(f.server.WaitClosed(1));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(f.client.GetAllSessions(), QStringLiteral("<LogFile/>"));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(f.server.Connections(), 2);

}

// An unanswered disconnect is no agreement, and its wait closes the connection as any other does.
TEST(CClient, UnansweredDisconnectIsNoAgreement) {
    ClientOnFake f([](const QByteArray& line) { return Accepting(line, {}); });
    ASSERT_TRUE(f.client.ConnectDB());
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(f.client.DisconnectDB());
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_FALSE(f.client.IsConnected());
}

TEST(CClient, DefaultsWithoutSettingsFile) {
    test::TempDir dir;
    ScriptedPrompts prompts;
    CClient client(dir.file("none.ini"), prompts);
    EXPECT_EQ(client.Settings().Ip(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(client.Settings().Port(), QStringLiteral("3333"));
    EXPECT_EQ(client.Settings().Folder(), QStringLiteral("C:\\"));
    EXPECT_FALSE(test::ReadFile(dir.file("none.ini")).size() > 0);
    EXPECT_EQ(ViewerSettings::FileFor(QStringLiteral("/opt/x/parlowen")), "/opt/x/parlowen.ini");
    EXPECT_EQ(ViewerSettings::FileFor(QStringLiteral("/opt/x.y/parlowen.bin")), "/opt/x.y/parlowen.ini");
}

}  // namespace
}  // namespace vqz::viewer
