// A crash while an event is appended leaves the session file cut or torn inside that append's
// one write. Whichever byte the write got to, the plug-in repairs the file before it reads it
// or appends to it: the file then holds exactly the events acknowledged before the crash, and
// the new one only where it had been written whole.
#include "PluginFixture.h"

#include <string_view>

namespace vqz::storage::test {
namespace {

using vqz::test::ReadFile;
using vqz::test::WriteFile;

constexpr std::string_view kTail = "</Session></LogFile>";

std::string SessionText(const PluginApi& api, int h, int session) {
    OutBuffer out(plugin::kSessionBufferSize);
    const char* status = api.getSessionsInfo(h, out.data(), session);
    return status && *status == '\0' ? out.Text() : "failed";
}

TEST_F(PluginTest, AnAppendCutAtAnyByteIsRepairedToTheAcknowledgedEvents) {
    const int h = Open();
    const int s = InsertSession(h, 1, "p2", "13.12.2026 14:05:00");
    for (int i = 0; i < 3; ++i) ASSERT_EQ(1, api.insertEvent(h, s, 1, i, "before", "13.12.2026 14:05:00"));
    const std::string file = File("Session_" + std::to_string(s) + ".xml");
    const std::string before = ReadFile(file);
    ASSERT_EQ(1, api.insertEvent(h, s, 2, 7, "the last <append> & its text", "13.12.2026 14:05:01"));
    const std::string after = ReadFile(file);

    // The last append wrote `written` where the closing tags stood.
    const std::size_t at = before.size() - kTail.size();
    ASSERT_EQ(before.substr(0, at), after.substr(0, at));
    const std::string written = after.substr(at);
    const std::size_t eventEnd = written.size() - kTail.size();

    struct Crash {
        const char* what;
        std::string (*leaves)(const std::string& before, std::size_t at, const std::string& written, std::size_t k);
    };
    const Crash crashes[] = {
        // The file ends where the write stopped.
        {"cut", [](const std::string& b, std::size_t at, const std::string& w, std::size_t k) {
             return b.substr(0, at) + w.substr(0, k);
         }},
        // The write stopped inside the old closing tags, which keep the rest of their bytes.
        {"torn in place", [](const std::string& b, std::size_t at, const std::string& w, std::size_t k) {
             return b.substr(0, at) + w.substr(0, k) + (k < kTail.size() ? b.substr(at + k) : "");
         }},
    };
    for (const Crash& crash : crashes)
        for (std::size_t k = 0; k <= written.size(); ++k) {
            const std::string expected = k >= eventEnd ? after : before;
            const std::string events = k >= eventEnd ? "4" : "3";
            WriteFile(file, crash.leaves(before, at, written, k));
            if (k % 2 == 0) {
                // Read first: the text and the file are the repaired session.
                ASSERT_EQ(expected, SessionText(api, h, s)) << crash.what << " at byte " << k;
                ASSERT_EQ(expected, ReadFile(file)) << crash.what << " at byte " << k;
            }
            // An append goes after the last complete event, numbered after it.
            ASSERT_EQ(1, api.insertEvent(h, s, 3, 3, "next", "")) << crash.what << " at byte " << k;
            const std::string appended = ReadFile(file);
            const std::string next = std::to_string(std::stoi(events) + 1);
            ASSERT_EQ(expected.substr(0, expected.size() - kTail.size()),
                      appended.substr(0, expected.size() - kTail.size()))
                << crash.what << " at byte " << k;
            ASSERT_EQ("<Event_" + next + "><EvnID>" + next + "</EvnID>",
                      appended.substr(expected.size() - kTail.size(), 23 + 2 * next.size()))
                << crash.what << " at byte " << k;
            ASSERT_EQ(appended, SessionText(api, h, s)) << crash.what << " at byte " << k;
        }
}

// Damage before the last event is no torn tail: the file is refused as before, and left as it is.
TEST_F(PluginTest, DamageBeforeTheLastEventIsNotCutAway) {
    const int h = Open();
    const int s = InsertSession(h, 1);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(1, api.insertEvent(h, s, 1, i, "kept", ""));
    const std::string file = File("Session_" + std::to_string(s) + ".xml");
    std::string damaged = ReadFile(file);
    damaged.replace(damaged.find("<Event_2>") + 3, 5, "\x01\x02\x03\x04\x05");  // inside Event_2's name
    damaged.resize(damaged.size() - 7);                                         // and a cut end
    WriteFile(file, damaged);
    EXPECT_EQ(0, api.insertEvent(h, s, 1, 9, "x", ""));
    EXPECT_EQ("failed", SessionText(api, h, s));
    EXPECT_EQ(damaged, ReadFile(file));
}

}  // namespace
}  // namespace vqz::storage::test
