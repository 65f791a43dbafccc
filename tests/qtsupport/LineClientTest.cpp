#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <atomic>

#include "FakeLineServer.h"
#include "common/Language.h"
#include "qtsupport/LineClient.h"
#include "tests/platform/TempDir.h"

namespace vqz {
namespace {

using test::FakeAnswer;
using test::FakeLineServer;

constexpr int kWait = 5000;

TEST(LineClient, ExchangesWindows1251LinesAfterTheGreeting) {
    FakeLineServer server("Client connected...\r\n", [](const QByteArray& line) {
        if (line == "TWO|") return FakeAnswer{"first\nsecond\r\n"};  // two lines in one packet, LF only
        return FakeAnswer{"ECHO|" + line + "|\r\n"};
    });
    LineClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), kWait)) << client.ErrorText().toStdString();
    EXPECT_TRUE(client.IsConnected());
    const LineReply greeting = client.ReadLine(kWait);
    EXPECT_EQ(greeting.status, LineStatus::Ok);
    EXPECT_EQ(greeting.line, QStringLiteral("Client connected..."));

    const LineReply echo = client.Request(QStringLiteral("Звонок №5"), kWait);
    ASSERT_TRUE(echo.Ok());
    EXPECT_EQ(echo.line, QStringLiteral("ECHO|Звонок №5|"));
    EXPECT_EQ(server.Received().at(0), QByteArray("\xC7\xE2\xEE\xED\xEE\xEA \xB9\x35"));

    EXPECT_EQ(client.Request(QStringLiteral("TWO|"), kWait).line, QStringLiteral("first"));
    EXPECT_EQ(client.ReadLine(kWait).line, QStringLiteral("second"));
}

// A wait that runs out closes the connection at once, with whatever part of a line had come: the
// reply, when it comes, goes nowhere, and a later request on a new connection gets its own.
TEST(LineClient, AnExpiredWaitClosesTheConnection) {
    test::AnswerGate late;
    FakeLineServer server({}, [&](const QByteArray& line) {
        if (line == "LATE|") late.Hold();
        if (line == "CUT|") return FakeAnswer{"CUT|part of a li"};
        return FakeAnswer{line + "|\r\n"};
    });
    LineClient client;
    for (const char* request : {"LATE|", "CUT|"}) {
        SCOPED_TRACE(request);
        ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), kWait));
        QElapsedTimer clock;
        clock.start();
        const LineReply reply = client.Request(QString::fromLatin1(request), 100);
        EXPECT_EQ(reply.status, LineStatus::TimedOut);
        EXPECT_TRUE(reply.line.isEmpty());
        EXPECT_LT(clock.elapsed(), kWait);  // its own limit, not the answer 20 s later
        EXPECT_FALSE(client.IsConnected());
        EXPECT_EQ(client.ErrorText(), DescribeLineStatus(LineStatus::TimedOut));
        late.Release();
        EXPECT_EQ(client.ReadLine(kWait).status, LineStatus::Closed);
    }
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), kWait));
    EXPECT_EQ(client.Exchange(QStringLiteral("NEXT|"), kWait).line, QStringLiteral("NEXT||"));
    EXPECT_EQ(server.Connections(), 3);
}

// The exchange takes the next line when it names the request's command in its reply's form. Any
// other ending closes the connection: a line of another command, one not in the form, none in
// time. So does anything that arrives while no request waits, found before the next request.
TEST(LineClient, AConnectionOutOfStepIsClosed) {
    FakeLineServer server({}, [](const QByteArray& line) {
        if (line == "GET_OPTIONS|") return FakeAnswer{"GET_OPTIONS|m|c|w|t|\r\n"};
        if (line == "CHECK_SRV|") return FakeAnswer{"SET_OPTIONS|1|\r\nCHECK_SRV|1|\r\n"};
        if (line == "SET_OPTIONS|") return FakeAnswer{"SET_OPTIONS|\r\n"};
        if (line == "GET_DLL_INFO|") return FakeAnswer{"GET_DLL_INFO|x|\r\nGET_DLL_INFO|x|\r\n"};  // doubled
        if (line == "CONNECT_DB|") return FakeAnswer{"CONNECT_DB|1|\r\nCON"};  // and the start of another
        return FakeAnswer{};  // GET_ADAPTER|: no answer
    });
    const struct {
        const char* request;
        LineStatus status;
        const char* line;
        const char* unasked;  // what came after the reply, before the next request; null: nothing
    } steps[] = {
        {"GET_OPTIONS|", LineStatus::Ok, "GET_OPTIONS|m|c|w|t|", nullptr},
        {"GET_ADAPTER|", LineStatus::TimedOut, "", nullptr},
        {"CHECK_SRV|", LineStatus::Unrelated, "SET_OPTIONS|1|", nullptr},
        {"SET_OPTIONS|", LineStatus::Malformed, "SET_OPTIONS|", nullptr},
        {"GET_DLL_INFO|", LineStatus::Ok, "GET_DLL_INFO|x|", "GET_DLL_INFO|x|"},
        {"CONNECT_DB|", LineStatus::Ok, "CONNECT_DB|1|", "CON"},
    };
    LineClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), kWait));
    EXPECT_FALSE(client.CloseIfUnasked());  // nothing came
    EXPECT_TRUE(client.IsConnected());
    int connections = 1;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.request);
        if (!client.IsConnected()) {
            ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), kWait));
            ++connections;
        }
        const LineReply reply = client.Exchange(QString::fromLatin1(step.request), 300);
        EXPECT_EQ(reply.status, step.status);
        EXPECT_EQ(reply.line, QString::fromLatin1(step.line));
        EXPECT_EQ(client.IsConnected(), reply.Ok());
        if (!reply.Ok()) {
            EXPECT_TRUE(client.ErrorText().endsWith(QString::fromLatin1(step.line))) << client.ErrorText().toStdString();
        }
        if (!reply.Ok()) continue;
        // What came with the reply has arrived with it: the peer wrote both at once.
        EXPECT_EQ(client.CloseIfUnasked(), step.unasked != nullptr);
        EXPECT_EQ(client.IsConnected(), step.unasked == nullptr);
        if (step.unasked) {
            EXPECT_TRUE(client.ErrorText().endsWith(QStringLiteral(": ") + QString::fromLatin1(step.unasked)))
                << client.ErrorText().toStdString();
        }
    }
    EXPECT_EQ(server.Connections(), connections);
    EXPECT_EQ(connections, 5);
}

// A line that answers nothing asked ends the wait; the request's own reply, when it comes, is
// not taken by the next request of the same command.
TEST(LineClient, AfterALineThatAnswersNothingTheRequestsOwnReplyGoesToNoOther) {
    std::atomic<FakeLineServer*> self{nullptr};
    FakeLineServer server({}, [&](const QByteArray& line) {
        if (line == "GET_SESS_INFO|1|") return FakeAnswer{"CHECK_SRV|1|\r\n"};
        // On the connection that asked for session 1, its reply comes first.
        if (self.load()->Connections() == 1) return FakeAnswer{"GET_SESS_INFO|one|\r\nGET_SESS_INFO|two|\r\n"};
        return FakeAnswer{"GET_SESS_INFO|two|\r\n"};
    });
    self = &server;
    LineClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), kWait));
    const LineReply first = client.Exchange(QStringLiteral("GET_SESS_INFO|1|"), kWait);
    EXPECT_EQ(first.status, LineStatus::Unrelated);
    EXPECT_FALSE(client.IsConnected());
    if (!client.IsConnected()) {
        ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), kWait));
    }
    const LineReply second = client.Exchange(QStringLiteral("GET_SESS_INFO|2|"), kWait);
    EXPECT_EQ(second.line, QStringLiteral("GET_SESS_INFO|two|"));
}

// A line longer than the bound is refused, whether its end comes or not, and the connection is
// closed; the line at the bound is taken. What is held stays within the bound.
TEST(LineClient, ALineBeyondTheBoundIsRefusedAndClosesTheConnection) {
    test::TempDir folder;
    InitLanguage("Test", folder.file("language.ini"));
    const QByteArray atBound = "GET_ALL_SESSIONS|" + QByteArray(kMaxLineBytes - 18, 'x') + "|";
    const struct {
        QByteArray reply;
        LineStatus status;
    } cases[] = {
        {atBound + "\r\n", LineStatus::Ok},
        {atBound + "x\r\n", LineStatus::TooLong},
        {atBound + QByteArray(3 * 1024 * 1024, 'y'), LineStatus::TooLong},  // no end, the connection stays up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.size());
        FakeLineServer server({}, [&](const QByteArray&) { return FakeAnswer{c.reply}; });
        LineClient client;
        ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), kWait));
        const LineReply reply = client.Exchange(QStringLiteral("GET_ALL_SESSIONS|"), 20000);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(client.IsConnected(), c.status == LineStatus::Ok);
        if (c.status == LineStatus::Ok) {
            EXPECT_EQ(reply.line.size(), kMaxLineBytes);
        }
        if (c.status == LineStatus::TooLong) {
            EXPECT_TRUE(client.ErrorText().contains(QString::number(kMaxLineBytes))) << client.ErrorText().toStdString();
        }
    }
}

TEST(LineClient, AnExcerptOfALongLineEndsWithItsLength) {
    test::TempDir folder;
    InitLanguage("Test", folder.file("language.ini"));
    EXPECT_EQ(LineExcerpt(QStringLiteral("CHECK_SRV|1|")), QStringLiteral("CHECK_SRV|1|"));
    const QString longLine = QStringLiteral("Ж").repeated(200000);
    const QString excerpt = LineExcerpt(longLine);
    EXPECT_TRUE(excerpt.startsWith(longLine.left(100)));
    EXPECT_LT(excerpt.size(), 140);
    EXPECT_TRUE(excerpt.contains(QStringLiteral("200000")));
    // A character outside the basic plane is not cut in two.
    const QString pairs = QStringLiteral("a") + QStringLiteral("😀").repeated(100);
    EXPECT_FALSE(LineExcerpt(pairs).at(LineExcerpt(pairs).indexOf(QChar(u'…')) - 1).isHighSurrogate());
}

TEST(LineClient, ClosedConnectionIsReportedAndStaysClosed) {
    FakeLineServer server({}, [](const QByteArray& line) {
        if (line == "PART|") return FakeAnswer{"no end of line", 0, true};
        return FakeAnswer{{}, 0, true};
    });
    for (const char* request : {"QUIT|", "PART|"}) {
        SCOPED_TRACE(request);
        LineClient client;
        ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), kWait));
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(client.Request(QString::fromLatin1(request), 20000).status, LineStatus::Closed);
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_FALSE(client.IsConnected());
        EXPECT_EQ(client.Request(QStringLiteral("AGAIN|"), kWait).status, LineStatus::NotConnected);
    }
    EXPECT_EQ(server.Received().size(), 2u);
}

TEST(LineClient, RefusedConnectAndUnencodableTextSendNothing) {
    test::TempDir folder;
    InitLanguage("Test", folder.file("language.ini"));  // the reasons in the table's words
    quint16 unused;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        unused = probe.serverPort();
    }
    LineClient client;
    EXPECT_FALSE(client.Connect("127.0.0.1", unused, kWait));
    EXPECT_EQ(client.ErrorText(), QStringLiteral("В соединении отказано"));
    EXPECT_EQ(client.SendLine(QStringLiteral("X|")), LineStatus::NotConnected);
    EXPECT_EQ(client.ErrorText(), QStringLiteral("Нет соединения"));
    EXPECT_EQ(client.ReadLine(100).status, LineStatus::Closed);
    EXPECT_EQ(client.ErrorText(), QStringLiteral("Соединение закрыто"));
    EXPECT_EQ(DescribeLineStatus(LineStatus::TimedOut), QStringLiteral("Нет ответа за отведённое время"));

    FakeLineServer server({}, [](const QByteArray&) { return FakeAnswer{"OK|\r\n"}; });
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), kWait));
    EXPECT_EQ(client.SendLine(QStringLiteral("abc中")), LineStatus::Unencodable);
    EXPECT_EQ(client.ErrorText(), QStringLiteral("Текст нельзя передать в кодировке Windows-1251: '中' (U+4E2D)"));
    EXPECT_TRUE(client.IsConnected());
    EXPECT_EQ(client.Request(QStringLiteral("NEXT|"), kWait).line, QStringLiteral("OK|"));
    EXPECT_EQ(server.Received(), std::vector<QByteArray>{"NEXT|"});
    client.Disconnect();
    EXPECT_FALSE(client.IsConnected());
    EXPECT_EQ(client.ReadLine(100).status, LineStatus::Closed);
}

TEST(LineClient, FieldsThatCannotBeSent) {
    EXPECT_FALSE(FirstUnsendable(QStringLiteral("Иванов № 5")).has_value());
    EXPECT_EQ(FirstUnsendable(QStringLiteral("a|b")), U'|');
    EXPECT_EQ(FirstUnsendable(QStringLiteral("a\nb|")), U'\n');
    EXPECT_EQ(FirstUnsendable(QStringLiteral("x中")), U'中');
    // A NUL would end the text where the storage reads it: refused as the service refuses it.
    EXPECT_EQ(FirstUnsendable(QString(QStringLiteral("a%1b")).arg(QChar(0))), U'\0');
}

}  // namespace
}  // namespace vqz
