// A process killed at any moment while it appends events loses nothing it acknowledged: once
// the storage has opened a file again (repairing a tail the kill tore), each file is
// well-formed and holds every event whose append had returned, and no event half.
#include "StorageFixture.h"

#include "storage_xml/DeferredClose.h"
#include "storage_xml/SessionTail.h"
#include "storage_xml/XmlText.h"

#include <chrono>
#include <csignal>
#include <map>
#include <random>
#include <sstream>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vqz::storage::test {
namespace {

constexpr int kSessions = 3;
// Session 1 is a long call's journal before the kills start.
constexpr int kLongSession = 1200;
constexpr int kWriters = 6;

// The child: writers append events to the sessions without end and report each event whose
// append returned 1 as a line "<session> <key> <dots>" on the pipe: the event's Info is the key
// followed by that many dots, some of them long enough to need many pages. The lines stay far
// below the size up to which a pipe takes a write whole, so the writers' lines never mix and a
// kill never leaves half a line.
[[noreturn]] void AppendUntilKilled(int round, int reportFd) {
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([=] {
            // Any failure ends the child with a status of its own, which the parent tells from
            // its kill.
            try {
                CXMLBase base;
                if (base.Init() != 1) _exit(2);
                for (int i = 0;; ++i) {
                    const int session = 1 + (w + i) % kSessions;
                    const std::string key =
                        "r" + std::to_string(round) + "w" + std::to_string(w) + "i" + std::to_string(i);
                    const int dots = i % 3 ? 0 : i * 7919 % 60000;
                    const std::string info = key + std::string(dots, '.');
                    try {
                        if (base.InsertEvent(session, w, i, info.c_str(), "13.12.2026 14:05:01") != 1) _exit(3);
                    } catch (const LockWaitExpired&) {
                        continue;  // not acknowledged, so not reported: the other writers held the lock long
                    }
                    const std::string line = std::to_string(session) + " " + key + " " + std::to_string(dots) + "\n";
                    if (::write(reportFd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(5);
                }
            } catch (...) {
                _exit(4);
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
        for (int e = 0; e < kLongSession; ++e) ASSERT_EQ(1, base->InsertEvent(1, 1, e, "early", ""));
    }
    std::map<int, std::vector<std::string>> acknowledged;
    std::mt19937 random(20261213);
    int tornTails = 0;  // files a kill left torn, repaired when read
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
        // Every other round the kill waits for the first acknowledged event, so that it comes
        // while events flow however slow the disk is; the others may kill the first append.
        std::string reported;
        if (round % 2 == 1) {
            pollfd ready{pipeFds[0], POLLIN, 0};
            char c;
            while (::poll(&ready, 1, 30000) == 1 && ::read(pipeFds[0], &c, 1) == 1 && (reported += c, c != '\n')) {
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(2, 150)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(child, ::waitpid(child, &status, 0));
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        std::istringstream reports(reported + ReadAll(pipeFds[0]));
        ::close(pipeFds[0]);
        for (int session = 0, dots = 0; reports >> session;) {
            std::string key;
            reports >> key >> dots;
            acknowledged[session].push_back(key + std::string(dots, '.'));
        }

        const auto reader = NewBase();
        for (int s = 1; s <= kSessions; ++s) {
            const std::string file = SessionFile(s);
            tornTails += !ReadFile(file).ends_with("</Session></LogFile>");
            std::string text;
            ASSERT_NO_THROW(text = reader->GetSessionInfo(s).value_or("")) << "round " << round;
            EXPECT_EQ(text, ReadFile(file)) << "the file on disk was not repaired, round " << round;
            pugi::xml_document doc;
            ASSERT_NO_THROW(ParseXml(doc, text, file)) << "round " << round;
            const pugi::xml_node session = doc.child("LogFile").child("Session");
            std::set<std::string> infos;
            int expectedNumber = 1;
            for (pugi::xml_node event = session.child("ID").next_sibling(); event; event = event.next_sibling()) {
                if (std::string(event.name()).rfind("Event_", 0) != 0) continue;
                EXPECT_EQ("Event_" + std::to_string(expectedNumber), event.name()) << file;
                EXPECT_EQ(std::to_string(expectedNumber++), event.child_value("EvnID")) << file;
                EXPECT_EQ(6, std::distance(event.begin(), event.end())) << file << " holds half an event";
                infos.insert(event.child_value("Info"));
            }
            for (const std::string& info : acknowledged[s])
                ASSERT_TRUE(infos.count(info)) << file << " lost the acknowledged event " << info.substr(0, info.find('.'));
        }
    }
    std::size_t total = 0;
    for (const auto& [session, infos] : acknowledged) total += infos.size();
    EXPECT_GT(total, 0u) << "no append returned before a kill: the test showed nothing";
    RecordProperty("acknowledged_events", static_cast<int>(total));
    RecordProperty("torn_tails_repaired", tornTails);
    // The files go on taking events in a new process.
    EXPECT_EQ(1, NewBase()->InsertEvent(1, 0, 0, "after", ""));
}

// A process forked while the plug-in's closer thread waits for work goes on appending: the child
// starts a closer of its own and its appends never wait for the parent's.
TEST_F(StorageTest, AForkedChildGoesOnAppending) {
    const auto base = NewBase();
    const int session = base->InsertSession(1, "", "", "", "", "", "");
    for (int i = 0; i < 3; ++i) ASSERT_EQ(1, base->InsertEvent(session, 0, i, "parent", ""));
    WaitForDeferredCloses();
    for (int round = 0; round < 3; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int ok = 0;
            for (int i = 0; i < 20; ++i) ok += base->InsertEvent(session, 1, i, "child", "");
            WaitForDeferredCloses();
            _exit(ok == 20 ? 0 : 1);
        }
        int status = 0;
        pid_t done = 0;
        for (int waited = 0; waited < 600 && (done = ::waitpid(child, &status, WNOHANG)) == 0; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (done == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            FAIL() << "the forked child hangs in round " << round;
        }
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        // The parent's closer still works too.
        ASSERT_EQ(1, base->InsertEvent(session, 0, round, "parent", ""));
        WaitForDeferredCloses();
    }
}

}  // namespace
}  // namespace vqz::storage::test
