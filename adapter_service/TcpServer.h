#pragma once
// A TCP listener on all local addresses that serves every connection on a thread of its own.
// Deactivation stops listening, closes every connection between requests and joins every
// connection thread before it returns. A request under way, and the orderly end of each
// connection, get kStopGrace to finish; after that the sockets are shut down, so no client can
// hold a stop up.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "adapter_service/Connection.h"

namespace vqz::adapter {

class ConnectionHandler {
public:
    virtual ~ConnectionHandler() = default;
    virtual void OnConnect(Connection& connection) = 0;
    // Serves one non-empty or empty request line; false ends the connection.
    virtual bool OnLine(Connection& connection, const std::string& line) = 0;
    virtual void OnLineTooLong(Connection& connection) = 0;
    virtual void OnDisconnect(Connection& connection) = 0;
};

inline constexpr std::chrono::milliseconds kStopGrace{2000};

class TcpServer {
public:
    explicit TcpServer(ConnectionHandler& handler) : handler_(handler) {}
    ~TcpServer() { Deactivate(); }
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    // Starts listening; throws std::runtime_error with the reason when the port cannot be had.
    void Activate(std::uint16_t port);
    void Deactivate();
    bool Active() const { return listenFd_ >= 0; }

private:
    struct Worker {
        std::shared_ptr<Connection> connection;
        std::thread thread;
        bool done = false;  // under mutex_
    };

    void AcceptLoop();
    void Serve(Worker& worker);
    void ReapFinished();

    ConnectionHandler& handler_;
    int listenFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    std::mutex mutex_;
    std::condition_variable workerDone_;
    std::list<std::unique_ptr<Worker>> workers_;
    int stopFd_ = -1;  // becomes readable when deactivation starts; ends every wait for a request
    std::uint64_t nextId_ = 1;
};

}  // namespace vqz::adapter
