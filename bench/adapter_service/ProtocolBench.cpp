// Protocol benchmark of the adapter service over 127.0.0.1:
//  - CHECK_SRV round trips with 1, 8 and 64 clients: requests per second, p50 and p99 latency;
//  - a journal workload (INS_SESSION then ten INS_EVENT) with 1 and 8 clients: sessions and
//    events per second;
//  - GET_ALL_SESSIONS with 1,000 and 10,000 sessions in the journal: time per listing.
// Usage: sennavar_protocol_bench [sennavar] [storage plug-in]
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

class Client {
public:
    explicit Client(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            throw std::runtime_error("cannot connect");
        int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        timeval tv{30, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ReadLine();  // greeting
    }
    ~Client() { ::close(fd_); }

    std::string Ask(const std::string& line) {
        const std::string data = line + "\r\n";
        if (::send(fd_, data.data(), data.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(data.size()))
            throw std::runtime_error("send failed");
        return ReadLine();
    }

private:
    std::string ReadLine() {
        for (;;) {
            const auto pos = buf_.find("\r\n");
            if (pos != std::string::npos) {
                std::string line = buf_.substr(0, pos);
                buf_.erase(0, pos + 2);
                return line;
            }
            char chunk[65536];
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) throw std::runtime_error("connection ended");
            buf_.append(chunk, static_cast<size_t>(n));
        }
    }
    int fd_;
    std::string buf_;
};

class Service {
public:
    Service(const std::string& sennavar, const std::string& plugin) {
        char tmpl[] = "/tmp/sennavar-bench-XXXXXX";
        root_ = ::mkdtemp(tmpl);
        const fs::path home = root_ / "home";
        fs::create_directories(home / "Plugins");
        fs::create_directories(root_ / "data");
        fs::copy_file(plugin, home / "Plugins" / "Ombrith.so");
        port_ = FreePort();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("VQZ_REGISTRY_DIR", (root_ / "registry").c_str(), 1);
            ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
            const std::string port = std::to_string(port_);
            ::execl(sennavar.c_str(), sennavar.c_str(), "--port", port.c_str(), "--home", home.c_str(), nullptr);
            _exit(127);
        }
        for (int i = 0; i < 500; ++i) {
            try {
                Client probe(port_);
                return;
            } catch (...) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        throw std::runtime_error("the service did not start");
    }
    ~Service() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        fs::remove_all(root_);
    }
    int Port() const { return port_; }

private:
    fs::path root_;
    int port_ = 0;
    pid_t pid_ = -1;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BenchCheckSrv(const Service& svc, int clients, int perClient) {
    std::vector<std::vector<double>> latencies(clients);
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            Client client(svc.Port());
            latencies[c].reserve(perClient);
            for (int i = 0; i < perClient; ++i) {
                const auto t0 = Clock::now();
                client.Ask("CHECK_SRV|");
                latencies[c].push_back(Seconds(Clock::now() - t0) * 1e6);
            }
        });
    for (auto& t : threads) t.join();
    const double elapsed = Seconds(Clock::now() - start);
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    std::printf("CHECK_SRV       %3d clients: %9.0f requests/s   p50 %7.1f us   p99 %7.1f us\n", clients,
                all.size() / elapsed, all[all.size() / 2], all[all.size() * 99 / 100]);
}

void BenchJournal(const Service& svc, int clients, int sessionsPerClient) {
    std::vector<std::thread> threads;
    std::atomic<long> events{0};
    const auto start = Clock::now();
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&] {
            Client client(svc.Port());
            client.Ask("CONNECT_DB|127.0.0.1|user|pw|MyBase|3306|");
            for (int s = 0; s < sessionsPerClient; ++s) {
                const std::string reply = client.Ask("INS_SESSION|1|caller|line|p3|p4|p5|01.01.2026 10:00:00|");
                const std::string number = reply.substr(12, reply.size() - 13);
                for (int e = 0; e < 10; ++e) {
                    client.Ask("INS_EVENT|" + number + "|2|" + std::to_string(e) + "|info|01.01.2026 10:00:01|");
                    ++events;
                }
            }
        });
    for (auto& t : threads) t.join();
    const double elapsed = Seconds(Clock::now() - start);
    std::printf("journal         %3d clients: %9.0f sessions/s  %9.0f events/s\n", clients,
                clients * sessionsPerClient / elapsed, events / elapsed);
}

void BenchListing(const Service& svc, int sessions) {
    Client client(svc.Port());
    client.Ask("CONNECT_DB|127.0.0.1|user|pw|MyBase|3306|");
    client.Ask("DELETE_ALL_SESSION|");
    for (int s = 0; s < sessions; ++s) client.Ask("INS_SESSION|1|caller|line|p3|p4|p5|01.01.2026 10:00:00|");
    constexpr int kRounds = 5;
    size_t bytes = 0;
    const auto start = Clock::now();
    for (int i = 0; i < kRounds; ++i) bytes = client.Ask("GET_ALL_SESSIONS|").size();
    std::printf("GET_ALL_SESSIONS %6d sessions: %8.1f ms per listing (%zu bytes)\n", sessions,
                Seconds(Clock::now() - start) * 1000 / kRounds, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string sennavar = argc > 1 ? argv[1] : SENNAVAR_PATH;
    const std::string plugin = argc > 2 ? argv[2] : OMBRITH_PATH;
    if (!fs::exists(plugin)) {
        std::fprintf(stderr, "storage plug-in not found: %s\n", plugin.c_str());
        return 1;
    }
    try {
        Service svc(sennavar, plugin);
        for (const int clients : {1, 8, 64}) BenchCheckSrv(svc, clients, clients == 64 ? 500 : 5000);
        for (const int clients : {1, 8}) BenchJournal(svc, clients, 200);
        for (const int sessions : {1000, 10000}) BenchListing(svc, sessions);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
