// A crash while an event is appended leaves the session file cut or torn inside that append's
// one write. Whichever byte the write got to, the plug-in repairs the file before it reads it
// or appends to it: the file then holds exactly the events acknowledged before the crash, and
// the new one only where it had been written whole.
#include "HostLogCapture.h"
#include "PluginFixture.h"

#include <functional>
#include <limits>
#include <string_view>
#include <vector>
#include <sys/stat.h>

namespace vqz::storage::test {
namespace {

using vqz::test::ReadFile;
using vqz::test::WriteFile;

constexpr std::string_view kTail = "</Session></LogFile>";

// One reply buffer of the size the service gives, for every call of this file's tests: these
// tests read thousands of replies, and a new 7 MB buffer filled for each one would cost a
// sanitizer build far more than the calls themselves.
char* ReplyBuffer() {
    static std::vector<char> buffer(plugin::kListingBufferSize);
    return buffer.data();
}

std::string Answer(const char* status) {
    return status && *status == '\0' ? std::string(ReplyBuffer()) : "failed";
}

std::string SessionText(const PluginApi& api, int h, int session) {
    return Answer(api.getSessionsInfo(h, ReplyBuffer(), session));
}

std::string Listing(const PluginApi& api, int h) {
    return Answer(api.getAllSessions(h, ReplyBuffer()));
}

std::string Query(const PluginApi& api, int h) {
    return Answer(api.getQuerySessions(h, ReplyBuffer(), "", "", "", "", "", "", "", "-1"));
}

// A session file as the writer leaves it before and after its last append.
struct WrittenForm {
    const char* what;
    int session = 0;
    std::string before, after;
};

// Every form the writer gives a session and an event: empty fields as empty elements, the first
// event and a later one, texts the writer escapes, the largest numbers.
std::vector<WrittenForm> Forms(const PluginApi& api, int h, const std::function<std::string(int)>& fileOf) {
    std::vector<WrittenForm> forms;
    const auto record = [&](const char* what, int s, const std::function<void()>& lastAppend) {
        WrittenForm form{what, s, ReadFile(fileOf(s)), {}};
        lastAppend();
        form.after = ReadFile(fileOf(s));
        forms.push_back(form);
    };
    {
        const int s = api.insertSession(h, 0, "", "", "", "", "", "");
        record("every field empty, the first event with empty Info and DateTime", s,
               [&] { EXPECT_EQ(1, api.insertEvent(h, s, 0, 0, "", "")); });
    }
    {
        const int s = api.insertSession(h, 1, "", "p2", "", "", "", "13.12.2026 14:05:00");
        for (int i = 0; i < 3; ++i) EXPECT_EQ(1, api.insertEvent(h, s, 1, i, "before", "13.12.2026 14:05:00"));
        record("a later event with escaped text", s, [&] {
            EXPECT_EQ(1, api.insertEvent(h, s, 2, 7, "the last <append> & its text", "13.12.2026 14:05:01"));
        });
    }
    {
        const int s = api.insertSession(h, -5, "p1", "", "p3", "", "p5", "");
        EXPECT_EQ(1, api.insertEvent(h, s, 1, 1, "x", ""));
        record("an empty DateTime before a later event with empty Info", s,
               [&] { EXPECT_EQ(1, api.insertEvent(h, s, 1, -1, "", "14.12.2026")); });
    }
    {
        // The largest numbers: a file as the writer leaves it, one event short of the last number.
        constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
        const std::string max = std::to_string(kMax), min = std::to_string(kMin);
        const std::string before = "<?xml version=\"1.0\" encoding=\"Windows-1251\"?><LogFile><Session><ID>" + max +
                                   "</ID><Type>" + min + "</Type><Param1/><Param2/><Param3/><Param4/><Param5/>"
                                   "<DateTime/><Event_" + std::to_string(kMax - 1) + "><EvnID>" +
                                   std::to_string(kMax - 1) + "</EvnID><SessID>" + max + "</SessID><EvnType>" + min +
                                   "</EvnType><Code>" + max + "</Code><Info/><DateTime/></Event_" +
                                   std::to_string(kMax - 1) + "></Session></LogFile>";
        WriteFile(fileOf(kMax), before);
        record("the largest numbers", kMax, [&] { EXPECT_EQ(1, api.insertEvent(h, kMax, kMax, kMin, "", "")); });
    }
    return forms;
}

// Every way the last append's one write can end, at every byte k it got to, read through a session
// text, a listing or a query (each repairs what it reads, logs it once and changes nothing else), then
// appended to: the file holds exactly the events before the append, and the torn one only where
// it was written whole.
TEST_F(PluginTest, EveryFormTheWriterMakesRepairsAtEveryByteOfItsLastWrite) {
    const int h = Open();
    const std::vector<WrittenForm> forms = Forms(api, h, [&](int s) { return File("Session_" + std::to_string(s) + ".xml"); });
    ASSERT_EQ(4u, forms.size());
    TakeHostLog();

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
        // The file grew by the whole write, but a power loss left the blocks from byte k unwritten.
        {"padded with NUL bytes", [](const std::string& b, std::size_t at, const std::string& w, std::size_t k) {
             return b.substr(0, at) + w.substr(0, k) + std::string(w.size() - k + 1, '\0');
         }},
    };
    for (const WrittenForm& form : forms) {
        const std::string file = File("Session_" + std::to_string(form.session) + ".xml");
        const std::size_t at = form.before.size() - kTail.size();
        ASSERT_EQ(form.before.substr(0, at), form.after.substr(0, at)) << form.what;
        const std::string written = form.after.substr(at);
        const std::size_t eventEnd = written.size() - kTail.size();
        for (const Crash& crash : crashes)
            for (std::size_t k = 0; k <= written.size(); ++k) {
                SCOPED_TRACE(std::string(form.what) + ", " + crash.what + " at byte " + std::to_string(k));
                const std::string expected = k >= eventEnd ? form.after : form.before;
                const std::string damaged = crash.leaves(form.before, at, written, k);
                WriteFile(file, damaged);
                const std::string listed = "<Session_" + std::to_string(form.session) + ">";
                if (k % 3 == 0) ASSERT_EQ(expected, SessionText(api, h, form.session));
                else if (k % 3 == 1) ASSERT_NE(std::string::npos, Listing(api, h).find(listed));
                else ASSERT_NE(std::string::npos, Query(api, h).find(listed));
                ASSERT_EQ(expected, ReadFile(file));
                const std::vector<std::string> log = TakeHostLog();
                if (damaged == expected) {
                    ASSERT_EQ(std::vector<std::string>{}, log);
                } else {
                    ASSERT_EQ(1u, log.size()) << ::testing::PrintToString(log);
                    const std::string cut = std::to_string(damaged.size() - expected.size() + kTail.size());
                    EXPECT_NE(std::string::npos, log[0].find(file + " was torn by an append a crash cut short: the " +
                                                             cut + " byte(s) after its last complete event were cut"))
                        << log[0];
                }

                // An append goes after the last complete event, numbered after it; after the
                // largest number there is none.
                const std::size_t lastOpen = expected.rfind("<Event_");
                const long long lastNumber =
                    lastOpen == std::string::npos ? 0 : std::stoll(expected.substr(lastOpen + 7));
                if (lastNumber == std::numeric_limits<int>::max()) {
                    ASSERT_EQ(0, api.insertEvent(h, form.session, 3, 3, "next", ""));
                    ASSERT_EQ(expected, ReadFile(file));
                    TakeHostLog();
                    continue;
                }
                ASSERT_EQ(1, api.insertEvent(h, form.session, 3, 3, "next", ""));
                const std::string appended = ReadFile(file);
                const std::string next = std::to_string(lastNumber + 1);
                const std::size_t keep = expected.size() - kTail.size();
                ASSERT_EQ(expected.substr(0, keep), appended.substr(0, keep));
                ASSERT_EQ("<Event_" + next + "><EvnID>" + next + "</EvnID>", appended.substr(keep, 23 + 2 * next.size()));
                ASSERT_TRUE(appended.ends_with(kTail));
                ASSERT_EQ(appended, SessionText(api, h, form.session));
                ASSERT_EQ(std::vector<std::string>{}, TakeHostLog());
            }
        // An append that finds the file torn repairs it itself, and logs that once too.
        for (const std::size_t k : {std::size_t{0}, eventEnd / 2, eventEnd - 1}) {
            SCOPED_TRACE(std::string(form.what) + ", appended to when cut at byte " + std::to_string(k));
            WriteFile(file, form.before.substr(0, at) + written.substr(0, k));
            ASSERT_EQ(1, api.insertEvent(h, form.session, 3, 3, "next", ""));
            const std::vector<std::string> log = TakeHostLog();
            ASSERT_EQ(1u, log.size()) << ::testing::PrintToString(log);
            EXPECT_NE(std::string::npos, log[0].find("_Insert_Event: " + file + " was torn by an append a crash cut "
                                                     "short: the " + std::to_string(k) + " byte(s) after"))
                << log[0];
            EXPECT_EQ(form.before.substr(0, at), ReadFile(file).substr(0, at));
        }
        WriteFile(file, form.before);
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

// A repair that reaches the disk only in part (the file cut back, its closing tags not written
// whole) leaves the append nothing to write over: the event goes nowhere but into a whole new
// file, and every event acknowledged before stays readable.
TEST_F(PluginTest, AnAppendAfterARepairThatWasNotWrittenWholeKeepsEveryEvent) {
    const int h = Open();
    const int s = InsertSession(h, 1);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(1, api.insertEvent(h, s, 1, i, "kept", ""));
    const std::string file = File("Session_" + std::to_string(s) + ".xml");
    const std::string whole = ReadFile(file);
    const std::size_t keep = whole.size() - kTail.size();
    WriteFile(file, whole.substr(0, keep) + "<Event_4><EvnID>4</Ev");  // a torn append
    {
        // Room for a few bytes of the closing tags only.
        const vqz::test::FileSizeLimit full(keep + 5);
        EXPECT_EQ(0, api.insertEvent(h, s, 1, 9, "lost", ""));
    }
    const std::string text = SessionText(api, h, s);
    ASSERT_NE("failed", text) << ReadFile(file);
    for (const char* event : {"<Event_1>", "<Event_2>", "<Event_3>"})
        EXPECT_NE(std::string::npos, text.find(event)) << text;
    EXPECT_EQ(1, api.insertEvent(h, s, 1, 10, "later", ""));
    EXPECT_EQ(whole.substr(0, keep), ReadFile(file).substr(0, keep));
}

// A file that parses is never cut or rewritten by a read, however its end differs from the
// writer's; one that does not parse is repaired only where its end is a torn append, else it is
// refused with the reason and left byte for byte.
TEST_F(PluginTest, AReadChangesNoFileItDidNotFindTorn) {
    const int h = Open();
    const int s = InsertSession(h, 1, "p2", "13.12.2026 14:05:00");
    ASSERT_EQ(1, api.insertEvent(h, s, 1, 1, "kept", ""));
    const std::string file = File("Session_" + std::to_string(s) + ".xml");
    const std::string written = ReadFile(file);
    const std::string body = written.substr(0, written.size() - kTail.size());
    struct Case {
        const char* what;
        std::string bytes;
        bool parses;
    };
    const Case cases[] = {
        {"a second Session after the first", body + "</Session><Session><ID>77</ID></Session></LogFile>", true},
        {"an element after the Session", body + "</Session><Extra>important</Extra></LogFile>", true},
        {"a line break after the closing tags", written + "\n", true},
        {"a comment after the closing tags", written + "<!-- kept -->", true},
        {"an element after the last event, cut", body + "<Extra>important</Ex", false},
        {"the next event and then more, cut", body + "<Event_2><EvnID>2</EvnID><Extra/><Ev", false},
        {"another number than the next event's, then closing tags", body + "<Event_9</Session></LogFile>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(file, c.bytes);
        TakeHostLog();
        const std::string text = SessionText(api, h, s);
        const std::string listing = Listing(api, h);
        EXPECT_EQ(c.bytes, ReadFile(file));
        const std::vector<std::string> log = TakeHostLog();
        if (c.parses) {
            EXPECT_NE("failed", text);
            EXPECT_NE("failed", listing);
            EXPECT_EQ(std::vector<std::string>{}, log);
        } else {
            EXPECT_EQ("failed", text);
            EXPECT_EQ("failed", listing);
            ASSERT_EQ(2u, log.size()) << ::testing::PrintToString(log);
            for (const std::string& line : log)
                EXPECT_NE(std::string::npos, line.find("it is no append a crash cut short")) << line;
        }
    }
}

ino_t InodeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(0, ::stat(path.c_str(), &st)) << path;
    return st.st_ino;
}

// Only a file the repair can read back whole takes an event in place; a session file of any
// other shape takes it by a whole new file. So wherever a crash stops an append, the listing and
// the next append still read the file: for each shape, the file is cut at every byte of what the
// append wrote in place, if it wrote in place.
TEST_F(PluginTest, AnAppendAlwaysLeavesAFileTheRepairReads) {
    const int h = Open();
    const std::string fields = "<Type>1</Type><Param1>a</Param1><Param2/><Param3/><Param4/><Param5/><DateTime/>";
    const auto event = [](const std::string& id, const std::string& info) {
        return "<Event_1><EvnID>1</EvnID><SessID>" + id + "</SessID><EvnType>0</EvnType><Code>0</Code><Info>" +
               info + "</Info><DateTime/></Event_1>";
    };
    struct Shape {
        const char* what;
        std::string session;  // the Session's children; {N} stands for the session's number
        bool inPlace;         // whether the writer's own form must take appends in place
    };
    const Shape shapes[] = {
        {"the writer's own form", "<ID>{N}</ID>" + fields, true},
        {"an Info holding a line break", "<ID>{N}</ID>" + fields + event("{N}", "line one\r\nline two"), false},
        {"an ID with a leading zero", "<ID>0{N}</ID>" + fields, false},
        {"a sixth parameter", "<ID>{N}</ID>" + fields.substr(0, fields.find("<DateTime/>")) + "<Param6/><DateTime/>",
         false},
        {"a missing Param5", "<ID>{N}</ID><Type>1</Type><Param1/><Param2/><Param3/><Param4/><DateTime/>", false},
        {"an element inside a parameter", "<ID>{N}</ID><Type>1</Type><Param1><b>a</b></Param1><Param2/><Param3/>"
                                          "<Param4/><Param5/><DateTime/>", false},
        {"a note after the fields", "<ID>{N}</ID>" + fields + "<Note>call disputed</Note>", false},
        {"a comment after the fields", "<ID>{N}</ID>" + fields + "<!-- operator: call disputed -->", false},
    };
    int n = 0;
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        const std::string number = std::to_string(++n);
        std::string session = shape.session;
        for (std::size_t at; (at = session.find("{N}")) != std::string::npos;) session.replace(at, 3, number);
        const std::string file = File("Session_" + number + ".xml");
        WriteFile(file, "<?xml version=\"1.0\" encoding=\"Windows-1251\"?><LogFile><Session>" + session +
                            "</Session></LogFile>");
        ASSERT_EQ(1, api.insertEvent(h, n, 1, 1, "first", ""));  // the plug-in now knows the file
        const std::string before = ReadFile(file);
        const ino_t inode = InodeOf(file);
        ASSERT_EQ(1, api.insertEvent(h, n, 2, 2, "second", ""));
        const std::string after = ReadFile(file);
        const bool inPlace = InodeOf(file) == inode;
        if (shape.inPlace) {
            ASSERT_TRUE(inPlace);
        }
        ASSERT_NE(std::string::npos, after.find("second")) << after;
        if (!inPlace) continue;
        const std::size_t at = before.size() - kTail.size();
        ASSERT_EQ(before.substr(0, at), after.substr(0, at));
        for (std::size_t k = 0; k < after.size() - at; ++k) {
            SCOPED_TRACE("cut at byte " + std::to_string(k) + " of the append");
            WriteFile(file, after.substr(0, at + k));
            ASSERT_NE(std::string::npos, Listing(api, h).find("<Session_" + number + ">"));
            ASSERT_EQ(1, api.insertEvent(h, n, 3, 3, "next", ""));
            ASSERT_NE("failed", SessionText(api, h, n));
        }
        TakeHostLog();
    }
}

// A file whose encoding is not the writer's is not appended to in the writer's: the event is
// refused with the reason and the file left as it is. A file that declares no encoding is UTF-8
// by XML's rule.
TEST_F(PluginTest, AnEventIsNotWrittenIntoAFileOfAnotherEncoding) {
    const int h = Open();
    const int s = InsertSession(h, 1);
    const std::string file = File("Session_" + std::to_string(s) + ".xml");
    const std::string body = "<LogFile><Session><ID>" + std::to_string(s) + "</ID><Param1>\xd0\x96</Param1></Session></LogFile>";
    const struct {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body, "declares the encoding \"UTF-8\""},
        {"<?xml version=\"1.0\"?>" + body, "declares no encoding, so it is UTF-8"},
        {body, "declares no encoding, so it is UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        WriteFile(file, c.bytes);
        TakeHostLog();
        EXPECT_EQ(0, api.insertEvent(h, s, 1, 1, "\xc6", ""));
        EXPECT_EQ(c.bytes, ReadFile(file));
        const std::vector<std::string> log = TakeHostLog();
        ASSERT_EQ(1u, log.size());
        EXPECT_NE(std::string::npos, log[0].find(c.reason)) << log[0];
    }
}

// A file written again with its new event keeps its comments, processing instructions and
// DOCTYPE; one whose DOCTYPE declares what the writer would not keep is refused, with the reason,
// and left as it is.
TEST_F(PluginTest, AnEventKeepsWhatTheFileHeldBesidesItsElements) {
    const int h = Open();
    const int s = InsertSession(h, 1);
    const std::string file = File("Session_" + std::to_string(s) + ".xml");
    const std::string decl = "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>";
    const std::string session = "<Session><ID>" + std::to_string(s) + "</ID><!-- operator: call disputed --></Session>";
    const std::string kept[] = {"<!DOCTYPE LogFile>", "<?audit by=\"night shift\"?>", "<!-- exported 13.12.2026 -->"};
    WriteFile(file, decl + kept[0] + kept[1] + kept[2] + "<LogFile>" + session + "</LogFile>");
    ASSERT_EQ(1, api.insertEvent(h, s, 1, 1, "x", ""));
    const std::string written = ReadFile(file);
    for (const std::string& part : kept) EXPECT_NE(std::string::npos, written.find(part)) << written;
    EXPECT_NE(std::string::npos, written.find("<!-- operator: call disputed --><Event_1>")) << written;
    EXPECT_NE(std::string::npos, SessionText(api, h, s).find("<!-- operator: call disputed -->"));

    const std::string ownDeclarations =
        decl + "<!DOCTYPE LogFile [<!ENTITY op \"night shift\">]><LogFile>" + session + "</LogFile>";
    WriteFile(file, ownDeclarations);
    TakeHostLog();
    EXPECT_EQ(0, api.insertEvent(h, s, 1, 1, "x", ""));
    EXPECT_EQ(ownDeclarations, ReadFile(file));
    const std::vector<std::string> log = TakeHostLog();
    ASSERT_EQ(1u, log.size());
    EXPECT_NE(std::string::npos, log[0].find("DOCTYPE with declarations of its own")) << log[0];
}

}  // namespace
}  // namespace vqz::storage::test
