// A plug-in switch that fails after the listener closed: the plug-in that served before serves
// again (or none, when it cannot be loaded either), and in every case the listener opens again
// on the same port. The failures are brought about between the switch's checks and its work,
// where the service's wake-up of its main thread gives the test its turn.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "adapter_service/CServerThd.h"
#include "adapter_service/ServiceLog.h"
#include "tests/adapter_service/LoopbackSockets.h"
#include "tests/platform/SyscallFaults.h"
#include "tests/platform/TempDir.h"

namespace vqz::adapter {
namespace {

namespace fs = std::filesystem;

// A protocol client; every read is bounded in time.
class Client {
public:
    explicit Client(std::uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        timeval wait{10, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        EXPECT_TRUE(test::ConnectToLoopback(fd_, port));
        EXPECT_EQ("Client connected...", ReadLine());
    }
    ~Client() { ::close(fd_); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    std::string Ask(const std::string& line) {
        const std::string data = line + "\r\n";
        EXPECT_EQ(static_cast<ssize_t>(data.size()), ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL));
        return ReadLine();
    }
    // The next line without CR LF; what came before the end when the peer closed.
    std::string ReadLine() {
        std::string line;
        char c;
        while (::recv(fd_, &c, 1, 0) == 1 && c != '\n') line += c;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }

private:
    int fd_;
};

struct LateFault {
    const char* what;
    // Done after the switch was checked and before it is carried out.
    std::function<void(const test::TempDir&)> bringAbout;
    bool writeOfTheSettingsFails;
    std::vector<std::string> logged;  // how the lines the switch logs after its first one begin
    std::string connectReply;         // "CONNECT_DB" afterwards
};

// The texts of the log's lines (without date and time) from the first one that is first.
std::vector<std::string> LogTextsFrom(const std::string& path, const std::string& first) {
    std::vector<std::string> texts;
    const std::string log = test::ReadFile(path);
    for (std::size_t at = 0, end; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2) {
        const std::size_t text = log.find(":  ", at) + 3;
        texts.push_back(log.substr(text, end - text));
        if (texts.size() == 1 && texts[0] != first) texts.clear();
    }
    return texts;
}

TEST(PluginSwitch, AFailureAfterTheListenerClosedBringsTheFormerPluginBackAndTheListenerOpensAgain) {
    const std::string p = "TCP_IP_Server: ";
    const std::vector<LateFault> faults = {
        {"the new file is removed",
         [](const test::TempDir& home) { fs::remove(home.file("Plugins/New.so")); },
         false,
         {p + "Failed to load library for New.so: ", p + "Changing Adapter Database undone: Old.so serves again.",
          p + "Server trying coming up."},
         "CONNECT_DB|1|"},
        {"the name cannot be written", [](const test::TempDir&) {}, true,
         {p + "Server failed coming up with exception: Unable to write to ",
          p + "Changing Adapter Database undone: Old.so serves again.", p + "Server trying coming up."},
         "CONNECT_DB|1|"},
        {"both files are removed",
         [](const test::TempDir& home) {
             fs::remove(home.file("Plugins/New.so"));
             fs::remove(home.file("Plugins/Old.so"));
         },
         false,
         {p + "Failed to load library for New.so: ", p + "Failed to load library for Old.so: ",
          p + "Server trying coming up."},
         "CONNECT_DB|0|"},
    };
    for (const LateFault& fault : faults) {
        SCOPED_TRACE(fault.what);
        test::TempDir home;
        fs::create_directory(home.file("Plugins"));
        fs::copy_file(RECORDER_PLUGIN, home.file("Plugins/Old.so"));
        fs::copy_file(RECORDER_PLUGIN, home.file("Plugins/New.so"));
        const std::string settings = "[Adapter]\r\nName DB=Old\r\n[DB]\r\nOld=Old.so\r\nRecorder 1.0=New.so\r\n";
        test::WriteFile(home.file("Adapter.ini"), settings);
        SetLogHome(home.path());
        std::promise<void> asked;
        CServerThd server(home.path(), [&] { asked.set_value(); });
        ASSERT_EQ(std::nullopt, server.StartServer(0));
        const std::uint16_t port = server.Port();
        {
            Client c(port);
            EXPECT_EQ("SET_ADAPTER|1|", c.Ask("SET_ADAPTER|Recorder 1.0|10.0.0.1|1|1|"));
            asked.get_future().wait();
            fault.bringAbout(home);
            test::SyscallPlan plan;
            plan.mark = fault.writeOfTheSettingsFails ? "Adapter.ini" : "no file has this name";
            plan.writeWritesNothing = true;
            const test::ScopedSyscallPlan inForce(plan);
            EXPECT_EQ(std::nullopt, server.RunPendingReload());
        }
        EXPECT_EQ(port, server.Port());
        Client after(port);
        EXPECT_EQ("CHECK_SRV|1|", after.Ask("CHECK_SRV|"));
        EXPECT_EQ("GET_ADAPTER|Old|10.0.0.1|1|", after.Ask("GET_ADAPTER|"));
        EXPECT_EQ(fault.connectReply, after.Ask("CONNECT_DB|h|u|p|d|1|"));
        const auto logged = LogTextsFrom(LogFilePath(), "TCP_IP_Server: Changing Adapter Database. New Applying : New.so");
        ASSERT_GT(logged.size(), fault.logged.size()) << ::testing::PrintToString(logged);
        for (std::size_t i = 0; i < fault.logged.size(); ++i)
            EXPECT_EQ(fault.logged[i], logged[i + 1].substr(0, fault.logged[i].size())) << logged[i + 1];
        server.StopServer();
    }
}

}  // namespace
}  // namespace vqz::adapter
