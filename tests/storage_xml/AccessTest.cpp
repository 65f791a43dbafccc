// Session files the plug-in may not write or lock: a torn file on a read-only disk is still
// answered, a lock another holds is waited on for a bounded time, a file its owner may not
// write is still deleted as rm deletes it.
#include "StorageFixture.h"

#include "storage_xml/SessionLocks.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vqz::storage::test {
namespace {

constexpr std::string_view kTail = "</Session></LogFile>";

// A session with two events whose last append a crash cut short: its repaired form, and the
// file written torn.
std::string TearLastAppend(CXMLBase& base, const std::string& file, int session) {
    EXPECT_EQ(1, base.InsertEvent(session, 1, 1, "first", ""));
    const std::string repaired = ReadFile(file);
    EXPECT_EQ(1, base.InsertEvent(session, 1, 2, "second", ""));
    const std::string whole = ReadFile(file);
    WriteFile(file, whole.substr(0, repaired.size() - kTail.size() + 30));
    return repaired;
}

TEST_F(SmallDiskTest, ATornFileThatCannotBeWrittenIsAnsweredRepairedAndRepairedLater) {
    const auto base = NewBase();
    const int n = base->InsertSession(1, "p", "", "", "", "", "");
    const std::string file = SessionFile(n);
    const std::string repaired = TearLastAppend(*base, file, n);
    const std::string torn = ReadFile(file);
    ASSERT_EQ(0, Remount(MS_RDONLY)) << std::strerror(errno);
    base->TakeNotes();

    EXPECT_EQ(repaired, base->GetSessionInfo(n).value_or("failed"));
    EXPECT_NE(std::string::npos, base->GetAllSessions().find("<Session_" + std::to_string(n) + ">"));
    EXPECT_EQ(torn, ReadFile(file));
    const Notes notes = base->TakeNotes();
    ASSERT_EQ(2u, notes.size());
    for (const std::string& note : notes) {
        EXPECT_NE(std::string::npos, note.find(file + " was torn by an append a crash cut short")) << note;
        EXPECT_NE(std::string::npos, note.find("cannot be repaired now")) << note;
        EXPECT_NE(std::string::npos, note.find(std::strerror(EROFS))) << note;
    }

    // Once the disk can be written, the next read writes the repair.
    ASSERT_EQ(0, Remount(0)) << std::strerror(errno);
    EXPECT_EQ(repaired, base->GetSessionInfo(n).value_or("failed"));
    EXPECT_EQ(repaired, ReadFile(file));
    const Notes written = base->TakeNotes();
    ASSERT_EQ(1u, written.size());
    EXPECT_NE(std::string::npos, written[0].find("were cut and its closing tags written again")) << written[0];
}

// Another holds a session file's lock: every command on it gives up after kLockWait and says why.
TEST_F(StorageTest, ALockHeldElsewhereIsAwaitedForABoundedTime) {
    const auto base = NewBase();
    const int n = base->InsertSession(1, "", "", "", "", "", "");
    const int holder = ::open(SessionFile(n).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(0, LockWholeFile(holder, LockMode::Exclusive, false));

    const std::function<void(CXMLBase&)> commands[] = {
        [&](CXMLBase& b) { b.InsertEvent(n, 1, 1, "", ""); },
        [&](CXMLBase& b) { b.GetSessionInfo(n); },
        [&](CXMLBase& b) { b.GetAllSessions(); },
        [&](CXMLBase& b) { b.DeleteSession(n); },
    };
    std::vector<std::future<std::string>> results;
    for (const auto& command : commands)
        results.push_back(std::async(std::launch::async, [&, this] {
            const auto own = NewBase();
            const auto start = std::chrono::steady_clock::now();
            std::string what = "no failure";
            try {
                command(*own);
            } catch (const StorageError& e) {
                what = e.what();
            }
            const auto waited = std::chrono::steady_clock::now() - start;
            EXPECT_GE(waited, kLockWait - std::chrono::milliseconds(100));
            EXPECT_LT(waited, kLockWait + std::chrono::seconds(3));
            return what;
        }));
    for (auto& result : results)
        EXPECT_EQ(SessionFile(n) + " is locked by another process: its lock was awaited for " +
                      std::to_string(kLockWait.count()) + " ms",
                  result.get());
    ::close(holder);
    EXPECT_EQ(1, base->InsertEvent(n, 1, 1, "", ""));
}

// Runs `work` in a child process as a user without the power to write every file (root writes
// files of mode 0444), in a test folder handed to that user; the child's exit status.
int AsPlainUser(const std::string& tree, const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(tree))
                if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0) _exit(90);
            if (::lchown(tree.c_str(), kNobody, kNobody) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                _exit(91);
        }
        _exit(work());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST_F(StorageTest, ASessionFileOfMode0444IsDeletedAsRmDeletesIt) {
    NewBase();
    const int status = AsPlainUser(tmp.path(), [&] {
        CXMLBase base;
        if (base.Init() != 1) return 10;
        const int one = base.InsertSession(1, "", "", "", "", "", "");
        const int two = base.InsertSession(1, "", "", "", "", "", "");
        if (::chmod(SessionFile(one).c_str(), 0444) != 0 || ::chmod(SessionFile(two).c_str(), 0444) != 0) return 11;
        if (::access(SessionFile(one).c_str(), W_OK) == 0) return 12;  // the user may write it after all
        if (base.DeleteSession(one) != 1 || std::filesystem::exists(SessionFile(one))) return 13;
        if (base.DeleteAllSessions() != 1 || std::filesystem::exists(SessionFile(two))) return 14;
        if (!base.TakeReport().empty()) return 15;
        return 0;
    });
    EXPECT_EQ(0, status);
}

// The same for a torn file this process may read but not write (mode 0444 in a writable folder).
TEST_F(StorageTest, ATornFileItMayNotWriteIsAnsweredRepairedAndRepairedOnceItMay) {
    NewBase();
    const int status = AsPlainUser(tmp.path(), [&] {
        CXMLBase base;
        if (base.Init() != 1) return 10;
        const int n = base.InsertSession(1, "", "", "", "", "", "");
        const std::string file = SessionFile(n);
        const std::string repaired = TearLastAppend(base, file, n);
        const std::string torn = ReadFile(file);
        if (::chmod(file.c_str(), 0444) != 0) return 11;
        base.TakeNotes();
        if (base.GetSessionInfo(n).value_or("") != repaired) return 12;
        if (base.GetAllSessions().find("<Session_" + std::to_string(n) + ">") == std::string::npos) return 13;
        if (ReadFile(file) != torn) return 14;
        const Notes notes = base.TakeNotes();
        if (notes.size() != 2 || notes[0].find(std::strerror(EACCES)) == std::string::npos) return 15;
        if (::chmod(file.c_str(), 0644) != 0) return 16;
        if (base.GetSessionInfo(n).value_or("") != repaired || ReadFile(file) != repaired) return 17;
        return 0;
    });
    EXPECT_EQ(0, status);
}

}  // namespace
}  // namespace vqz::storage::test
