#include "HostLogCapture.h"
#include "PluginFixture.h"

#include <fcntl.h>
#include <functional>
#include <malloc.h>
#include <regex>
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

TEST_F(ListingTest, AMalformedFileFailsTheListingAndTheQuery) {
    ASSERT_EQ(1, InsertSession(h, 1));
    WriteFile(File("Session_2.xml"), "<LogFile><Session><ID>2</ID></LogFile>");
    EXPECT_EQ(std::make_pair(std::string(plugin::kStatusFailed), std::string("<untouched>")), All());
    EXPECT_EQ(std::make_pair(std::string(plugin::kStatusFailed), std::string("<untouched>")), Query(kNoFilter));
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
    SetHostStopping(true);
    OutBuffer all(plugin::kListingBufferSize), query(plugin::kListingBufferSize);
    const char* listed = api.getAllSessions(h, all.data());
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
