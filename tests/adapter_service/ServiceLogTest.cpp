/*
 * Tests the service log. LogSafeText escapes control bytes and cuts long text, and WriteLog
 * appends CR LF-terminated, timestamped lines to Logs/VorazAru.log under the folder given to
 * SetLogHome. The tests check that concurrent writers never mix inside a line, and that a log
 * renamed or deleted while in use is made again under its name. SetLogHome({}) is called before
 * each temporary folder goes away.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "adapter_service/ServiceLog.h"
#include "tests/platform/TempDir.h"
#include "tests/platform/TestThread.h"

namespace vqz::adapter {
namespace {

// The loop stops after the last CR LF, so start equals text.size() only when the text ends in one;
// otherwise the expectation reports a half-written last line.
std::vector<std::string> LogLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t pos; (pos = text.find("\r\n", start)) != std::string::npos; start = pos + 2)
        lines.push_back(text.substr(start, pos - start));
    EXPECT_EQ(start, text.size()) << "the log ends in the middle of a line";
    return lines;
}

// CR, LF, 0x01 and DEL each become a four-character \xHH escape, so the forged date prefix stays
// inside the same line.
TEST(ServiceLog, ControlBytesCannotStartALineOfTheirOwn) {
    EXPECT_EQ(LogSafeText("a\r\n01.01.2026 00:00:00:  forged\x01\x7F"),
              "a\\x0D\\x0A01.01.2026 00:00:00:  forged\\x01\\x7F");
    // Windows-1251 letters and the backslashes of folder names pass unchanged.
    EXPECT_EQ(LogSafeText("\xCF\xF0\xE8\xE2\xE5\xF2 C:\\"), "\xCF\xF0\xE8\xE2\xE5\xF2 C:\\");
}

// The cut keeps the first kLogTextLimit bytes and appends a note with the full original length.
// Text exactly at the limit is left untouched.
TEST(ServiceLog, LongTextIsCutWithItsLengthNoted) {
    const std::string text(kLogTextLimit + 10, 'x');
    const std::string logged = LogSafeText(text);
    EXPECT_EQ(logged.substr(0, kLogTextLimit), text.substr(0, kLogTextLimit));
    EXPECT_EQ(logged.substr(kLogTextLimit), " ... (cut; " + std::to_string(text.size()) + " bytes in all)");
    EXPECT_EQ(LogSafeText(std::string(kLogTextLimit, 'y')), std::string(kLogTextLimit, 'y'));
    // Control bytes count as written: a line of them is cut no later.
    const std::string controls(kLogTextLimit, '\n');
    EXPECT_EQ(LogSafeText(controls), [] {
        std::string expected;
        // Each LF becomes the four bytes \x0A, so only kLogTextLimit / 4 of them fit before the
        // cut, while the note still gives the input's full length.
        for (std::size_t i = 0; i < kLogTextLimit / 4; ++i) expected += "\\x0A";
        return expected;
    }() + " ... (cut; " + std::to_string(kLogTextLimit) + " bytes in all)");
}

// Eight threads write 200 lines each, padded with 300 dots. The file must then hold exactly 1600
// lines, each matching the date, time and writer text.
TEST(ServiceLog, ConcurrentWritersLeaveCompleteLinesInAFolderItCreates) {
    test::TempDir home;
    SetLogHome(home.path());
    constexpr int kThreads = 8, kLines = 200;
    std::vector<vqz::test::TestThread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                WriteLog("writer " + std::to_string(t) + " line " + std::to_string(i) + std::string(300, '.'));
        });
    for (auto& th : threads) th.join();
    SetLogHome({});
    const auto lines = LogLines(test::ReadFile(home.file("Logs/VorazAru.log")));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
    const std::regex shape(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d:  writer (\d) line (\d+)\.{300})");
    // next[w] is the line number expected next from writer w, so a skipped, repeated or reordered
    // line fails the comparison.
    std::vector<int> next(kThreads, 0);
    for (const std::string& line : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
        // Each writer's lines appear whole and in its own order.
        EXPECT_EQ(std::stoi(m[2]), next[std::stoi(m[1])]++);
    }
}

// The log stays open between lines; a log moved away (as a rotation does) or removed is made
// anew under its name, and no line is cut on the way.
TEST(ServiceLog, AMovedOrRemovedLogIsMadeAgain) {
    // Runs once with the log renamed away and once with it deleted, each time in a fresh folder.
    for (const bool remove : {false, true}) {
        test::TempDir home;
        SetLogHome(home.path());
        const std::string log = home.file("Logs/VorazAru.log");
        WriteLog("before");
        if (remove) ASSERT_EQ(0, std::remove(log.c_str()));
        else ASSERT_EQ(0, std::rename(log.c_str(), home.file("Logs/old.log").c_str()));
        int written = 0;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Lines keep coming every 20 ms until the log reappears under its name; the loop gives up
        // after 20 s so the test cannot wait forever.
        while (!std::filesystem::exists(log) && std::chrono::steady_clock::now() < giveUp) {
            WriteLog("after " + std::to_string(written++));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        WriteLog("last");
        const auto lines = LogLines(test::ReadFile(log));
        ASSERT_FALSE(lines.empty()) << "the log was not made again";
        // The final seven characters must be ":  last", showing that the last line came after the
        // separator and was not cut.
        EXPECT_EQ(lines.back().substr(lines.back().size() - 7), ":  last");
        // "before" went away with the moved or removed file, so it must not appear in the new one;
        // a renamed file still starts with it.
        EXPECT_EQ(std::string::npos, test::ReadFile(log).find("before"));
        if (!remove) {
            const auto moved = LogLines(test::ReadFile(home.file("Logs/old.log")));
            ASSERT_FALSE(moved.empty());
            EXPECT_NE(std::string::npos, moved.front().find(":  before"));
        }
        SetLogHome({});
    }
}

}  // namespace
}  // namespace vqz::adapter
