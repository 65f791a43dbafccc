#include "adapter_service/TAdapterService.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include "adapter_service/FreedMemory.h"
#include "adapter_service/ServiceLog.h"

namespace vqz::adapter {
namespace {

sigset_t ServiceSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);  // a closed terminal: stopped as by SIGTERM, not ended unlogged
    sigaddset(&set, SIGUSR1);
    sigaddset(&set, SIGUSR2);
    return set;
}

}  // namespace

void BlockServiceSignals() {
    const sigset_t set = ServiceSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

// The service's process keeps no memory that a burst of clients freed.
TAdapterService::TAdapterService(std::string home, std::uint16_t port)
    : home_(std::move(home)), port_(port), wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    ReturnFreedMemoryToTheSystem();
}

TAdapterService::~TAdapterService() {
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void TAdapterService::WakeMainThread() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

std::optional<std::string> TAdapterService::ServiceStart() {
    WriteLog("Starting VQZ Adapter Service v1.0");
    server_ = std::make_unique<CServerThd>(home_, [this] { WakeMainThread(); });
    WriteLog("Starting TCP IP.");
    paused_ = false;
    return server_->StartServer(port_);
}

void TAdapterService::ServiceStop() {
    WriteLog("Final shut-off");
    try {
        if (server_) server_->StopServer();
        server_.reset();
    } catch (const std::exception& e) {
        WriteLog(std::string("Shut-off error: ") + e.what());
    }
    WriteLog("Service be stopped");
}

// Pausing leaves the listener and every connection serving; it only changes the state.
void TAdapterService::ServicePause() {
    if (paused_) return;
    paused_ = true;
    WriteLog("Service be stopped");
}

void TAdapterService::ServiceContinue() {
    if (!paused_) return;
    WriteLog("Service continue work");
    paused_ = false;
}

int TAdapterService::Run() {
    const sigset_t set = ServiceSignals();
    const int signalFd = ::signalfd(-1, &set, SFD_CLOEXEC);
    if (signalFd < 0 || wakeFd_ < 0) {
        std::perror("sennavar");
        return 1;
    }
    // A service that cannot serve ends with a failure, so that whoever started it (a user, or
    // the service manager's restart on failure) learns of it. One that never served writes no
    // stop lines: another instance may share its log, and those would read as its stop.
    if (const auto cannotServe = ServiceStart()) {
        std::fprintf(stderr, "sennavar: %s\n", cannotServe->c_str());
        server_.reset();
        WriteLog("Service not started.");
        ::close(signalFd);
        return 1;
    }
    int exitCode = 0;
    for (bool running = true; running;) {
        pollfd fds[2] = {{signalFd, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &count, sizeof count);
            if (server_) {
                if (const auto cannotListen = server_->RunPendingReload()) {
                    std::fprintf(stderr, "sennavar: %s\n", cannotListen->c_str());
                    exitCode = 1;
                    running = false;
                }
            }
        }
        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info{};
            if (::read(signalFd, &info, sizeof info) != sizeof info) continue;
            switch (info.ssi_signo) {
                case SIGUSR1: ServicePause(); break;
                case SIGUSR2: ServiceContinue(); break;
                default: running = false; break;
            }
        }
    }
    ServiceStop();
    ::close(signalFd);
    return exitCode;
}

}  // namespace vqz::adapter
