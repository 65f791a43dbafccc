// The program's sound input against a private sound server with a null device, so no sound
// card is needed: the server is started here, in a temporary folder, before the application
// object looks for devices. Skipped when the server program is not installed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "ide/core/CWaveIn.h"
#include "ide/sound/QtAudioCapture.h"
#include "tests/platform/TempDir.h"

extern char** environ;

namespace vqz::ide {
namespace {

constexpr const char* kServer = "/usr/bin/pulseaudio";

class SoundServer {
public:
    explicit SoundServer(const std::string& dir) : socket_(dir + "/native") {
        if (!std::filesystem::exists(kServer)) return;
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        setenv("HOME", dir.c_str(), 1);
        const std::string protocol = "module-native-protocol-unix socket=" + socket_ + " auth-anonymous=1";
        const char* argv[] = {kServer, "--daemonize=no", "--exit-idle-time=-1", "-n", "--disallow-exit",
                              "--load=module-null-source source_name=probe", ("--load=" + protocol).c_str(),
                              "--log-target=stderr", "--log-level=0", nullptr};
        std::string load = "--load=" + protocol;
        argv[6] = load.c_str();
        if (posix_spawn(&pid_, kServer, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = 0;
        for (int i = 0; i < 100 && pid_ && !std::filesystem::exists(socket_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (std::filesystem::exists(socket_)) setenv("PULSE_SERVER", ("unix:" + socket_).c_str(), 1);
    }
    ~SoundServer() {
        if (!pid_) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    bool Running() const { return pid_ && std::filesystem::exists(socket_); }

private:
    std::string socket_;
    pid_t pid_ = 0;
};

test::TempDir* folder;
SoundServer* server;

TEST(QtAudioCapture, RecordsFromTheServersInputIntoAWaveFile) {
    if (!server->Running()) GTEST_SKIP() << "no sound server";
    QtAudioCapture device;
    ASSERT_TRUE(device.HasDevice());
    CWaveIn waveIn(device);
    ASSERT_TRUE(waveIn.Start());
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(waveIn.Stop());
    // About a second of 16-bit mono sound at 8,000 samples per second, in whole samples.
    const size_t bytes = waveIn.BufferSize();
    EXPECT_GT(bytes, 8000u);
    EXPECT_LT(bytes, 32000u);
    EXPECT_EQ(bytes % 2, 0u);
    const std::string path = folder->file("probe.wav");
    ASSERT_TRUE(waveIn.SaveToWav(path));
    EXPECT_EQ(std::filesystem::file_size(path), 44 + bytes);
}

}  // namespace
}  // namespace vqz::ide

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    vqz::test::TempDir dir;
    vqz::ide::SoundServer server(dir.path());
    vqz::ide::folder = &dir;
    vqz::ide::server = &server;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
