#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "adapter_service/Connection.h"
#include "tests/adapter_service/LoopbackSockets.h"
#include "tests/platform/TestThread.h"

namespace vqz::adapter {
namespace {

// A connection over one end of a socket pair; the test writes to the other end.
struct Pair {
    Pair() {
        int fds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        connection = std::make_unique<Connection>(fds[0], 1);
        peer = fds[1];
    }
    ~Pair() { ::close(peer); }
    // False when the connection's side was closed before everything was sent.
    bool Send(const std::string& data) {
        std::size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::send(peer, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    std::unique_ptr<Connection> connection;
    int peer;
};

TEST(Connection, ReadsLinesUpToLfAndDropsOneCrBeforeIt) {
    Pair p;
    ASSERT_TRUE(p.Send("A|1|\r\nB|\n\r\nC\r\r\nD|"));
    ::shutdown(p.peer, SHUT_WR);
    std::string line;
    for (const char* expected : {"A|1|", "B|", "", "C\r"}) {
        ASSERT_EQ(p.connection->ReadLine(line), Connection::ReadResult::Line);
        EXPECT_EQ(line, expected);
    }
    // An unterminated last line is not a request.
    EXPECT_EQ(p.connection->ReadLine(line), Connection::ReadResult::Closed);
}

TEST(Connection, ManyPipelinedLinesAcrossReceivesComeOutWhole) {
    // A burst of short lines, with lines split over the 64 KiB receives, every line intact.
    Pair p;
    std::string burst;
    for (int i = 0; i < 200000; ++i) burst += (i % 3 == 0) ? "\r\n" : "INS|" + std::to_string(i) + "|\r\n";
    vqz::test::TestThread writer([&] { p.Send(burst); ::shutdown(p.peer, SHUT_WR); });
    std::string line;
    for (int i = 0; i < 200000; ++i) {
        ASSERT_EQ(p.connection->ReadLine(line), Connection::ReadResult::Line) << i;
        ASSERT_EQ(line, (i % 3 == 0) ? "" : "INS|" + std::to_string(i) + "|") << i;
    }
    EXPECT_EQ(p.connection->ReadLine(line), Connection::ReadResult::Closed);
    writer.join();
}

TEST(Connection, LineLongerThanTheCapIsRefusedWithoutWaitingForItsEnd) {
    Pair p;
    std::string line;
    vqz::test::TestThread writer([&] { p.Send(std::string(kMaxLineLength, 'x') + "\r\n" + std::string(kMaxLineLength + 2, 'y')); });
    ASSERT_EQ(p.connection->ReadLine(line), Connection::ReadResult::Line);
    EXPECT_EQ(line.size(), kMaxLineLength);
    EXPECT_EQ(p.connection->ReadLine(line), Connection::ReadResult::TooLong);
    p.connection->Close();
    writer.join();
}

TEST(Connection, CloseAskedDuringARequestWaitsForItsEnd) {
    Pair p;
    ASSERT_TRUE(p.connection->BeginRequest());
    p.connection->RequestClose();
    EXPECT_TRUE(p.connection->WriteLine("CHECK_SRV|1|"));
    p.connection->EndRequest();
    EXPECT_FALSE(p.connection->BeginRequest());
    char buf[64];
    const ssize_t n = ::read(p.peer, buf, sizeof buf);
    EXPECT_EQ(std::string(buf, n > 0 ? n : 0), "CHECK_SRV|1|\r\n");
    EXPECT_EQ(::read(p.peer, buf, sizeof buf), 0);  // then end-of-file
}

}  // namespace
}  // namespace vqz::adapter

namespace vqz::adapter {
namespace {

// A TCP connection over the loopback: the service's end as a Connection, and the peer's socket.
struct LoopbackPair {
    explicit LoopbackPair(std::chrono::milliseconds replyTimeBase) {
        const int listener = test::ListenOnLoopback(1);
        EXPECT_LE(0, listener);
        peer = ::socket(AF_INET, SOCK_STREAM, 0);
        const int small = 4096;
        ::setsockopt(peer, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        EXPECT_TRUE(test::ConnectToLoopback(peer, test::LocalPort(listener)));
        const int served = ::accept(listener, nullptr, nullptr);
        ::setsockopt(served, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        ::close(listener);
        connection = std::make_unique<Connection>(served, 1, -1, replyTimeBase);
    }
    ~LoopbackPair() { ::close(peer); }
    std::unique_ptr<Connection> connection;
    int peer;
};

TEST(Connection, AReplyHasOneTimeLimitHoweverOftenThePeerTakesALittle) {
    // The peer takes 1 KiB every 50 ms: always some progress, yet far below the pace the limit
    // allows for (64 KiB a second), so the 256 KiB line runs out of its 4.5 s.
    LoopbackPair p(std::chrono::milliseconds(500));
    std::atomic<bool> done{false};
    vqz::test::TestThread reader([&] {
        char buf[1024];
        while (!done) {
            if (::recv(p.peer, buf, sizeof buf, MSG_DONTWAIT) == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    std::size_t unsent = 0;
    std::string why;
    EXPECT_FALSE(p.connection->WriteLine(std::string(256 * 1024, 'x'), &unsent, &why));
    done = true;
    reader.join();
    // What was left is told, for the log: some went out, not all.
    EXPECT_GT(unsent, 0u);
    EXPECT_LT(unsent, 256u * 1024 + 2);
    EXPECT_EQ(why, "the peer did not take it within 4596 ms");
    EXPECT_EQ(p.connection->Peer().rfind("127.0.0.1:", 0), 0u) << p.connection->Peer();
}

}  // namespace
}  // namespace vqz::adapter
