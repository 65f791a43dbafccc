#include "HostLogCapture.h"
#include "PluginFixture.h"

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <regex>
#include <thread>
#include <unistd.h>

namespace vqz::storage::test {
namespace {

using vqz::test::WriteFile;
namespace plugin = vqz::plugin;

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>";

class ListingTest : public PluginTest {
protected:
    ListingTest() : h(Open()) {}

    // The status and the text of a listing; the text is "<untouched>" when nothing was written.
    std::pair<std::string, std::string> All() {
        OutBuffer out(plugin::kListingBufferSize);
        const char* status = api.getAllSessions(h, out.data());
        return {status ? status : "(null)", out.Untouched() ? "<untouched>" : out.Text()};
    }

    std::pair<std::string, std::string> Query(const std::vector<std::string>& f, const char* id = "-1") {
        OutBuffer out(plugin::kListingBufferSize);
        const char* status = api.getQuerySessions(h, out.data(), f[0].c_str(), f[1].c_str(), f[2].c_str(),
                                                  f[3].c_str(), f[4].c_str(), f[5].c_str(), f[6].c_str(), id);
        return {status ? status : "(null)", out.Untouched() ? "<untouched>" : out.Text()};
    }

    // The listing elements in their order.
    static std::vector<std::string> Names(const std::string& listing) {
        static const std::regex element("<(Session_-?[0-9]+)>");
        std::vector<std::string> names;
        for (std::sregex_iterator it(listing.begin(), listing.end(), element), end; it != end; ++it)
            names.push_back((*it)[1]);
        return names;
    }

    const int h;
};

const std::vector<std::string> kNoFilter(7, "");

// A session file as the writer writes it: the fields (their XML as in the file), `events` events
// with an Info of `infoSize` bytes, and the closing tags.
std::string WriterFile(const std::string& fields, int events, std::size_t infoSize = 4) {
    std::string bytes = kDeclaration + "<LogFile><Session>" + fields;
    const std::string info(infoSize, 'i');
    for (int n = 1; n <= events; ++n) {
        const std::string e = std::to_string(n);
        bytes += "<Event_" + e + "><EvnID>" + e + "</EvnID><SessID>1</SessID><EvnType>2</EvnType><Code>3</Code><Info>" +
                 info + "</Info><DateTime>01.01.2026 10:00:00</DateTime></Event_" + e + ">";
    }
    return bytes + "</Session></LogFile>";
}

std::string Fields(const std::string& id, const std::string& param1, const std::string& dateTime = "<DateTime/>") {
    return "<ID>" + id + "</ID><Type>1</Type>" + param1 + "<Param2>p</Param2><Param3/><Param4/><Param5/>" + dateTime;
}

// A field of this process's /proc/self/status given in kB, in bytes: VmRSS is its resident
// memory, VmHWM the peak of it since the last ResetPeakMemory.
std::size_t StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stoul(line.substr(field.size() + 1)) * 1024;
    return 0;
}

bool ResetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    return static_cast<bool>(clear);
}

TEST_F(ListingTest, EmptyFolderGivesAnEmptyLogFile) {
    EXPECT_EQ(std::make_pair(std::string(), kDeclaration + "<LogFile/>"), All());
    EXPECT_EQ(All(), Query(kNoFilter));
}

TEST_F(ListingTest, SessionsInNameOrderWithTheirFieldsOnly) {
    for (int i = 1; i <= 10; ++i) ASSERT_EQ(i, InsertSession(h, i, "p" + std::to_string(i), "d"));
    for (int e = 0; e < 3; ++e) ASSERT_EQ(1, api.insertEvent(h, 2, 1, 1, "event", "t"));

    const auto [status, listing] = All();
    EXPECT_EQ("", status);
    EXPECT_EQ((std::vector<std::string>{"Session_1", "Session_10", "Session_2", "Session_3", "Session_4",
                                        "Session_5", "Session_6", "Session_7", "Session_8", "Session_9"}),
              Names(listing));
    EXPECT_NE(std::string::npos,
              listing.find("<Session_2><ID>2</ID><Type>2</Type><Param1/><Param2>p2</Param2><Param3/><Param4/>"
                           "<Param5/><DateTime>d</DateTime></Session_2><Session_3>"));
    EXPECT_EQ(std::string::npos, listing.find("Event"));
    // Eight empty filters, and any id, give the same listing.
    EXPECT_EQ(All(), Query(kNoFilter));
    EXPECT_EQ(All(), Query(kNoFilter, "5"));
}

TEST_F(ListingTest, HandWrittenFiles) {
    // Fields before an ID go to the element started last; events and fields named Event... are
    // left out; other XML files of the folder are listed too; what is not a LogFile adds nothing.
    WriteFile(File("Session_1.xml"),
              "<LogFile><Session><Type>9</Type><ID>1</ID><Param1>a\xCF\xF0\xFF</Param1></Session>"
              "<Session><Param1>b</Param1><ID>2</ID></Session></LogFile>");
    WriteFile(File("Other.xml"),
              "<LogFile>\r\n<Session>\r\n<ID>x7</ID><Event_1><EvnID>1</EvnID></Event_1><EventLog>z</EventLog>"
              "<Info>line\r\nbreak</Info></Session></LogFile>");
    WriteFile(File("Notes.xml"), "<Other><Session><ID>5</ID></Session></Other>");
    MakeDirectories(File("Folder.xml"));
    EXPECT_EQ(std::make_pair(std::string(),
                             kDeclaration + "<LogFile><Session_0><ID>x7</ID><Info>linebreak</Info></Session_0>"
                                            "<Type>9</Type><Session_1><ID>1</ID><Param1>a\xCF\xF0\xFF</Param1><Param1>b</Param1>"
                                            "</Session_1><Session_2><ID>2</ID></Session_2></LogFile>"),
              All());
}

TEST_F(ListingTest, QueriesKeepSessionsWhoseFieldsContainEveryFilter) {
    ASSERT_EQ(1, InsertSession(h, 1, "xaby", "2024-01-01"));
    ASSERT_EQ(2, InsertSession(h, 10, "AB", "2024-01-02"));
    ASSERT_EQ(3, InsertSession(h, 21, "", "2024-02-01"));
    ASSERT_EQ(4, InsertSession(h, 2, "ab", "2024-02-02"));
    ASSERT_EQ(5, InsertSession(h, 100, "zab", "2025"));
    ASSERT_EQ(1, api.insertEvent(h, 4, 1, 1, "ab", "1999"));

    struct Case {
        std::vector<std::string> filter;  // type, param1..param5, dateTime
        const char* id;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"", "", "ab", "", "", "", ""}, "-1", {"Session_1", "Session_4", "Session_5"}},
        {{"1", "", "", "", "", "", ""}, "-1", {"Session_1", "Session_2", "Session_3", "Session_5"}},
        {{"1", "", "ab", "", "", "", ""}, "-1", {"Session_1", "Session_5"}},
        {{"", "", "", "", "", "", "2024-02"}, "-1", {"Session_3", "Session_4"}},
        {{"2", "", "", "", "", "", ""}, "5", {"Session_3", "Session_4"}},
        {{"", "", "", "", "", "", "1999"}, "-1", {}},
        {{"", "x", "", "", "", "", ""}, "1", {}},
    };
    for (const Case& c : cases) {
        const auto [status, listing] = Query(c.filter, c.id);
        EXPECT_EQ("", status);
        EXPECT_EQ(c.expected, Names(listing)) << ::testing::PrintToString(c.filter);
        if (c.expected.empty()) {
            EXPECT_EQ(kDeclaration + "<LogFile/>", listing);
        }
    }

    // A field that is missing or has children of its own is not tested.
    WriteFile(File("Session_9.xml"), "<LogFile><Session><ID>9</ID><Type><a>1</a><b>2</b></Type></Session></LogFile>");
    EXPECT_EQ(std::vector<std::string>{"Session_9"}, Names(Query({"zzz", "", "", "", "", "", "zzz"}).second));
}

// A file in the writer's form is read for its fields only, any other file whole: both give the
// same listing and the same answers to a query, whatever the fields hold and however many events
// follow. The comment after the closing tags makes a file that is not the writer's.
TEST_F(ListingTest, TheFieldsOfAWritersFileAreListedAsThoseOfAnyOther) {
    const std::string param1s[] = {
        "<Param1>plain</Param1>",
        "<Param1>a&amp;b&lt;c&gt;&#65;&#x42;&#1099;&unknown;&#;&#x;&amp</Param1>",
        "<Param1>  </Param1>",
        "<Param1>\t</Param1>",
        "<Param1>\xCF\xF0\xFF x > y</Param1>",
        "<Param1/>",
    };
    const std::vector<std::string> filters[] = {kNoFilter, {"", "a", "", "", "", "", ""}, {"", " ", "", "", "", "", "t"}};
    for (const std::string& param1 : param1s) {
        for (int events : {0, 1, 3}) {
            SCOPED_TRACE(param1 + ", " + std::to_string(events) + " event(s)");
            const std::string writers = WriterFile(Fields("7", param1, "<DateTime>t</DateTime>"), events);
            std::vector<std::pair<std::string, std::string>> asWritten, other;
            WriteFile(File("Session_7.xml"), writers);
            asWritten.push_back(All());
            for (const auto& filter : filters) asWritten.push_back(Query(filter));
            WriteFile(File("Session_7.xml"), writers + "<!--x-->");
            other.push_back(All());
            for (const auto& filter : filters) other.push_back(Query(filter));
            EXPECT_EQ(other, asWritten);
            EXPECT_EQ("", asWritten[0].first);
            EXPECT_NE(std::string::npos, asWritten[0].second.find("<Session_7><ID>7</ID>"));
        }
    }
    WriteFile(File("Session_7.xml"), WriterFile(Fields("7", param1s[1]), 2));
    EXPECT_EQ(kDeclaration + "<LogFile><Session_7><ID>7</ID><Type>1</Type><Param1>a&amp;b&lt;c&gt;AB\xD1\x8B&amp;unknown;"
                             "&amp;#;&amp;#x;&amp;amp</Param1><Param2>p</Param2><Param3/><Param4/><Param5/><DateTime/>"
                             "</Session_7></LogFile>",
              All().second);
}

TEST_F(ListingTest, AMalformedFileFailsTheListingAndTheQuery) {
    ASSERT_EQ(1, InsertSession(h, 1));
    // Fields as the writer writes them do not make the rest of a file well-formed.
    const std::string head = kDeclaration + "<LogFile><Session>" + Fields("2", "<Param1/>");
    const std::string event = "<Event_1><EvnID>1</EvnID><SessID>2</SessID><EvnType>2</EvnType><Code>3</Code>"
                              "<Info>i</Info><DateTime/></Event_1>";
    const std::string malformed[] = {
        "<LogFile><Session><ID>2</ID></LogFile>",
        head + event + "</Session></LogFile><",
        head + event + "</Session></LogFile></LogFile>",
        head + "<Event_1><EvnID>1</EvnID></Event_2></Session></LogFile>",
        head + "<Event_1><Info>a<b</Info></Event_1></Session></LogFile>",
        head + "<Event_1 a=b></Event_1></Session></LogFile>",
        head + event + "<!-- x </Session></LogFile>",
    };
    for (const std::string& bytes : malformed) {
        SCOPED_TRACE(bytes);
        WriteFile(File("Session_2.xml"), bytes);
        EXPECT_EQ(std::make_pair(std::string(plugin::kStatusFailed), std::string("<untouched>")), All());
        EXPECT_EQ(std::make_pair(std::string(plugin::kStatusFailed), std::string("<untouched>")), Query(kNoFilter));
    }
}

// The same bytes with each event on a line of its own, indented, as a hand or another program
// may leave a file: not the writer's form.
std::string Indented(const std::string& writers) {
    std::string out;
    out.reserve(writers.size() + writers.size() / 50);
    for (std::size_t at = 0;;) {
        const std::size_t next = writers.find("<Event_", at);
        out.append(writers, at, next == std::string::npos ? std::string::npos : next - at);
        if (next == std::string::npos) return out;
        out += "\r\n  <Event_";
        at = next + 7;
    }
}

// A listing holds its text and one file's fields, not the files: six listings of two large
// sessions, four of them at once, take less memory than one of the files read whole would (its
// bytes alone, without the tree they are parsed into), the sanitizers' own keep included, for a
// file as the writer writes it and for one indented by hand alike.
TEST_F(ListingTest, ListingLargeSessionsTakesMemoryForTheirFieldsOnly) {
    constexpr int kEvents = 100'000;  // 28 MB a file
    const int others[] = {Open(), Open(), Open()};
    for (const bool indented : {false, true}) {
        SCOPED_TRACE(indented ? "indented" : "as written");
        std::size_t fileSize = 0;
        for (int s = 1; s <= 2; ++s) {
            std::ofstream out(File("Session_" + std::to_string(s) + ".xml"), std::ios::binary);
            std::string bytes = WriterFile(Fields(std::to_string(s), "<Param1>big</Param1>"), kEvents, 100);
            if (indented) bytes = Indented(bytes);
            out << bytes;
            fileSize = bytes.size();
        }
        const std::pair<std::string, std::string> expected = {
            "", kDeclaration + "<LogFile>" +
                    "<Session_1><ID>1</ID><Type>1</Type><Param1>big</Param1><Param2>p</Param2><Param3/><Param4/>"
                    "<Param5/><DateTime/></Session_1>"
                    "<Session_2><ID>2</ID><Type>1</Type><Param1>big</Param1><Param2>p</Param2><Param3/><Param4/>"
                    "<Param5/><DateTime/></Session_2></LogFile>"};
        std::vector<OutBuffer> outs;
        for (int i = 0; i < 4; ++i) outs.emplace_back(plugin::kListingBufferSize);
        ASSERT_TRUE(ResetPeakMemory());
        const std::size_t before = StatusBytes("VmRSS");
        EXPECT_EQ(expected, All());
        EXPECT_EQ(expected, Query(kNoFilter));
        std::vector<std::thread> listings;
        for (int i = 0; i < 3; ++i)
            listings.emplace_back([&, i] { api.getAllSessions(others[i], outs[static_cast<std::size_t>(i)].data()); });
        api.getQuerySessions(h, outs[3].data(), "1", "", "", "", "", "", "", "-1");
        for (std::thread& t : listings) t.join();
        const std::size_t peak = StatusBytes("VmHWM");
        for (OutBuffer& out : outs) EXPECT_EQ(expected.second, out.Text());
#ifndef __SANITIZE_THREAD__
        // The thread sanitizer maps memory of its own for the memory each thread touches: its peak
        // says nothing of what a listing holds.
        EXPECT_LT(peak, before + fileSize) << "peak " << peak << " bytes, " << before << " before";
#else
        static_cast<void>(peak + before + fileSize);
#endif
    }
}


// A listing's tree holds the whole journal, many times the size of its text: it is not kept
// with the instance once the text is written, for a listing, a query and a failed listing
// alike. Measured as the bytes the allocator hands out on this thread's arena, which the
// sanitizers' own allocators do not keep.
TEST_F(ListingTest, AListingsTreeIsNotKeptOnceItsTextIsWritten) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator keeps no count of the bytes in use";
#else
    for (int i = 1; i <= 3000; ++i)
        WriteFile(File("Session_" + std::to_string(i) + ".xml"),
                  kDeclaration + "<LogFile><Session><ID>" + std::to_string(i) +
                      "</ID><Type>1</Type><Param1>a</Param1><Param2/><Param3/><Param4/><Param5/>"
                      "<DateTime>01.01.2026 10:00:00</DateTime></Session></LogFile>");
    const std::vector<std::function<void()>> listings = {
        [&] { EXPECT_EQ("", All().first); },
        [&] { EXPECT_EQ("", Query(kNoFilter).first); },
        [&] {
            WriteFile(File("Session_9999.xml"), "<LogFile><Session><ID>2</ID></LogFile>");
            EXPECT_EQ(plugin::kStatusFailed, All().first);
        },
    };
    for (std::size_t i = 0; i < listings.size(); ++i) {
        SCOPED_TRACE(i);
        const std::size_t before = ::mallinfo2().uordblks;
        listings[i]();
        const std::size_t after = ::mallinfo2().uordblks;
        EXPECT_LT(after, before + 64 * 1024) << "kept " << after - before << " bytes";
    }
#endif
}

TEST_F(ListingTest, AListingTooLargeForItsBufferIsNotWritten) {
    const std::string big(100'000, 'p');
    const int sessions = static_cast<int>(plugin::kListingBufferSize / big.size()) + 1;
    for (int i = 0; i < sessions; ++i) ASSERT_NE(0, api.insertSession(h, 1, big.c_str(), "", "", "", "", ""));
    EXPECT_EQ(std::make_pair(std::string(plugin::kStatusTooLong), std::string("<untouched>")), All());
    EXPECT_EQ(std::make_pair(std::string(plugin::kStatusTooLong), std::string("<untouched>")), Query(kNoFilter));
    // A query that leaves enough out fits.
    ASSERT_EQ(sessions + 1, InsertSession(h, 7));
    EXPECT_EQ(std::vector<std::string>{"Session_" + std::to_string(sessions + 1)},
              Names(Query({"7", "", "", "", "", "", ""}).second));
}

// A listing stops as soon as its text cannot fit: the files after it are not read, and a
// malformed one among them is not met.
TEST_F(ListingTest, AListingStopsOnceItsTextCannotFit) {
    const std::string big(100'000, 'p');
    const int sessions = static_cast<int>(plugin::kListingBufferSize / big.size()) + 1;
    for (int i = 0; i < sessions; ++i) ASSERT_NE(0, api.insertSession(h, 1, big.c_str(), "", "", "", "", ""));
    WriteFile(File("Session_9999.xml"), "<LogFile><Session><ID>2</ID></LogFile>");
    TakeHostLog();
    EXPECT_EQ(std::make_pair(std::string(plugin::kStatusTooLong), std::string("<untouched>")), All());
    EXPECT_EQ(std::make_pair(std::string(plugin::kStatusTooLong), std::string("<untouched>")), Query(kNoFilter));
    const std::vector<std::string> log = TakeHostLog();
    ASSERT_EQ(2u, log.size()) << ::testing::PrintToString(log);
    for (const std::string& line : log) {
        EXPECT_NE(std::string::npos, line.find("does not fit the caller's buffer of 7000000 bytes; the listing stopped at "))
            << line;
        EXPECT_EQ(std::string::npos, line.find("Session_9999")) << line;
    }
}

// A listing asks the host between two files whether it is ending, and is given up as soon as it
// is, whatever files are left: a stop or a reload never waits for a listing of the journal.
TEST_F(ListingTest, AListingAsksTheHostBetweenFilesAndIsGivenUpWhenItEnds) {
    for (int i = 1; i <= 10; ++i) ASSERT_EQ(i, InsertSession(h, i));
    TakeHostLog();
    SetHostStoppingAfter(3);
    const auto all = All();
    const int asked = AsksSinceSet();
    SetHostStoppingAfter(0);
    const auto queried = Query(kNoFilter);
    SetHostStopping(false);
    EXPECT_EQ(std::make_pair(std::string(plugin::kStatusGivenUp), std::string("<untouched>")), all);
    EXPECT_EQ(4, asked);
    EXPECT_EQ(std::make_pair(std::string(plugin::kStatusGivenUp), std::string("<untouched>")), queried);
    const std::vector<std::string> log = TakeHostLog();
    ASSERT_EQ(2u, log.size()) << ::testing::PrintToString(log);
    EXPECT_NE(std::string::npos, log[0].find("_Get_All_Sessions refused: the listing was given up after 3 of 10 files: "
                                             "the host is ending the calls under way"))
        << log[0];
    EXPECT_NE(std::string::npos, log[1].find("_Get_Query_Sessions refused: the listing was given up after 0 of 10 files"))
        << log[1];
    EXPECT_EQ("", All().first);
}

// A listing whose wait for a session file's lock the host ends (it stops, or replaces the
// plug-in) is answered as given up: not as a failure of the journal, not as an empty listing,
// and the log says the host ended the wait, not who held the lock.
TEST_F(PluginTest, AListingTheHostEndsIsGivenUpAndSaysSo) {
    const int h = Open();
    const int s = InsertSession(h, 1);
    const std::string file = File("Session_" + std::to_string(s) + ".xml");
    const int holder = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_LE(0, holder);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(0, ::fcntl(holder, F_OFD_SETLK, &lock));
    TakeHostLog();
    OutBuffer all(plugin::kListingBufferSize), query(plugin::kListingBufferSize);
    // The host is not ending when the listing asks before the file, and is once the lock is awaited.
    SetHostStoppingAfter(1);
    const char* listed = api.getAllSessions(h, all.data());
    SetHostStoppingAfter(1);
    const char* queried = api.getQuerySessions(h, query.data(), "", "", "", "", "", "", "", "-1");
    SetHostStopping(false);
    ::close(holder);
    EXPECT_STREQ(plugin::kStatusGivenUp, listed);
    EXPECT_STREQ(plugin::kStatusGivenUp, queried);
    EXPECT_TRUE(all.Untouched());
    EXPECT_TRUE(query.Untouched());
    const std::vector<std::string> log = TakeHostLog();
    ASSERT_EQ(2u, log.size()) << ::testing::PrintToString(log);
    for (const std::string& line : log) {
        EXPECT_NE(std::string::npos, line.find("the wait for the lock of " + file +
                                               " was given up: the host is ending the calls under way"))
            << line;
        EXPECT_EQ(std::string::npos, line.find("another process")) << line;
    }
    EXPECT_STREQ(plugin::kStatusOk, api.getAllSessions(h, all.data()));
}

}  // namespace
}  // namespace vqz::storage::test
