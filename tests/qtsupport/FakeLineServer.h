#pragma once
// A scripted line-protocol peer for client tests: listens on a free port of 127.0.0.1 in a
// thread of its own, serves one connection after the other, sends a greeting, and answers each
// request line (CR LF removed) with what the script returns for it.
#include <QByteArray>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <semaphore>
#include <thread>
#include <vector>

#include "tests/platform/TestThread.h"

namespace vqz::test {

struct FakeAnswer {
    QByteArray bytes;    // sent as they are (add "\r\n" yourself); empty: no answer
    int delayMs = 0;     // wait before sending
    bool close = false;  // close the connection after sending
};

class FakeLineServer {
public:
    using Script = std::function<FakeAnswer(const QByteArray& line)>;

    // greeting is sent as it is on every new connection (empty: none).
    FakeLineServer(QByteArray greeting, Script script);
    ~FakeLineServer();

    quint16 Port() const { return port_; }
    std::vector<QByteArray> Received() const;
    int Connections() const { return connections_; }
    // True once n answers in all have been written (false after 20 s).
    bool WaitAnswered(int n) const;
    // True once the server has closed n connections in all (false after 20 s).
    bool WaitClosed(int n) const;

private:
    void Run(std::promise<quint16>* port);

    QByteArray greeting_;
    Script script_;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> answered_{0};
    std::atomic<int> closed_{0};
    mutable std::mutex mutex_;
    std::vector<QByteArray> received_;
    std::optional<TestThread> thread_;  // made last: it runs on the members above
};

// Answers a script holds back (Hold, on the server's thread) until the test lets them go
// (Release), one each: the client's wait runs out before the answer comes however slowly
// either side is scheduled. Each goes anyway after 20 s, so a client that wrongly waits for it
// shows up as slow instead of hanging.
class AnswerGate {
public:
    void Hold() { released_.try_acquire_for(std::chrono::seconds(20)); }
    void Release() { released_.release(); }

private:
    std::counting_semaphore<16> released_{0};
};

// A port of 127.0.0.1 that refuses every connection for as long as the object lives: a socket
// holds it bound without listening, so no other process can listen there in the meantime. For
// a client that must find no service, whatever listens on the fixed ports.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    quint16 Port() const { return port_; }

private:
    int fd_ = -1;
    quint16 port_ = 0;
};

}  // namespace vqz::test
