/*
 * Listens for TCP on all local addresses and serves each accepted connection on a thread of its
 * own. Activate binds the socket and makes the stop eventfd, then starts a reap thread and an
 * accept thread. AcceptLoop tunes each socket, reaps finished workers to count those still served,
 * and either refuses the client or adds a Worker and runs Serve on it. Serve hands lines to the
 * handler until reading or the handler ends the connection, then marks the worker done and
 * notifies workerDone_, which wakes ReapLoop to join it. Deactivate stops accepting, ends every
 * connection, aborts those past kStopGrace and joins all threads.
 */
#include "adapter_service/TcpServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vqz::adapter {
namespace {

// A failing option is not reported; the socket keeps its default for it.
void SetIntOption(int fd, int level, int name, int value) {
    ::setsockopt(fd, level, name, &value, sizeof value);
}

// A peer that vanished without a word is found by keepalive probes within a few minutes,
// so its connection ends and its storage handle is released. There is no idle time-out.
void TuneClientSocket(int fd) {
    SetIntOption(fd, SOL_SOCKET, SO_KEEPALIVE, 1);
    // First probe after 60 s idle, then one every 10 s, 6 unanswered: a silent peer is dropped
    // after about 60 + 6 × 10 = 120 s.
    SetIntOption(fd, IPPROTO_TCP, TCP_KEEPIDLE, 60);
    SetIntOption(fd, IPPROTO_TCP, TCP_KEEPINTVL, 10);
    SetIntOption(fd, IPPROTO_TCP, TCP_KEEPCNT, 6);
    // Reply lines go out at once instead of waiting to be merged with later writes.
    SetIntOption(fd, IPPROTO_TCP, TCP_NODELAY, 1);
}

}  // namespace

void TcpServer::Activate(std::uint16_t port) {
    // On an active server this returns without effect, even when the port differs.
    if (Active()) return;
    // All local addresses: IPv6 and IPv4 on one socket, or IPv4 alone where IPv6 is missing.
    sockaddr_in6 addr6{};
    addr6.sin6_family = AF_INET6;
    addr6.sin6_addr = in6addr_any;
    addr6.sin6_port = htons(port);
    sockaddr_in addr4{};
    addr4.sin_family = AF_INET;
    addr4.sin_addr.s_addr = htonl(INADDR_ANY);
    addr4.sin_port = htons(port);
    int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr* addr = reinterpret_cast<sockaddr*>(&addr6);
    socklen_t addrLen = sizeof addr6;
    if (fd >= 0) {
        // With V6ONLY off, IPv4 clients reach this same socket as IPv4-mapped addresses.
        SetIntOption(fd, IPPROTO_IPV6, IPV6_V6ONLY, 0);
    } else {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        addr = reinterpret_cast<sockaddr*>(&addr4);
        addrLen = sizeof addr4;
    }
    if (fd < 0) throw std::runtime_error(std::string("Socket error: ") + std::strerror(errno));
    // Lets a restarted service bind the port while old connections still linger in TIME_WAIT.
    SetIntOption(fd, SOL_SOCKET, SO_REUSEADDR, 1);
    if (::bind(fd, addr, addrLen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        // errno is saved first because close may overwrite it.
        const int err = errno;
        ::close(fd);
        throw ListenError("Could not bind socket on port " + std::to_string(port) + ": " + std::strerror(err));
    }
    stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopFd_ < 0) {
        const int err = errno;
        ::close(fd);
        throw std::runtime_error(std::string("Socket error: ") + std::strerror(err));
    }
    sockaddr_storage bound{};
    socklen_t boundLen = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLen);
    // With port 0 the system picks a port; getsockname is the only place it can be read.
    port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                              : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    listenFd_ = fd;
    // Flags left by an earlier Deactivate are reset before the threads start, or both loops would
    // end at once.
    stopping_ = false;
    {
        std::lock_guard lock(mutex_);
        reaping_ = true;
    }
    reapThread_ = std::thread([this] { ReapLoop(); });
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

void TcpServer::AcceptLoop() {
    while (!stopping_) {
        // Blocks until a client comes; Deactivate's shutdown of the socket makes it fail, and
        // stopping_ then ends the loop.
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            if (stopping_) break;
            // Out of resources: waiting 100 ms keeps the loop from spinning; other errors are
            // retried at once.
            if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
                // The client waits in the backlog until something is freed.
                handler_.OnRefused(std::string("Cannot accept a connection: ") + std::strerror(error) +
                                   (error == EMFILE ? " (this process's limit of open files)"
                                    : error == ENFILE ? " (the system's limit of open files)"
                                                      : ""));
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            continue;
        }
        TuneClientSocket(fd);
        // Reaping first keeps connections that just ended from counting: with maxClients 2 and
        // both held, a third client is refused.
        const std::size_t served = ReapFinished();
        if (served >= maxClients_) {
            Refuse(fd, "Client refused: " + std::to_string(served) + " clients are connected, the most served at once.");
            continue;
        }
        std::string failure;
        {
            std::lock_guard lock(mutex_);
            try {
                auto worker = std::make_unique<Worker>();
                // Ids are handed out under mutex_, starting at 1.
                worker->connection = std::make_shared<Connection>(fd, nextId_++, stopFd_);
                // The reference stays valid after the move, since the list holds the Worker
                // through a pointer that is never reallocated.
                Worker& w = *worker;
                workers_.push_back(std::move(worker));
                try {
                    w.thread = std::thread([this, &w] { Serve(w); });
                } catch (...) {
                    w.connection->Release();  // the refusal below closes it
                    workers_.pop_back();
                    throw;
                }
            } catch (const std::exception& e) {
                failure = e.what();
            } catch (...) {
                failure = "unknown failure";
            }
        }
        if (!failure.empty()) {
            // Out of threads or memory: this client is turned away, the others go on.
            Refuse(fd, "Client refused: no thread can serve it: " + failure);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

// The line fits any socket's buffer: it is sent without waiting, and the connection closes.
void TcpServer::Refuse(int fd, const std::string& why) {
    const std::string line = std::string(kRefusalLine) + "\r\n";
    // MSG_DONTWAIT keeps a full buffer from stalling the accept thread; MSG_NOSIGNAL keeps a gone
    // peer from raising SIGPIPE.
    [[maybe_unused]] const ssize_t n = ::send(fd, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    handler_.OnRefused(why);
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

void TcpServer::Serve(Worker& worker) {
    Connection& connection = *worker.connection;
    handler_.OnConnect(connection);
    std::string line;
    for (;;) {
        const Connection::ReadResult result = connection.ReadLine(line);
        if (result == Connection::ReadResult::TooLong) handler_.OnLineTooLong(connection);
        // An overlong line is reported and then ends the loop, since it is not Line; a refused
        // BeginRequest ends it before the handler sees the line.
        if (result != Connection::ReadResult::Line || !connection.BeginRequest()) break;
        const bool keep = handler_.OnLine(connection, line);
        // Runs after every OnLine, also when it returns false, pairing each BeginRequest.
        connection.EndRequest();
        if (!keep) break;
    }
    handler_.OnDisconnect(connection);
    connection.Close();
    {
        std::lock_guard lock(mutex_);
        // Set under mutex_ so the wait predicates of ReapLoop and Deactivate see it; the thread
        // never joins itself.
        worker.done = true;
    }
    workerDone_.notify_all();
}

std::size_t TcpServer::HeldConnections() {
    std::lock_guard lock(mutex_);
    return workers_.size();
}

void TcpServer::ReapLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto anyDone = [&] {
            for (auto& w : workers_)
                if (w->done) return true;
            return false;
        };
        // Wakes when reaping ends or some worker is done; ReapFinished runs unlocked because it
        // takes mutex_ itself.
        workerDone_.wait(lock, [&] { return !reaping_ || anyDone(); });
        if (!reaping_) return;
        lock.unlock();
        ReapFinished();
        lock.lock();
    }
}

std::size_t TcpServer::ReapFinished() {
    std::list<std::unique_ptr<Worker>> finished;
    std::size_t served = 0;
    {
        std::lock_guard lock(mutex_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            // Moved out under the lock and joined after it, so accepts and finishing workers never
            // wait behind a join.
            if ((*it)->done) {
                finished.push_back(std::move(*it));
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
        served = workers_.size();
    }
    for (auto& w : finished) w->thread.join();
    return served;
}

void TcpServer::Deactivate() {
    if (listenFd_ >= 0) {
        // Set before the shutdown, so the accept thread reads its failing accept as the stop.
        stopping_ = true;
        ::shutdown(listenFd_, SHUT_RDWR);
        if (acceptThread_.joinable()) acceptThread_.join();
        ::close(listenFd_);
        listenFd_ = -1;
        port_ = 0;
    }
    {
        std::unique_lock lock(mutex_);
        // Both the close request and the eventfd write wake connections waiting for a request.
        for (auto& w : workers_) w->connection->RequestClose();
        if (stopFd_ >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = ::write(stopFd_, &one, sizeof one);
        }
        // Connections waiting for a request end now; requests under way and the orderly ends
        // get a short grace.
        const auto allDone = [&] {
            for (auto& w : workers_)
                if (!w->done) return false;
            return true;
        };
        // False when kStopGrace (2000 ms) passes with some still serving; those sockets are
        // aborted.
        if (!workerDone_.wait_for(lock, kStopGrace, allDone))
            for (auto& w : workers_)
                if (!w->done) w->connection->Abort();
    }
    std::list<std::unique_ptr<Worker>> all;
    {
        std::lock_guard lock(mutex_);
        // Emptying workers_ and clearing reaping_ together ends ReapLoop and leaves a clean list
        // for a later Activate.
        all.swap(workers_);
        reaping_ = false;
    }
    workerDone_.notify_all();
    if (reapThread_.joinable()) reapThread_.join();
    // The reap thread is joined first, so no worker thread is joined twice.
    for (auto& w : all) w->thread.join();
    // Closed only after every thread that could wait on it is joined.
    if (stopFd_ >= 0) {
        ::close(stopFd_);
        stopFd_ = -1;
    }
}

}  // namespace vqz::adapter
