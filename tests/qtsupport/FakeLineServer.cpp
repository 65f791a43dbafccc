/*
 * Runs the scripted peer declared in FakeLineServer.h on a TestThread. The constructor starts Run
 * and blocks until that thread reports the port it bound. Run then accepts one connection at a
 * time, cuts the incoming bytes into lines, records each line under the mutex and writes the
 * script's answer. The destructor sets stop_ and joins. The counters connections_, answered_ and
 * closed_ are atomics that the test reads from its own thread, and WaitAnswered and WaitClosed
 * poll them. ClosedPort binds a loopback socket without listening and keeps the port the system
 * picked.
 */
#include "FakeLineServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vqz::test {

// The promise lives on this constructor's stack, and capturing it by reference is sound because
// ready.get() blocks until Run has called set_value. If listen fails, serverPort() gives 0 and
// Port() is then 0.
FakeLineServer::FakeLineServer(QByteArray greeting, Script script)
    : greeting_(std::move(greeting)), script_(std::move(script)) {
    std::promise<quint16> port;
    auto ready = port.get_future();
    thread_.emplace([this, &port] { Run(&port); });
    port_ = ready.get();
}

// Both loops in Run look at stop_ at least once per 50 ms wait, so the join returns soon after
// this. The constructor always emplaced thread_.
FakeLineServer::~FakeLineServer() {
    stop_ = true;
    thread_->join();
}

// Binding to port 0 lets the system choose a free port, and getsockname reads back which one. If
// socket, bind or getsockname fails, port_ stays 0.
ClosedPort::ClosedPort() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port_ = ntohs(addr.sin_port);
}

ClosedPort::~ClosedPort() {
    if (fd_ >= 0) ::close(fd_);
}

namespace {

// Polls every 10 ms until count reaches n, and gives false once 20 s have passed.
bool WaitReached(const std::atomic<int>& count, int n) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (count < n) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace

bool FakeLineServer::WaitAnswered(int n) const { return WaitReached(answered_, n); }

bool FakeLineServer::WaitClosed(int n) const { return WaitReached(closed_, n); }

std::vector<QByteArray> FakeLineServer::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

void FakeLineServer::Run(std::promise<quint16>* port) {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    port->set_value(server.serverPort());
    while (!stop_) {
        // Short waits keep the loop checking stop_ while no client connects.
        if (!server.waitForNewConnection(50)) continue;
        std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
        ++connections_;
        if (!greeting_.isEmpty()) {
            peer->write(greeting_);
            peer->waitForBytesWritten(1000);
        }
        QByteArray buffer;
        bool open = true;
        // Leaves when an answer asked to close, when the destructor stops the server, or when the
        // peer has gone.
        while (open && !stop_ && peer->state() == QAbstractSocket::ConnectedState) {
            peer->waitForReadyRead(50);
            buffer += peer->readAll();
            qsizetype lf;
            // For example, a buffer holding "A\r\nB" yields the line "A" and keeps "B" until more
            // bytes come.
            while (open && (lf = buffer.indexOf('\n')) >= 0) {
                QByteArray line = buffer.left(lf);
                buffer.remove(0, lf + 1);
                if (line.endsWith('\r')) line.chop(1);
                {
                    std::lock_guard lock(mutex_);
                    received_.push_back(line);
                }
                // The script runs on this thread, outside the mutex, so a script that blocks
                // (AnswerGate::Hold) stalls only this connection.
                const FakeAnswer answer = script_(line);
                if (answer.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
                if (!answer.bytes.isEmpty()) {
                    peer->write(answer.bytes);
                    // Counted once the bytes are with the system, however long that takes.
                    while (!stop_ && peer->bytesToWrite() > 0 && peer->state() == QAbstractSocket::ConnectedState)
                        peer->waitForBytesWritten(1000);
                    ++answered_;
                }
                // Any lines still in the buffer after a closing answer are dropped unanswered.
                if (answer.close) open = false;
            }
        }
        peer->disconnectFromHost();
        // Waits briefly for the close, so closed_ tends to count only connections that have really
        // ended.
        if (peer->state() != QAbstractSocket::UnconnectedState) peer->waitForDisconnected(200);
        ++closed_;
    }
}

}  // namespace vqz::test
