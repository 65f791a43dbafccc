// Appends to a session file this process wrote last go by its remembered append point; the
// files must come out exactly as a full load-and-rewrite gives them, and any change made to a
// file behind the plug-in's back must send the append back to the full path.
#include "StorageFixture.h"

#include "platform/AtomicFile.h"
#include "storage_xml/AppendPoints.h"
#include "storage_xml/DeferredClose.h"
#include "tests/platform/TestThread.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace vqz::storage::test {
namespace {

struct EventCall {
    int type, code;
    std::string info, dateTime;
};

// Texts the writer escapes, drops or keeps byte for byte.
const std::vector<EventCall> kTrickyEvents = {
    {0, 0, "", ""},
    {1, -7, " ", "13.12.2026 14:05:01"},
    {2, 2147483647, "a<b&c>d \"q\" 'a' ]]>", "\t"},
    {3, -2147483647 - 1, "\xCF\xF0\xE8\xE2\xE5\xF2 \x80\xFF", "x\x01y\x1Fz\r\n"},
    {4, 5, std::string(3000, 'L'), "&amp;"},
    {5, 6, "DTMF 1", ""},
};

// Puts the bytes under the name as a new file (a new inode, as an editor's save gives).
void ReplaceFile(const std::string& path, const std::string& bytes) {
    WriteFile(path + ".new", bytes);
    ASSERT_EQ(0, std::rename((path + ".new").c_str(), path.c_str()));
}

TEST_F(StorageTest, AppendsGiveTheBytesOfAFullRewrite) {
    const auto base = NewBase();
    const int quick = base->InsertSession(1, "79161234567", "3", "incoming", "", " ", "13.12.2026 14:05:00");
    const int full = base->InsertSession(1, "79161234567", "3", "incoming", "", " ", "13.12.2026 14:05:00");
    for (int round = 0; round < 3; ++round)
        for (const EventCall& e : kTrickyEvents) {
            // The quick session's next append may go by its append point: it holds the file as
            // it is now.
            const auto point = KnownAppendPoints().Find(SessionFile(quick));
            ASSERT_TRUE(point.has_value());
            EXPECT_EQ(IdentityOf(SessionFile(quick)), point->identity);
            // The other session's file is put back under a new inode, so its append loads it.
            ReplaceFile(SessionFile(full), ReadFile(SessionFile(full)));
            ASSERT_EQ(1, base->InsertEvent(quick, e.type, e.code, e.info.c_str(), e.dateTime.c_str()));
            ASSERT_EQ(1, base->InsertEvent(full, e.type, e.code, e.info.c_str(), e.dateTime.c_str()));
            std::string quickBytes = ReadFile(SessionFile(quick));
            const std::string id = "<ID>" + std::to_string(quick) + "</ID>";
            const std::string sessId = "<SessID>" + std::to_string(quick) + "</SessID>";
            for (std::size_t at; (at = quickBytes.find(id)) != std::string::npos;)
                quickBytes.replace(at, id.size(), "<ID>" + std::to_string(full) + "</ID>");
            for (std::size_t at; (at = quickBytes.find(sessId)) != std::string::npos;)
                quickBytes.replace(at, sessId.size(), "<SessID>" + std::to_string(full) + "</SessID>");
            ASSERT_EQ(ReadFile(SessionFile(full)), quickBytes) << "event " << e.type << " round " << round;
        }
}

TEST_F(StorageTest, AFileChangedBehindThePlugInIsLoadedAgain) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"Windows-1251\"?><LogFile><Session><ID>5</ID>";
    const std::string fields = "<Type>0</Type><Param1/><Param2/><Param3/><Param4/><Param5/><DateTime/>";
    const std::string ev1 =
        "<Event_1><EvnID>1</EvnID><SessID>5</SessID><EvnType>0</EvnType><Code>0</Code><Info/><DateTime/></Event_1>";
    struct Case {
        std::string name;
        std::string edited;    // the file as changed by hand; empty: the file is removed
        bool inPlace;          // written over the same inode (else put under a new one)
    };
    const Case cases[] = {
        {"an event added by hand", head + fields + ev1 + "<Event_40><EvnID>40</EvnID></Event_40></Session></LogFile>", false},
        {"the ID changed in place, same size", head.substr(0, head.size() - 6) + "9</ID>" + fields + ev1 +
                                                   "</Session></LogFile>", true},
        {"indented", "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\n<LogFile>\n  <Session>\n    <ID>5</ID>\n  </Session>\n</LogFile>\n",
         false},
        {"a second session after the first", head + fields + ev1 + "</Session><Session><ID>6</ID></Session></LogFile>", false},
        {"a comment after the closing tags", head + fields + ev1 + "</Session></LogFile><!-- x -->", true},
        {"removed", "", false},
    };
    const auto base = NewBase();
    int next = 100;
    for (const Case& c : cases) {
        const int n = next++;
        WriteFile(SessionFile(n), head + fields + "</Session></LogFile>");
        ASSERT_EQ(1, base->InsertEvent(n, 0, 0, "", ""));  // loads the file; the next append may be quick
        ASSERT_TRUE(KnownAppendPoints().Find(SessionFile(n)).has_value()) << c.name;
        // The clock that stamps files may tick coarsely: let it move on before the edit.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        if (c.edited.empty()) std::remove(SessionFile(n).c_str());
        else if (c.inPlace) WriteFile(SessionFile(n), c.edited);
        else ReplaceFile(SessionFile(n), c.edited);

        // A session file the plug-in never wrote, with the same content, shows what the
        // full path gives.
        const int reference = next++;
        if (!c.edited.empty()) WriteFile(SessionFile(reference), c.edited);
        EXPECT_EQ(base->InsertEvent(reference, 1, 2, "x", "y"), base->InsertEvent(n, 1, 2, "x", "y")) << c.name;
        if (c.edited.empty()) EXPECT_FALSE(FileExists(SessionFile(n))) << c.name;
        else EXPECT_EQ(ReadFile(SessionFile(reference)), ReadFile(SessionFile(n))) << c.name;
    }
}

std::size_t OpenDescriptors() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// The replaced versions of a file are closed behind the appends' backs: every one of them, also
// when appends come faster than they are closed, and from several instances at once.
TEST_F(StorageTest, ReplacedVersionsAreAllClosed) {
    std::vector<std::unique_ptr<CXMLBase>> bases;
    for (int i = 0; i < 4; ++i) bases.push_back(NewBase());
    std::vector<int> sessions;
    for (auto& base : bases) sessions.push_back(base->InsertSession(1, "", "", "", "", "", ""));
    WaitForDeferredCloses();
    const std::size_t before = OpenDescriptors();
    std::vector<vqz::test::TestThread> threads;
    for (std::size_t i = 0; i < bases.size(); ++i)
        threads.emplace_back([&, i] {
            for (int e = 0; e < 60; ++e) EXPECT_EQ(1, bases[i]->InsertEvent(sessions[i], 1, e, "x", ""));
        });
    for (auto& t : threads) t.join();
    WaitForDeferredCloses();
    EXPECT_EQ(before, OpenDescriptors());
    for (int session : sessions)
        EXPECT_NE(std::string::npos, ReadFile(SessionFile(session)).find("<Event_60><EvnID>60</EvnID>"));
}

}  // namespace
}  // namespace vqz::storage::test
