// A process killed at any moment while it appends events leaves every session file whole: each
// file is well-formed and holds every event whose append had returned.
#include "StorageFixture.h"

#include "storage_xml/XmlText.h"

#include <chrono>
#include <csignal>
#include <map>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vqz::storage::test {
namespace {

constexpr int kSessions = 3;
constexpr int kWriters = 6;

// The child: writers append events to the sessions without end and report each event whose
// append returned 1 as a line "<session> <info>" on the pipe.
[[noreturn]] void AppendUntilKilled(int round, int reportFd) {
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([=] {
            CXMLBase base;
            if (base.Init() != 1) _exit(2);
            for (int i = 0;; ++i) {
                const int session = 1 + (w + i) % kSessions;
                const std::string info = "r" + std::to_string(round) + "w" + std::to_string(w) + "i" +
                                         std::to_string(i) + (i % 3 ? "" : std::string(i * 37 % 5000, '.'));
                try {
                    if (base.InsertEvent(session, w, i, info.c_str(), "13.12.2026 14:05:01") != 1) _exit(3);
                } catch (...) {
                    _exit(4);
                }
                const std::string line = std::to_string(session) + " " + info + "\n";
                if (::write(reportFd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(5);
            }
        });
    for (auto& t : writers) t.join();
    _exit(0);
}

std::string ReadAll(int fd) {
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    return out;
}

TEST_F(StorageTest, AKilledWriterLeavesWholeFilesWithEveryAcknowledgedEvent) {
    {
        const auto base = NewBase();
        for (int s = 1; s <= kSessions; ++s) ASSERT_EQ(s, base->InsertSession(s, "", "", "", "", "", ""));
    }
    std::map<int, std::vector<std::string>> acknowledged;
    std::mt19937 random(20261213);
    constexpr int kRounds = 12;
    for (int round = 0; round < kRounds; ++round) {
        int pipeFds[2];
        ASSERT_EQ(0, ::pipe(pipeFds));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            AppendUntilKilled(round, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(2, 150)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(child, ::waitpid(child, &status, 0));
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        std::istringstream reports(ReadAll(pipeFds[0]));
        ::close(pipeFds[0]);
        for (std::string line; std::getline(reports, line);) {
            const std::size_t space = line.find(' ');
            acknowledged[std::stoi(line.substr(0, space))].push_back(line.substr(space + 1));
        }

        for (int s = 1; s <= kSessions; ++s) {
            const std::string file = SessionFile(s);
            pugi::xml_document doc;
            ASSERT_NO_THROW(ParseXml(doc, ReadFile(file), file)) << "round " << round;
            const pugi::xml_node session = doc.child("LogFile").child("Session");
            std::set<std::string> infos;
            int expectedNumber = 1;
            for (pugi::xml_node event = session.child("ID").next_sibling(); event; event = event.next_sibling()) {
                if (std::string(event.name()).rfind("Event_", 0) != 0) continue;
                EXPECT_EQ("Event_" + std::to_string(expectedNumber), event.name()) << file;
                EXPECT_EQ(std::to_string(expectedNumber++), event.child_value("EvnID")) << file;
                infos.insert(event.child_value("Info"));
            }
            for (const std::string& info : acknowledged[s])
                ASSERT_TRUE(infos.count(info)) << file << " lost the acknowledged event " << info.substr(0, 20);
        }
    }
    std::size_t total = 0;
    for (const auto& [session, infos] : acknowledged) total += infos.size();
    EXPECT_GT(total, 0u) << "no append returned before a kill: the test showed nothing";
    // The files go on taking events in a new process.
    EXPECT_EQ(1, NewBase()->InsertEvent(1, 0, 0, "after", ""));
}

}  // namespace
}  // namespace vqz::storage::test
