// Files in the data folder that the storage did not write as it writes them: absurdly deep
// XML, entries named like sessions that are no regular files, and temporaries that a killed
// process left behind. None of them may take the process down, stall it or pile up.
#include "StorageFixture.h"

#include "platform/AtomicFile.h"
#include "storage_xml/SessionFile.h"
#include "storage_xml/SessionTemporary.h"
#include "tests/platform/TestThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace vqz::storage::test {
namespace {

const std::string kFields = "<Type>1</Type><Param1>p</Param1><Param2/><Param3/><Param4/><Param5/><DateTime/>";

// `text` inside `depth` nested elements.
std::string Nested(int depth, const std::string& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(depth) * 7 + text.size());
    for (int i = 0; i < depth; ++i) out += "<a>";
    out += text;
    for (int i = 0; i < depth; ++i) out += "</a>";
    return out;
}

// Far deeper than any thread's stack could follow with one frame per level.
constexpr int kDeep = 250'000;

TEST_F(StorageTest, DeeplyNestedFieldsAreReadWithoutExhaustingTheStack) {
    MakeDirectories(folder);
    WriteFile(SessionFile(7), "<?xml version=\"1.0\" encoding=\"Windows-1251\"?><LogFile><Session><ID>" + Nested(kDeep, "7") + "</ID>" +
                                  "<Type>1</Type><Param1>" + Nested(kDeep, "deep") +
                                  "</Param1><Param2/><Param3/><Param4/><Param5/><DateTime/></Session></LogFile>");
    const auto base = NewBase();

    const std::string listing = base->GetAllSessions();
    EXPECT_NE(std::string::npos, listing.find("<Session_7><ID>7</ID><Type>1</Type><Param1>deep</Param1>"));
    const auto query = base->GetQuerySessions(SessionFilter{"", "deep", "", "", "", "", ""}, "-1");
    ASSERT_TRUE(query.has_value());
    EXPECT_NE(std::string::npos, query->find("<Session_7>"));
    EXPECT_EQ(1, base->InsertEvent(7, 2, 3, "i", "d"));
    EXPECT_NE(std::string::npos, ReadFile(SessionFile(7)).find("<SessID>7</SessID>"));
    EXPECT_TRUE(base->GetSessionInfo(7).has_value());
}

// Runs `work`; if it has not ended after a generous wait, opens the FIFO for writing once so
// that a reader stuck on it wakes up. Tells whether that rescue was needed.
template <typename Work>
bool NeededRescue(const std::string& fifo, Work work) {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::atomic<bool> rescued{false};
    vqz::test::TestThread guard([&] {
        std::unique_lock lock(mutex);
        while (!ended.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) {
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                rescued = true;
                ::close(fd);
            }
        }
    });
    try {
        work();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "unexpected failure: " << e.what();
    }
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    ended.notify_all();
    guard.join();
    return rescued;
}

TEST_F(StorageTest, EntriesThatAreNoRegularFilesFailTheirCommandsAndAreLeftOutOfListings) {
    const auto base = NewBase();
    ASSERT_EQ(1, base->InsertSession(1, "kept", "", "", "", "", ""));
    ASSERT_EQ(0, ::mkfifo(SessionFile(77).c_str(), 0644));
    ASSERT_EQ(0, ::symlink("/dev/zero", SessionFile(78).c_str()));
    // A sparse file just past the size limit: no disk space, but a whole read would fill memory.
    WriteFile(SessionFile(79), "");
    ASSERT_EQ(0, ::truncate(SessionFile(79).c_str(), static_cast<off_t>(kMaxSessionFileSize) + 1));
    MakeDirectories(SessionFile(80));

    // Each entry left out of a listing is noted once, with the reason.
    const auto leftOut = [&] {
        std::vector<std::string> entries;
        for (const std::string& note : base->TakeNotes()) {
            EXPECT_TRUE(note.ends_with(": it is left out of the listing")) << note;
            entries.push_back(note.substr(0, note.find(' ')));
        }
        return entries;
    };
    const std::vector<std::string> strays = {SessionFile(77), SessionFile(78), SessionFile(79), SessionFile(80)};
    const bool rescued = NeededRescue(SessionFile(77), [&] {
        base->TakeNotes();
        const std::string listing = base->GetAllSessions();
        EXPECT_NE(std::string::npos, listing.find("<Session_1>"));
        EXPECT_EQ(std::string::npos, listing.find("<Session_7"));
        EXPECT_EQ(strays, leftOut());
        const auto query = base->GetQuerySessions(SessionFilter{}, "-1");
        EXPECT_EQ(listing, query.value_or(""));
        EXPECT_EQ(strays, leftOut());
        for (int n : {77, 78, 79, 80}) {
            EXPECT_THROW(base->InsertEvent(n, 1, 1, "", ""), NotASessionFile) << n;
            EXPECT_THROW(base->GetSessionInfo(n), NotASessionFile) << n;
        }
    });
    EXPECT_FALSE(rescued) << "a command blocked on the FIFO";
    // The FIFO is still a FIFO: a failed command replaced nothing.
    struct stat st {};
    ASSERT_EQ(0, ::lstat(SessionFile(77).c_str(), &st));
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(StorageTest, TemporariesLeftByInterruptedSavesAreRemovedByInitAndDeleteAll) {
    const auto base = NewBase();
    ASSERT_EQ(1, base->InsertSession(1, "", "", "", "", "", ""));
    const std::set<std::string> others = {"Session_1.xml", "VQZCoreOpt.ini", "notes.tmp123456", "Session_2.xml.tmp1"};
    for (const auto& name : others)
        if (name != "Session_1.xml") WriteFile(File(name), "x");
    const auto leaveTemporaries = [&] {
        for (const char* name : {"Session_1.xml.tmpAb3dE9", "Session_9.xml.tmpZZZZZZ", "Other.XML.tmp000000"})
            WriteFile(File(name), "<LogFile><Sess");
    };

    leaveTemporaries();
    NewBase();
    EXPECT_EQ(others, Entries());
    EXPECT_EQ(1, NewBase()->GetLastSessionNumber());

    leaveTemporaries();
    EXPECT_EQ(1, base->DeleteAllSessions());
    EXPECT_EQ((std::set<std::string>{"VQZCoreOpt.ini", "notes.tmp123456", "Session_2.xml.tmp1"}), Entries());
}

// A link planted under a session file's name leads nowhere the storage goes: commands on that
// session are refused with the reason, what the link leads to is neither read nor changed,
// and no new session is written through a link.
TEST_F(StorageTest, SessionFilesAreNeverUsedThroughALink) {
    const auto base = NewBase();
    const std::string outside = tmp.file("elsewhere.xml");
    const std::string original = SessionXml(11, kFields);
    WriteFile(outside, original);
    ASSERT_EQ(0, ::symlink(outside.c_str(), SessionFile(11).c_str()));
    const std::function<void()> commands[] = {
        [&] { base->InsertEvent(11, 1, 2, "through the link", ""); },
        [&] { base->GetSessionInfo(11); },
    };
    for (const auto& command : commands) {
        try {
            command();
            ADD_FAILURE() << "a command went through the link";
        } catch (const NotASessionFile& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(SessionFile(11) + " is a symbolic link"))
                << e.what();
        }
    }
    EXPECT_EQ(original, ReadFile(outside));
    EXPECT_EQ(std::string::npos, base->GetAllSessions().find("<Session_11>"));

    // A dangling link under the next number's name: the new session takes another number and
    // nothing is made where the link points.
    ASSERT_EQ(0, ::symlink(tmp.file("made-through-a-link.xml").c_str(), SessionFile(12).c_str()));
    EXPECT_EQ(13, NewBase()->InsertSession(1, "", "", "", "", "", ""));
    EXPECT_FALSE(FileExists(tmp.file("made-through-a-link.xml")));

    // Deleting the session removes the link, not what it leads to.
    EXPECT_EQ(1, base->DeleteSession(11));
    EXPECT_EQ(original, ReadFile(outside));
}

// A save in progress in another process holds its temporary locked: a new instance (as a
// CONNECT_DB) leaves it alone, and removes it once that process is gone.
TEST_F(StorageTest, ATemporaryThatAnotherProcessHoldsIsLeftAlone) {
    MakeDirectories(folder);
    int toChild[2], fromChild[2];
    ASSERT_EQ(0, ::pipe(toChild));
    ASSERT_EQ(0, ::pipe(fromChild));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const LockedTemporary saving(SessionFile(4));
        const std::string name = saving.Path() + "\n";
        char c;
        if (::write(fromChild[1], name.data(), name.size()) != static_cast<ssize_t>(name.size()) ||
            ::read(toChild[0], &c, 1) != 1)
            _exit(1);
        _exit(0);  // killed as it were: the temporary keeps its name, its lock goes
    }
    std::string temporary;
    for (char c; ::read(fromChild[0], &c, 1) == 1 && c != '\n';) temporary += c;
    ASSERT_TRUE(FileExists(temporary));
    NewBase();
    EXPECT_TRUE(FileExists(temporary)) << "a temporary still held was taken for a stale one";
    EXPECT_EQ(1, ::write(toChild[1], "x", 1));
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    EXPECT_TRUE(FileExists(temporary));
    NewBase();
    EXPECT_FALSE(FileExists(temporary));
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) ::close(fd);
}

}  // namespace
}  // namespace vqz::storage::test
