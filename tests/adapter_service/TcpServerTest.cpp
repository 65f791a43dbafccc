#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "adapter_service/TcpServer.h"
#include "tests/adapter_service/LoopbackSockets.h"

namespace vqz::adapter {
namespace {

using namespace std::chrono_literals;

// Greets each connection and records what the listener refused.
class Recorder : public ConnectionHandler {
public:
    void OnConnect(Connection& c) override { c.WriteLine("hello"); }
    bool OnLine(Connection&, const std::string&) override { return true; }
    void OnLineTooLong(Connection&) override {}
    void OnDisconnect(Connection&) override {}
    void OnRefused(const std::string& why) override {
        std::lock_guard lock(mutex);
        refusals.push_back(why);
    }
    std::vector<std::string> Refusals() {
        std::lock_guard lock(mutex);
        return refusals;
    }

    std::mutex mutex;
    std::vector<std::string> refusals;
};

// A client socket; -1 when no descriptor was left for it.
int Connect(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    timeval wait{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    EXPECT_TRUE(test::ConnectToLoopback(fd, port));
    return fd;
}

// Everything the peer sends until it closes (or the receive wait ends).
std::string ReadAll(int fd) {
    std::string data;
    char chunk[256];
    for (ssize_t n; (n = ::recv(fd, chunk, sizeof chunk, 0)) > 0;) data.append(chunk, static_cast<std::size_t>(n));
    return data;
}

std::string ReadLine(int fd) {
    std::string data;
    char c;
    while (::recv(fd, &c, 1, 0) == 1 && c != '\n') data += c;
    return data;
}

template <typename Predicate>
bool WaitFor(Predicate done) {
    for (const auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;) {
        if (done()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// A listener on a port the system picked, which it holds from the bind on, that serves at
// most maxClients at once.
struct Listening {
    explicit Listening(std::size_t maxClients) : server(recorder, maxClients) {
        server.Activate(0);
        port = server.Port();
        EXPECT_NE(0, port);
    }
    Recorder recorder;
    TcpServer server;
    std::uint16_t port = 0;
};

TEST(TcpServer, ClientsBeyondTheMostServedAtOnceAreToldSoAndLetGo) {
    Listening listening(2);
    Recorder& recorder = listening.recorder;
    const std::uint16_t port = listening.port;
    const int first = Connect(port), second = Connect(port);
    EXPECT_EQ("hello\r", ReadLine(first));
    EXPECT_EQ("hello\r", ReadLine(second));
    const int third = Connect(port);
    EXPECT_EQ(std::string(kRefusalLine) + "\r\n", ReadAll(third));  // and then the end
    EXPECT_EQ(std::vector<std::string>{"Client refused: 2 clients are connected, the most served at once."},
              recorder.Refusals());
    ::close(third);
    // Once a client has gone, the next one is served.
    ::close(first);
    EXPECT_TRUE(WaitFor([&] {
        const int next = Connect(port);
        const bool served = ReadLine(next) == "hello\r";
        ::close(next);
        return served;
    }));
    ::close(second);
}

// The number the next descriptor would get: the lowest one free.
int NextDescriptor() {
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    return fd;
}

// The threads this process runs now.
std::size_t ThreadCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

// With no descriptor left for a connection, the listener says why; the client is taken once
// one is free again.
TEST(TcpServer, AcceptsThatRunOutOfDescriptorsAreLoggedWithTheirReason) {
    Listening listening(1000);
    Recorder& recorder = listening.recorder;
    const std::uint16_t port = listening.port;
    // The clients' own sockets are made before the limit drops, so that only the listener runs
    // short: which side takes the last descriptor must not depend on timing.
    // One client is served, and its thread has ended, with descriptors to spare: the
    // sanitizer's check of a virtual call needs a pipe the first time it meets a type, and
    // would otherwise fail for want of one.
    const std::size_t threads = ThreadCount();
    const int warm = Connect(port);
    EXPECT_EQ("hello\r", ReadLine(warm));
    ::close(warm);
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() == threads; }));
    std::vector<int> clients(64);
    for (int& fd : clients) ASSERT_LE(0, fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    rlimit saved{};
    ASSERT_EQ(0, ::getrlimit(RLIMIT_NOFILE, &saved));
    rlimit low = saved;
    const int next = NextDescriptor();
    ASSERT_LE(0, next);
    // A few descriptors free below the limit, whatever this process was handed above it.
    low.rlim_cur = static_cast<rlim_t>(next) + 4;
    ASSERT_EQ(0, ::setrlimit(RLIMIT_NOFILE, &low));
    const auto refused = [&] { return !recorder.Refusals().empty(); };
    std::size_t connected = 0;
    // Each connection takes a descriptor in the listener, until the listener has none.
    for (; connected < clients.size() && !refused(); ++connected) {
        ASSERT_TRUE(test::ConnectToLoopback(clients[connected], port));
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(WaitFor(refused));
    for (std::size_t i = 1; i < clients.size(); ++i) ::close(clients[i]);
    ASSERT_EQ(0, ::setrlimit(RLIMIT_NOFILE, &saved));
    ASSERT_FALSE(recorder.Refusals().empty());
    EXPECT_EQ("Cannot accept a connection: Too many open files (this process's limit of open files)",
              recorder.Refusals().front());
    const int late = Connect(port);
    EXPECT_EQ("hello\r", ReadLine(late));
    ::close(late);
    ::close(clients.front());
}

}  // namespace
}  // namespace vqz::adapter

namespace vqz::adapter {
namespace {

// A connection that ends gives its thread and its buffered partial request back as it closes,
// not when the next client is accepted.
TEST(TcpServer, AClosedConnectionIsReapedWithoutWaitingForTheNextAccept) {
    Listening listening(8);
    std::vector<int> clients;
    for (int i = 0; i < 5; ++i) {
        clients.push_back(Connect(listening.port));
        EXPECT_EQ("hello\r", ReadLine(clients.back()));
        const std::string partial(256 * 1024, 'x');  // a request line without its end
        EXPECT_EQ(static_cast<ssize_t>(partial.size()), ::send(clients.back(), partial.data(), partial.size(), 0));
    }
    EXPECT_EQ(clients.size(), listening.server.HeldConnections());
    for (const int fd : clients) ::close(fd);
    EXPECT_TRUE(WaitFor([&] { return listening.server.HeldConnections() == 0; }))
        << listening.server.HeldConnections() << " connections held";
}

}  // namespace
}  // namespace vqz::adapter
