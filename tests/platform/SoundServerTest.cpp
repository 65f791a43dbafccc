// Telling a sound server that does not run from a system without a device: the sockets a client
// of the server would use, as the environment names them.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/SoundServer.h"
#include "tests/platform/TempDir.h"

namespace vqz {
namespace {

// A socket that listens at path until the object goes: connecting to it succeeds.
class Listening {
public:
    explicit Listening(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        EXPECT_EQ(0, ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address))) << std::strerror(errno);
        EXPECT_EQ(0, ::listen(fd_, 4)) << std::strerror(errno);
    }
    ~Listening() { ::close(fd_); }

private:
    int fd_;
};

TEST(SoundServer, AServerThatAnswersAtTheNamedSocketOrAtTheUsersOwnIsThere) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.file("run/pulse"));
    const test::ScopedEnv home("HOME", dir.path());
    const test::ScopedEnv config("XDG_CONFIG_HOME", dir.file("config"));
    const test::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.file("run"));
    const test::ScopedEnv noRuntimePath("PULSE_RUNTIME_PATH", "");
    const std::string named = dir.file("named"), own = dir.file("run/pulse/native");
    const struct {
        std::string server;  // PULSE_SERVER
        bool listenNamed, listenOwn;
        std::string problem;  // empty: the server is taken to be there
    } cases[] = {
        {"unix:" + named, true, false, ""},
        {named, true, false, ""},
        {"{someone-else}unix:" + named, true, false, ""},
        {"unix:" + named, false, true, named + ": " + std::strerror(ENOENT)},
        // A network server cannot be told apart without the sound system: no claim is made.
        {"tcp:localhost:4713", false, false, ""},
        {"unix:" + named + " tcp:localhost", false, false, ""},
        // Nothing named: the user's runtime folder is where a server is looked for first.
        {"", false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        const test::ScopedEnv server("PULSE_SERVER", c.server);
        std::optional<Listening> a, b;
        if (c.listenNamed) a.emplace(named);
        if (c.listenOwn) b.emplace(own);
        EXPECT_EQ(SoundServerProblem(), c.problem);
        a.reset(), b.reset();
        std::filesystem::remove(named);
        std::filesystem::remove(own);
    }
    // None anywhere: every place looked at is named with its reason, the user's own first.
    const test::ScopedEnv server("PULSE_SERVER", "");
    const std::string problem = SoundServerProblem();
    if (!problem.empty()) {  // a system-wide server may answer on this machine
        EXPECT_EQ(problem.rfind(own + ": " + std::strerror(ENOENT) + "; ", 0), 0u) << problem;
        if (std::filesystem::exists("/etc/machine-id")) {  // the per-machine link in the home folder
            EXPECT_NE(problem.find(dir.file("config/pulse/")), std::string::npos) << problem;
        }
    }
}

}  // namespace
}  // namespace vqz
