#pragma once
// The service shell: runs in the foreground; SIGTERM and SIGINT stop it, SIGUSR1 and SIGUSR2
// log a pause and its end while it serves on. The signals are handled on the main thread only (BlockServiceSignals
// must run before any other thread starts, so every thread inherits the blocked mask), which
// also carries out the plug-in reloads that connections ask for.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "adapter_service/CServerThd.h"

namespace vqz::adapter {

void BlockServiceSignals();

class TAdapterService {
public:
    TAdapterService(std::string home, std::uint16_t port);
    ~TAdapterService();
    TAdapterService(const TAdapterService&) = delete;
    TAdapterService& operator=(const TAdapterService&) = delete;

    // Starts the service, serves until a stop signal, stops it. Returns the exit code: 0, or 1
    // when it cannot serve (no storage plug-in loads, or its port cannot be listened on, also
    // after a plug-in switch), which is also said on stderr.
    int Run();

    // The reason the service cannot serve at all, or nothing.
    std::optional<std::string> ServiceStart();
    void ServiceStop();
    void ServicePause();
    void ServiceContinue();

private:
    void WakeMainThread();

    const std::string home_;
    const std::uint16_t port_;
    std::unique_ptr<CServerThd> server_;
    bool paused_ = false;
    int wakeFd_ = -1;
};

}  // namespace vqz::adapter
