#pragma once
// A TCP listener on all local addresses that serves every connection on a thread of its own, up
// to a number of connections at once; a client beyond that is told so and let go.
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
#include <stdexcept>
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
    // A connection the listener could not take or serve, and why; called on the listener's
    // thread.
    virtual void OnRefused(const std::string& why) = 0;
};

// What a client beyond the most served at once (or one no thread can be started for) gets in
// place of the greeting, before the connection closes: the failure reply of "SRV_CONNECT".
inline constexpr const char* kRefusalLine = "SRV_CONNECT|0|Too many clients|";

inline constexpr std::chrono::milliseconds kStopGrace{2000};

// The port cannot be listened on (taken, or not ours to take).
class ListenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TcpServer {
public:
    // maxClients: the most connections served at once; those beyond get kRefusalLine.
    TcpServer(ConnectionHandler& handler, std::size_t maxClients) : handler_(handler), maxClients_(maxClients) {}
    ~TcpServer() { Deactivate(); }
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    // Starts listening; throws ListenError with the reason when the port cannot be had, and
    // std::runtime_error when the system is out of descriptors.
    void Activate(std::uint16_t port);
    void Deactivate();
    bool Active() const { return listenFd_ >= 0; }
    // The port listened on while active (the one the system picked when Activate was given 0).
    std::uint16_t Port() const { return port_; }
    // The connections whose thread and memory are still held: those being served, and those
    // that ended a moment ago and are being reaped.
    std::size_t HeldConnections();

private:
    struct Worker {
        std::shared_ptr<Connection> connection;
        std::thread thread;
        bool done = false;  // under mutex_
    };

    void AcceptLoop();
    void Serve(Worker& worker);
    // Joins each connection's thread as soon as the connection ended, so that what it held
    // (its request buffer, its stack) goes back when it closes, not at the next accept.
    void ReapLoop();
    // Joins the threads of the connections that ended; how many are still being served.
    std::size_t ReapFinished();
    void Refuse(int fd, const std::string& why);

    ConnectionHandler& handler_;
    const std::size_t maxClients_;
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    std::thread reapThread_;
    bool reaping_ = false;  // under mutex_
    std::mutex mutex_;
    std::condition_variable workerDone_;
    std::list<std::unique_ptr<Worker>> workers_;
    int stopFd_ = -1;  // becomes readable when deactivation starts; ends every wait for a request
    std::uint64_t nextId_ = 1;
};

}  // namespace vqz::adapter
