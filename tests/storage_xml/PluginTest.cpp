/*
 * Drives the plug-in only through the exported functions that the fixture binds, and checks handle
 * allocation, the session files in the data folder, the option round trip, refusals of text too
 * long for a buffer, and what reaches the host log. Each TEST_F gets a fresh temporary folder and
 * registry from PluginTest. Handles taken through Open() are disconnected by the fixture; handles
 * from a direct api.init are not, so a test that takes them releases them itself. Output buffers
 * start filled with the mark, so Untouched() shows that a call wrote nothing. TakeHostLog() drains
 * the captured lines, so a test calls it first to drop lines left by earlier tests.
 */
#include "HostLogCapture.h"
#include "PluginFixture.h"

#include "platform/AtomicFile.h"
#include "tests/platform/TestThread.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <thread>

namespace vqz::storage::test {
namespace {

using vqz::test::ReadFile;
using vqz::test::WriteFile;
namespace plugin = vqz::plugin;

// Set equality fails on an extra defined dynamic symbol as well as on a missing one.
TEST(PluginExports, ExactlyTheTwelveNamesAreExported) {
    const std::string command = "nm -D --defined-only '" + kPluginPath + "'";
    // pclose as the deleter closes the pipe on every exit, including an early ASSERT return.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::set<std::string> names;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe.get())) {
        char address[64], kind[8], name[512];
        // The field widths keep sscanf inside the arrays; a line with fewer than three fields is
        // skipped.
        if (std::sscanf(line, "%63s %7s %511s", address, kind, name) == 3) names.insert(name);
    }
    const std::set<std::string> expected = {
        "_Init",           "_Disconnect",      "_Insert_Session",    "_Insert_Event",
        "_Get_SessionsInfo", "_Delete_All_Sessions", "_Delete_Session", "_Get_All_Sessions",
        "_Get_Query_Sessions", "_GetOptions",   "_SetOptions",        "_GetDllInfo"};
    EXPECT_EQ(expected, names);
}

TEST_F(PluginTest, DllInfoWithoutAnyInstance) {
    OutBuffer out(plugin::kScanNameBufferSize);
    // The 16 bytes are the 14 characters, their NUL and one mark byte 'Z', so the plug-in wrote
    // nothing past the terminator.
    EXPECT_EQ(out.data(), api.getDllInfo(out.data()));
    EXPECT_EQ(0, std::memcmp(out.data(), "VAV Avevud 1.0\0Z", 16));
}

TEST_F(PluginTest, HandlesWithoutAnInstanceChangeNothing) {
    // The released number is freed again at once, so it names no instance; kept holds one session
    // that the loop must leave alone.
    const int released = Open();
    ASSERT_NE(0, released);
    const int kept = Open();
    ASSERT_EQ(1, InsertSession(kept, 1));
    EXPECT_EQ(1, api.disconnect(released));

    // 0, -1 and 10000 lie outside the handle range, 9999 is in range but never opened, and
    // released was freed; disconnect still answers 1 for each.
    for (const int h : {0, 10000, -1, released, 9999}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(0, api.insertSession(h, 1, "a", "b", "c", "d", "e", "f"));
        EXPECT_EQ(0, api.insertEvent(h, 1, 1, 1, "i", "d"));
        EXPECT_EQ(0, api.deleteSession(h, 1));
        EXPECT_EQ(0, api.deleteAllSessions(h));
        EXPECT_EQ(0, api.setOptions(h, "m", "c", "w", "t"));
        OutBuffer session(plugin::kSessionBufferSize), all(plugin::kListingBufferSize),
            query(plugin::kListingBufferSize), options(plugin::kOptionsBufferSize);
        EXPECT_STREQ("", api.getSessionsInfo(h, session.data(), 1));
        EXPECT_STREQ("", api.getAllSessions(h, all.data()));
        EXPECT_STREQ("", api.getQuerySessions(h, query.data(), "", "", "", "", "", "", "", "-1"));
        EXPECT_STREQ("", api.getOptions(h, options.data()));
        // The getters answer an empty status, yet none of the four buffers may be written.
        EXPECT_TRUE(session.Untouched() && all.Untouched() && query.Untouched() && options.Untouched());
        EXPECT_EQ(1, api.disconnect(h));
    }
    // Only the kept instance's session exists, and it is still there.
    EXPECT_EQ(std::set<std::string>{"Session_1.xml"}, [&] {
        // Only the kept instance's file may be in the data folder after the loop.
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename());
        return names;
    }());
    // The next number is 2, so none of the refused inserts took a session number.
    EXPECT_EQ(2, InsertSession(kept, 1));
}

// Trace: 1 and 2 open; freeing 1 lets the next Open reuse 1, and the one after gets 3;
// disconnecting 2 twice answers 1 both times, and 2 is then reused.
TEST_F(PluginTest, HandlesAreReusedLowestFirst) {
    EXPECT_EQ(1, Open());
    EXPECT_EQ(2, Open());
    EXPECT_EQ(1, api.disconnect(1));
    EXPECT_EQ(1, Open());
    EXPECT_EQ(3, Open());
    EXPECT_EQ(1, api.disconnect(2));
    EXPECT_EQ(1, api.disconnect(2));
    EXPECT_EQ(2, Open());
}

TEST_F(PluginTest, AtMost9999Instances) {
    std::set<int> handles;
    // Distinct values with size kMaxHandle, lowest 1 and highest kMaxHandle, mean every handle
    // 1..kMaxHandle is taken.
    for (int i = 0; i < plugin::kMaxHandle; ++i) handles.insert(Open());
    EXPECT_EQ(static_cast<size_t>(plugin::kMaxHandle), handles.size());
    EXPECT_EQ(1, *handles.begin());
    EXPECT_EQ(plugin::kMaxHandle, *handles.rbegin());

    // With every handle taken, init answers 0.
    EXPECT_EQ(0, api.init("", "", "", "", 0));
    // Numbers come from the shared data folder, not the handle: handle 5000 gets session 1 and
    // handle 9999 gets 2.
    EXPECT_EQ(1, InsertSession(5000, 1));
    EXPECT_EQ(2, InsertSession(9999, 1));
    EXPECT_EQ(1, api.insertEvent(1, 2, 1, 1, "still here", ""));
    OutBuffer out(plugin::kSessionBufferSize);
    // An event written through handle 1 is read back through handle 7, so all handles see the same
    // files.
    EXPECT_STREQ("", api.getSessionsInfo(7, out.data(), 2));
    EXPECT_NE(std::string::npos, out.Text().find("<Info>still here</Info>"));
}

TEST_F(PluginTest, ConcurrentInitsNeverShareAHandle) {
    constexpr int kThreads = 8, kEach = 50;
    std::vector<std::vector<int>> handles(kThreads);
    std::vector<vqz::test::TestThread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // These handles bypass Open(), so the test releases them itself below.
            for (int i = 0; i < kEach; ++i) handles[t].push_back(api.init("", "", "", "", 0));
        });
    for (auto& th : threads) th.join();
    std::set<int> all;
    for (const auto& list : handles) all.insert(list.begin(), list.end());
    EXPECT_EQ(static_cast<size_t>(kThreads * kEach), all.size());
    EXPECT_EQ(0u, all.count(0));
    // 400 distinct nonzero values whose highest is 400 can only be exactly 1..400.
    EXPECT_EQ(kThreads * kEach, *all.rbegin());

    threads.clear();
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int h : handles[t]) EXPECT_EQ(1, api.disconnect(h));
        });
    for (auto& th : threads) th.join();
    // Getting 1 again shows every concurrently taken handle was freed.
    EXPECT_EQ(1, Open());
}

TEST_F(PluginTest, JournalAndOptionsThroughTheExports) {
    const int h = Open();
    ASSERT_EQ(1, api.insertSession(h, 3, "a", "b", "c", "d", "e", "now"));
    ASSERT_EQ(1, api.insertEvent(h, 1, 2, 9, "info", "later"));
    // Session 2 has no file, so the event is refused with 0.
    EXPECT_EQ(0, api.insertEvent(h, 2, 2, 9, "info", "later"));

    OutBuffer info(plugin::kSessionBufferSize);
    EXPECT_STREQ("", api.getSessionsInfo(h, info.data(), 1));
    // The reply is the session file's text as it stands.
    EXPECT_EQ(ReadFile(File("Session_1.xml")), info.Text());

    OutBuffer missing(plugin::kSessionBufferSize);
    // A missing session answers a null pointer, not the failure status that a damaged file gives.
    EXPECT_EQ(nullptr, api.getSessionsInfo(h, missing.data(), 2));
    EXPECT_TRUE(missing.Untouched());

    OutBuffer options(plugin::kOptionsBufferSize);
    EXPECT_STREQ("", api.getOptions(h, options.data()));
    // Default options: four values, each followed by a bar.
    EXPECT_EQ("NoModem|COM1|C:\\|C:\\|", options.Text());
    EXPECT_EQ(1, api.setOptions(h, "USR", "COM3", "D:\\Wav", "D:\\Tmp"));
    EXPECT_STREQ("", api.getOptions(h, options.data()));
    EXPECT_EQ("USR|COM3|D:\\Wav|D:\\Tmp|", options.Text());

    EXPECT_EQ(1, api.deleteSession(h, 1));
    // A second delete of the same session answers 0.
    EXPECT_EQ(0, api.deleteSession(h, 1));
    // Deleted numbers are not handed out again.
    ASSERT_EQ(2, api.insertSession(h, 3, "", "", "", "", "", ""));
    EXPECT_EQ(1, api.deleteAllSessions(h));
    EXPECT_FALSE(FileExists(File("Session_2.xml")));
    // Delete-all removes the session files but keeps the options file.
    EXPECT_TRUE(FileExists(File("VQZCoreOpt.ini")));
}

TEST_F(PluginTest, FailuresBecomeFailureResults) {
    const int h = Open();
    // A truncated session file makes appending fail and reading answer kStatusFailed.
    WriteFile(File("Session_4.xml"), "<LogFile><Session><ID>4</ID>");
    EXPECT_EQ(0, api.insertEvent(h, 4, 1, 1, "x", "y"));
    OutBuffer info(plugin::kSessionBufferSize);
    EXPECT_STREQ(plugin::kStatusFailed, api.getSessionsInfo(h, info.data(), 4));
    EXPECT_TRUE(info.Untouched());

    std::filesystem::remove_all(folder);
    EXPECT_EQ(0, api.insertSession(h, 1, "", "", "", "", "", ""));
    EXPECT_EQ(0, api.setOptions(h, "m", "c", "w", "t"));
    // The number the failed insert took stays taken.
    MakeDirectories(folder);
    // The refused insert above took number 1.
    EXPECT_EQ(2, api.insertSession(h, 1, "", "", "", "", "", ""));
}

// Every request the plug-in turns down reaches the host's log: which function, and why (the
// file and the system's error text where there are any). Work that succeeds reports nothing.
TEST_F(PluginTest, EveryRefusalIsReportedToTheHostWithItsReason) {
    TakeHostLog();  // what earlier tests left
    const int h = Open();
    OutBuffer options(plugin::kOptionsBufferSize), session(plugin::kSessionBufferSize),
        all(plugin::kListingBufferSize);
    ASSERT_EQ(1, InsertSession(h, 1));
    ASSERT_EQ(1, api.insertEvent(h, 1, 1, 1, "i", "d"));
    ASSERT_STREQ("", api.getOptions(h, options.data()));
    // Successful calls report nothing.
    EXPECT_EQ(std::vector<std::string>{}, TakeHostLog());

    const std::string missing = File("Session_9.xml");
    WriteFile(File("Session_4.xml"), "<LogFile><Session><ID>4</ID>");
    // Its text is the value plus four bars: 10000 + 4 = 10004 bytes, over GET_OPTIONS's 10000.
    const std::string tooLong(plugin::kOptionsBufferSize, 'm');
    const std::string deniedFolder = tmp.file("ivr/plain");
    // A regular file used as a folder makes later paths under it fail with ENOTDIR.
    WriteFile(deniedFolder, "");
    struct Case {
        std::function<void()> call;
        std::vector<std::string> reported;  // each line starts so and names what follows
    };
    const std::vector<Case> cases = {
        {[&] { api.insertSession(0, 1, "", "", "", "", "", ""); },
         {"_Insert_Session refused: handle 0 names no storage instance"}},
        {[&] { api.getAllSessions(4711, all.data()); }, {"_Get_All_Sessions refused: handle 4711 names no storage instance"}},
        {[&] { api.insertEvent(h, 9, 1, 1, "", ""); }, {"_Insert_Event refused: there is no file " + missing}},
        {[&] { api.getSessionsInfo(h, session.data(), 9); }, {"_Get_SessionsInfo refused: there is no file " + missing}},
        {[&] { api.deleteSession(h, 9); }, {"_Delete_Session refused: there is no file " + missing}},
        {[&] {
             // A folder named like a session file makes the delete fail with EISDIR; it stays in
             // place for the listing and delete-all cases below.
             MakeDirectories(File("Session_10.xml"));
             api.deleteSession(h, 10);
         },
         {"_Delete_Session refused: cannot delete " + File("Session_10.xml") + ": " + std::strerror(EISDIR)}},
        {[&] { api.insertEvent(h, 4, 1, 1, "", ""); }, {"_Insert_Event refused: " + File("Session_4.xml")}},
        // The folder left in place by the case above is left out of the listing, and says so.
        {[&] { api.getQuerySessions(h, all.data(), "", "", "", "", "", "", "", "-1"); },
         {"_Get_Query_Sessions: " + File("Session_10.xml") + " is not a regular file: it is left out of the listing",
          "_Get_Query_Sessions refused: " + File("Session_4.xml")}},
        {[&] { EXPECT_EQ(0, api.setOptions(h, tooLong.c_str(), "", "", "")); },
         {"_SetOptions refused: the options' text of " + std::to_string(tooLong.size() + 4) +
          " bytes would not fit GET_OPTIONS's buffer of 10000 bytes"}},
        // Options too long all the same (the file written by hand) are refused when read.
        {[&] {
             // Written directly, so the over-long value bypasses the setOptions check.
             WriteFile(File("VQZCoreOpt.ini"), "[VQZ.Core Configuration]\r\nModem=" + tooLong +
                                                   "\r\nCOMPort=\r\nWaveDir=\r\nTempDir=\r\n");
             api.getOptions(h, options.data());
         },
         {"_GetOptions refused: its text of " + std::to_string(tooLong.size() + 4) +
          " bytes does not fit the caller's buffer of 10000 bytes"}},
        // Delete-all goes on past what it cannot delete, and says so.
        {[&] { EXPECT_EQ(1, api.deleteAllSessions(h)); },
         {"_Delete_All_Sessions: 1 file(s) kept, the first because cannot delete " + File("Session_10.xml") + ": " +
          std::strerror(EISDIR)}},
        {[&] { std::filesystem::remove_all(folder); }, {}},
        {[&] { api.insertSession(h, 1, "", "", "", "", "", ""); },
         {"_Insert_Session refused: cannot create a temporary file for " + File("Session_2.xml") + ": " +
          std::strerror(ENOENT)}},
        {[&] { api.setOptions(h, "m", "c", "w", "t"); }, {"_SetOptions refused: Unable to write to " + File("VQZCoreOpt.ini") + ": cannot create a temporary file for " +
          File("VQZCoreOpt.ini") + ": " + std::strerror(ENOENT)}},
        // A data folder that cannot be made does not fail the connection; it is reported.
        {[&] {
             // AppPath now names a regular file, yet init still answers a handle.
             Registry(Hive::CurrentUser).WriteString("Software\\VQZ Calvarel", "AppPath", deniedFolder);
             EXPECT_NE(0, Open());
         },
         {"_Init: cannot create the data folder " + deniedFolder + "/XMLBase: " + std::strerror(ENOTDIR)}},
        {[&] {
             // The registry folder lies under the regular file, so the hive cannot be written;
             // ScopedEnv restores the old value when the case ends.
             const vqz::test::ScopedEnv blocked("VQZ_REGISTRY_DIR", deniedFolder + "/registry");
             EXPECT_EQ(0, api.init("", "", "", "", 0));
         },
         // The hive file and the system's reason are named.
         {"_Init refused: cannot open the registry key Software\\VQZ Calvarel: Unable to write to " + deniedFolder +
          "/registry/current_user.ini: cannot create a temporary file for " + deniedFolder +
          "/registry/current_user.ini: " + std::strerror(ENOTDIR)}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        cases[i].call();
        // Drained right after each call so that each case sees only its own lines.
        const std::vector<std::string> reported = TakeHostLog();
        // The count of lines must match exactly; each line is then compared only by its expected
        // prefix.
        ASSERT_EQ(cases[i].reported.size(), reported.size()) << ::testing::PrintToString(reported);
        for (std::size_t line = 0; line < reported.size(); ++line)
            EXPECT_EQ(cases[i].reported[line], reported[line].substr(0, cases[i].reported[line].size()))
                << reported[line];
    }
}

TEST_F(PluginTest, ATextThatDoesNotFitIsNotWrittenAtAll) {
    const int h = Open();
    // Trace with 10000: fits is 9995 characters, plus four bars and the NUL gives exactly 10000;
    // tooLong is 9996 characters and needs 10001.
    const size_t limit = plugin::kOptionsBufferSize;
    // The option text is the four values each followed by a bar, then the NUL.
    const std::string fits(limit - 1 - 4, 'm');
    const std::string tooLong(limit - 4, 'm');

    ASSERT_EQ(1, api.setOptions(h, fits.c_str(), "", "", ""));
    OutBuffer options(limit);
    EXPECT_STREQ("", api.getOptions(h, options.data()));
    EXPECT_EQ(fits + "||||", options.Text());

    // Options that could not be read back are not stored; those stored before stay.
    EXPECT_EQ(0, api.setOptions(h, tooLong.c_str(), "", "", ""));
    EXPECT_STREQ("", api.getOptions(h, options.data()));
    EXPECT_EQ(fits + "||||", options.Text());
    // A file that holds them all the same (written by hand) gives no text rather than a cut one.
    WriteFile(File("VQZCoreOpt.ini"), "[VQZ.Core Configuration]\r\nModem=" + tooLong + "\r\n");
    OutBuffer refused(limit);
    // The hand-written file is refused whole with kStatusTooLong rather than cut down.
    EXPECT_STREQ(plugin::kStatusTooLong, api.getOptions(h, refused.data()));
    EXPECT_TRUE(refused.Untouched());

    // A Param1 as long as the whole session buffer makes the file's text overflow it.
    const std::string big(plugin::kSessionBufferSize, 'p');
    ASSERT_EQ(1, api.insertSession(h, 1, big.c_str(), "", "", "", "", ""));
    OutBuffer session(plugin::kSessionBufferSize);
    EXPECT_STREQ(plugin::kStatusTooLong, api.getSessionsInfo(h, session.data(), 1));
    EXPECT_TRUE(session.Untouched());
}

// A session text that cannot fit its reply is refused from what the file shows, before the file
// is read whole or parsed: a large file in the writer's form is its own text, even when it could
// not be parsed at all. A large file whose text still fits (mostly indentation), and a small
// session torn by a large append, are answered in full.
TEST_F(PluginTest, ASessionTextIsRefusedByWhatTheFileShowsBeforeItIsRead) {
    const int h = Open();
    const std::string kTail = "</Session></LogFile>";
    const std::string head = "<?xml version=\"1.0\" encoding=\"Windows-1251\"?><LogFile><Session><ID>1</ID>"
                             "<Type>1</Type><Param1/><Param2/><Param3/><Param4/><Param5/><DateTime/>";
    const auto event = [](int n, const std::string& info) {
        const std::string e = std::to_string(n);
        return "<Event_" + e + "><EvnID>" + e + "</EvnID><SessID>1</SessID><EvnType>0</EvnType><Code>0</Code><Info>" +
               info + "</Info><DateTime/></Event_" + e + ">";
    };
    std::string events;
    // 20000 events make the file large in the writer's form.
    for (int n = 1; n <= 20000; ++n) events += event(n, "DTMF 1");
    // Halfway through the text before the tail, where the control byte goes.
    const std::size_t middle = (head + events).size() / 2;

    struct Case {
        const char* what;
        std::string bytes;
        const char* status;  // what the call answers
    };
    std::string damaged = head + events + kTail;
    damaged[middle] = '\x01';  // no torn append: a parse would refuse the file
    const Case cases[] = {
        {"a large session in the writer's form", head + events + kTail, plugin::kStatusTooLong},
        {"the same, damaged in its middle", damaged, plugin::kStatusTooLong},
        {"a large file that is mostly indentation", head.substr(0, head.size() - 11) + std::string(300000, ' ') +
                                                          "\n<DateTime/>" + event(1, "x") + kTail,
         plugin::kStatusOk},
        {"a small session torn by a large append", head + event(1, "x") + event(2, std::string(300000, 'i')).substr(0, 250000),
         plugin::kStatusOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(File("Session_1.xml"), c.bytes);
        // Drops log lines from the previous case's writes.
        TakeHostLog();
        OutBuffer out(plugin::kSessionBufferSize);
        EXPECT_STREQ(c.status, api.getSessionsInfo(h, out.data(), 1));
        const std::vector<std::string> log = TakeHostLog();
        // An empty status is an answered call: the reply must hold the first event.
        if (std::string(c.status).empty()) {
            EXPECT_NE(std::string::npos, out.Text().find("<Event_1>")) << log.size();
            continue;
        }
        EXPECT_TRUE(out.Untouched());
        ASSERT_EQ(1u, log.size());
        // The one refusal line names the size and that the file was not read whole.
        EXPECT_NE(std::string::npos, log[0].find("bytes) is not read whole")) << log[0];
    }
}

}  // namespace
}  // namespace vqz::storage::test
