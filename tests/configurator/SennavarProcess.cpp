/*
 * Starts the built sennavar service as a child process for a test and stops it when the object is
 * destroyed. The constructor prepares a home and a data folder under a temporary root, copies the
 * Ombrith plug-in into the home, and points the registry, data and config locations at the root
 * through the environment. It then starts the program on a port found free beforehand. Callers
 * poll WaitListening before connecting, and use WaitForLog or LogText to read the service's log in
 * the home.
 */
#include "SennavarProcess.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <filesystem>

namespace vqz::test {

namespace {

// Listening on port 0 lets the system pick an unused port; the port is released again when probe
// goes out of scope, so the service can bind it.
int FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

}  // namespace

// home_ is taken from root_, which the class declares first, so the temporary root already exists
// here.
SennavarProcess::SennavarProcess() : home_(root_.file("home")), port_(FreePort()) {
    namespace fs = std::filesystem;
    fs::create_directories(home_ + "/Plugins");
    fs::create_directories(root_.file("data"));  // the storage makes only its own folder in it
    fs::copy_file(std::string(VQZ_BIN_DIR) + "/Plugins/Ombrith.so", home_ + "/Plugins/Ombrith.so");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VQZ_REGISTRY_DIR", QString::fromStdString(root_.file("registry")));
    env.insert("XDG_DATA_HOME", QString::fromStdString(root_.file("data")));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(root_.file("config")));
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(VQZ_BIN_DIR "/sennavar"),
                   {QStringLiteral("--port"), QString::number(port_), QStringLiteral("--home"),
                    QString::fromStdString(home_)});
    // This only waits for the program to start, not to listen, which is why callers use
    // WaitListening.
    process_.waitForStarted();
}

SennavarProcess::~SennavarProcess() {
    process_.terminate();
    // The service gets ten seconds to stop after terminate; only then is it killed and waited for
    // again.
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished();
    }
}

bool SennavarProcess::WaitListening() const {
    // Polls for up to 20 seconds. Each attempt uses a fresh socket that waits up to 500 ms and
    // closes when it leaves scope, then pauses 50 ms.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port_));
        if (probe.waitForConnected(500)) return true;
        QThread::msleep(50);
    }
    return false;
}

std::string SennavarProcess::LogText() const { return ReadFile(home_ + "/Logs/VorazAru.log"); }

bool SennavarProcess::WaitForLog(const std::string& text) const {
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        // The whole log is reread on each pass, so text written at any time since the start
        // matches, including before this call.
        if (LogText().find(text) != std::string::npos) return true;
        QThread::msleep(20);
    }
    return false;
}

}  // namespace vqz::test
