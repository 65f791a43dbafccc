#include "SennavarProcess.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace vqz::test {

namespace {

// A port that was free a moment ago; another process may take it before the service binds it.
int FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Whether process pid holds a listening TCP socket on port: its descriptors are matched with
// the system's socket tables, so a listener of another process on that port does not count.
bool ListensOn(qint64 pid, int port) {
    namespace fs = std::filesystem;
    std::set<std::string> sockets;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::string target = fs::read_symlink(entry.path(), error).string();
        if (!error && target.rfind("socket:[", 0) == 0) sockets.insert(target.substr(8, target.size() - 9));
    }
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string row;
        std::getline(in, row);  // the heading
        while (std::getline(in, row)) {
            std::istringstream cols(row);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            cols >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            if (state == "0A" && sockets.count(inode) &&
                std::stoi(local.substr(local.rfind(':') + 1), nullptr, 16) == port)
                return true;
        }
    }
    return false;
}

}  // namespace

SennavarProcess::SennavarProcess() : home_(root_.file("home")) {
    namespace fs = std::filesystem;
    fs::create_directories(home_ + "/Plugins");
    fs::create_directories(root_.file("data"));  // the storage makes only its own folder in it
    fs::copy_file(std::string(VQZ_BIN_DIR) + "/Plugins/Ombrith.so", home_ + "/Plugins/Ombrith.so");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VQZ_REGISTRY_DIR", QString::fromStdString(root_.file("registry")));
    env.insert("XDG_DATA_HOME", QString::fromStdString(root_.file("data")));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(root_.file("config")));
    env.insert("HOME", QString::fromStdString(root_.path()));
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = FreePort();
        process_.start(QStringLiteral(VQZ_BIN_DIR "/sennavar"),
                       {QStringLiteral("--port"), QString::number(port_), QStringLiteral("--home"),
                        QString::fromStdString(home_)});
        process_.waitForStarted();
        // A service that cannot bind its port ends at once; then the port was taken meanwhile.
        const QDeadlineTimer deadline(20000);
        while (!Listening() && process_.state() == QProcess::Running && !deadline.hasExpired())
            process_.waitForFinished(20);
        if (process_.state() == QProcess::Running) return;
        fs::remove(home_ + "/Logs/VorazAru.log");
    }
}

SennavarProcess::~SennavarProcess() {
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished();
    }
}

bool SennavarProcess::Listening() const {
    return process_.state() == QProcess::Running && ListensOn(process_.processId(), port_);
}

bool SennavarProcess::WaitListening() const {
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (Listening()) return true;
        QThread::msleep(20);
    }
    return false;
}

std::string SennavarProcess::LogText() const { return ReadFile(home_ + "/Logs/VorazAru.log"); }

bool SennavarProcess::WaitForLog(const std::string& text) const {
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (LogText().find(text) != std::string::npos) return true;
        QThread::msleep(20);
    }
    return false;
}

}  // namespace vqz::test
