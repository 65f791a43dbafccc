#pragma once
// The built adapter service with the built XML storage plug-in, running on a free port with a
// home, registry and data folder of its own in a temporary folder.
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
    // True when the service accepts connections again within the time allowed.
    bool WaitListening() const;
    std::string LogText() const;
    // True when the log holds the text within the time allowed.
    bool WaitForLog(const std::string& text) const;

private:
    TempDir root_;
    std::string home_;
    int port_;
    QProcess process_;
};

}  // namespace vqz::test
