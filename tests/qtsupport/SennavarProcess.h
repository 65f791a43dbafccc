#pragma once
// The built adapter service with the built XML storage plug-in, listening on a port the system
// gave out as free, with a home, registry and data folder of its own in a temporary folder.
// Should another process take that port before the service binds it, the service is started
// again on another one; and it counts as listening only on a socket of its own.
#include <QProcess>
#include <string>

#include "tests/platform/TempDir.h"

namespace vqz::test {

class SennavarProcess {
public:
    SennavarProcess();
    ~SennavarProcess();

    int Port() const { return port_; }
    const std::string& Home() const { return home_; }
    // True when the service listens on its port within the time allowed (again, after a
    // reload).
    bool WaitListening() const;
    std::string LogText() const;
    // True when the log holds the text within the time allowed.
    bool WaitForLog(const std::string& text) const;

private:
    bool Listening() const;

    TempDir root_;
    std::string home_;
    int port_ = 0;
    QProcess process_;
};

}  // namespace vqz::test
