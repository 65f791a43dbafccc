/*
 * Tests the atomic saves, each in its own TempDir, using SyscallFaults plans that record flushes,
 * shorten writes or make writes and closes fail. A save writes a temporary beside its target and
 * renames it over the target. The tests check content and permissions, that no temporary is left
 * after success or failure, that links lead to their target, and how temporaries are named and
 * traced back. They also check that stale temporaries are removed while one a running save holds
 * locked is kept.
 */
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

#include "SyscallFaults.h"
#include "TempDir.h"
#include "tests/platform/TestThread.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vqz;
using namespace vqz::test;

namespace {

// Names of the folder's entries, used to show that nothing but the target is left.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

}  // namespace

TEST(AtomicFile, ReplacesContentAndKeepsMode) {
    TempDir dir;
    const auto path = dir.file("a.xml");
    ASSERT_TRUE(SaveFileAtomic(path, "first"));
    // The mode is changed after the first save, so the second save has to carry over a mode the
    // umask did not give.
    chmod(path.c_str(), 0600);
    // The length-taking constructor keeps the NUL byte, so the save must write by length rather
    // than stop at the NUL.
    ASSERT_TRUE(SaveFileAtomic(path, std::string("se\0cond", 7)));
    EXPECT_EQ(ReadFile(path), std::string("se\0cond", 7));
    struct stat st {};
    stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Nothing but the file itself is left in the folder.
    int count = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) { (void)e; ++count; }
    EXPECT_EQ(count, 1);
}

// A new file is created as open(2) creates one, 0666 less the umask, and a new folder as mkdir
// creates one, 0777 less the umask; a replaced file keeps its permissions whatever the umask.
TEST(AtomicFile, NewFilesFollowTheUmask) {
    // umask can be read only by setting it, so the old mask is kept and put back after each case
    // and at the end, because later tests in the process inherit it.
    const mode_t saved = ::umask(0);
    // Both save functions are run with null reason and code pointers, so neither output is
    // required.
    for (const auto save : {&SaveFileAtomic, &SaveDerivedFileAtomic})
    for (const mode_t mask : {mode_t{077}, mode_t{022}, mode_t{0}, mode_t{027}}) {
        TempDir dir;
        ::umask(mask);
        ASSERT_TRUE(save(dir.file("new.xml"), "x", nullptr, nullptr)) << mask;
        WriteFile(dir.file("old.xml"), "old");
        ::chmod(dir.file("old.xml").c_str(), 0640);
        ASSERT_TRUE(save(dir.file("old.xml"), "new", nullptr, nullptr)) << mask;
        ASSERT_TRUE(MakeDirectories(dir.file("a/b")));
        ::umask(saved);
        struct stat st {};
        for (const char* folder : {"a", "a/b"}) {
            ASSERT_EQ(0, ::stat(dir.file(folder).c_str(), &st));
            // For mask 027, folders come out 0777 & ~027 = 0750 and a new file 0666 & ~027 = 0640.
            EXPECT_EQ(0777u & ~mask, st.st_mode & 07777) << folder << " " << std::oct << mask;
        }
        ASSERT_EQ(0, ::stat(dir.file("new.xml").c_str(), &st));
        EXPECT_EQ(0666u & ~mask, st.st_mode & 07777) << std::oct << mask;
        ASSERT_EQ(0, ::stat(dir.file("old.xml").c_str(), &st));
        // The replaced file stays 0640 even under mask 077, which would give a new file 0600.
        EXPECT_EQ(0640u, st.st_mode & 07777) << std::oct << mask;
    }
    ::umask(saved);
}

TEST(AtomicFile, FailedWriteLeavesOldFileAndNoTemporary) {
    TempDir dir;
    const auto path = dir.file("a.ini");
    WriteFile(path, "old");
    std::string why;
    {
        FileSizeLimit full(16);
        // A 100-byte save under the 16-byte limit must fail while writing and leave the old
        // content.
        EXPECT_FALSE(SaveFileAtomic(path, std::string(100, 'n'), &why));
    }
    // The reason names the file.
    EXPECT_NE(why.find(path), std::string::npos);
    EXPECT_EQ(ReadFile(path), "old");
    int count = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) { (void)e; ++count; }
    EXPECT_EQ(count, 1);
    // A target whose folder does not exist fails; the folder is not created.
    EXPECT_FALSE(SaveFileAtomic(dir.file("missing/a.ini"), "x", &why));
}

TEST(AtomicFile, ReadWholeFileOfMissingFileIsEmptyOptional) {
    TempDir dir;
    // A missing file gives no value, while an empty file gives an empty value, so callers can tell
    // the two apart.
    EXPECT_FALSE(ReadWholeFile(dir.file("nope")).has_value());
    WriteFile(dir.file("yes"), "");
    ASSERT_TRUE(ReadWholeFile(dir.file("yes")).has_value());
    EXPECT_TRUE(FileExists(dir.file("yes")));
    EXPECT_TRUE(DirectoryExists(dir.path()));
    // A folder exists as a directory but not as a file.
    EXPECT_FALSE(FileExists(dir.path()));
}

TEST(AtomicFile, ALinkIsWrittenThroughToItsTarget) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("real"));
    WriteFile(dir.file("real/a.ini"), "old");
    chmod(dir.file("real/a.ini").c_str(), 0600);
    struct Case {
        std::string link, target, file;  // the link's name, what it holds, the file it leads to
    };
    const Case cases[] = {
        {"absolute.ini", dir.file("real/a.ini"), dir.file("real/a.ini")},
        {"relative.ini", "real/a.ini", dir.file("real/a.ini")},
        {"chained.ini", "relative.ini", dir.file("real/a.ini")},
        {"dangling.ini", "real/new.ini", dir.file("real/new.ini")},
    };
    // Each save must write the file the link leads to and leave the link itself in place. The
    // chained case goes through relative.ini, made by the case before it, and the dangling case
    // creates its target.
    for (const Case& c : cases) {
        ASSERT_EQ(0, symlink(c.target.c_str(), dir.file(c.link).c_str())) << c.link;
        std::string why;
        ASSERT_TRUE(SaveFileAtomic(dir.file(c.link), "via " + c.link, &why)) << why;
        EXPECT_TRUE(std::filesystem::is_symlink(dir.file(c.link))) << c.link;
        EXPECT_EQ(ReadFile(c.file), "via " + c.link);
    }
    struct stat st {};
    stat(dir.file("real/a.ini").c_str(), &st);
    // The real file's mode survives writes through every link.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Only the two targets remain in real/, so no temporary was left beside them.
    EXPECT_EQ((std::set<std::string>{"a.ini", "new.ini"}), Names(dir.file("real")));
}

TEST(AtomicFile, TheFolderIsFlushedAfterTheRename) {
    TempDir dir;
    SyscallPlan plan;
    {
        ScopedSyscallPlan faults(plan);
        ASSERT_TRUE(SaveFileAtomic(dir.file("a.xml"), "data"));
    }
    // Two flushes: first the temporary's data, then the folder, so the rename is recorded too.
    ASSERT_EQ(2u, plan.flushed.size());
    EXPECT_NE(std::string::npos, plan.flushed[0].find("a.xml.tmp"));  // the data, under its temporary name
    // The folder is compared in its resolved form, which is the form the plan recorded.
    EXPECT_EQ(std::filesystem::canonical(dir.path()).string(), plan.flushed[1]);
}

TEST(AtomicFile, ADerivedOutputIsReplacedWithoutFlushes) {
    TempDir dir;
    WriteFile(dir.file("a.obj"), "old");
    SyscallPlan plan;
    {
        ScopedSyscallPlan faults(plan);
        ASSERT_TRUE(SaveDerivedFileAtomic(dir.file("a.obj"), "new"));
    }
    // A derived output is replaced with no flush at all, neither of data nor of the folder.
    EXPECT_TRUE(plan.flushed.empty());
    EXPECT_EQ("new", ReadFile(dir.file("a.obj")));
    EXPECT_EQ((std::set<std::string>{"a.obj"}), Names(dir.path()));
}

// Parts are written one after another, however little each call takes.
TEST(AtomicFile, PartsAreWrittenWholeAndInOrderThroughShortWrites) {
    TempDir dir;
    WriteFile(dir.file("a.obj"), "old");
    const std::string_view parts[] = {"ab", "", "cdefgh", "i", "", "jklmnopq"};
    // Limits of 1 and 3 bytes split parts across many write calls, and the empty parts must not
    // stop the loop.
    for (const std::size_t atMost : {std::size_t{1}, std::size_t{3}, std::size_t{0}}) {
        SyscallPlan plan;
        plan.mark = ".tmp";
        plan.writeAtMost = atMost;
        {
            ScopedSyscallPlan faults(plan);
            ASSERT_TRUE(SaveDerivedPartsAtomic(dir.file("a.obj"), parts)) << atMost;
        }
        EXPECT_EQ("abcdefghijklmnopq", ReadFile(dir.file("a.obj"))) << atMost;
        EXPECT_EQ((std::set<std::string>{"a.obj"}), Names(dir.path()));
    }
}

TEST(AtomicFile, FailuresReportTheirOwnReason) {
    const std::string eio = std::strerror(EIO);
    for (const auto save : {&SaveFileAtomic, &SaveDerivedFileAtomic})
    for (const bool closeFails : {true, false}) {
        TempDir dir;
        WriteFile(dir.file("a.ini"), "old");
        SyscallPlan plan;
        plan.mark = ".tmp";
        plan.closeFailsWithEio = closeFails;
        // One run fails at close with EIO and the other writes nothing; both must report EIO as
        // text and as a code.
        plan.writeWritesNothing = !closeFails;
        std::string why;
        int code = 0;
        {
            ScopedSyscallPlan faults(plan);
            // errno is set beforehand, so a reason taken from a leftover errno would show ENOENT
            // and fail the checks.
            errno = ENOENT;  // what an earlier call may have left behind
            EXPECT_FALSE(save(dir.file("a.ini"), "new", &why, &code));
        }
        EXPECT_NE(std::string::npos, why.find(eio)) << why;
        EXPECT_EQ(code, EIO);  // for callers that word the reason themselves
        EXPECT_EQ("old", ReadFile(dir.file("a.ini")));
        EXPECT_EQ((std::set<std::string>{"a.ini"}), Names(dir.path()));
    }
}

TEST(AtomicFile, TemporaryNamesLeadBackToTheirTarget) {
    TempDir dir;
    SyscallPlan plan;
    {
        ScopedSyscallPlan faults(plan);
        ASSERT_TRUE(SaveFileAtomic(dir.file("Session_3.xml"), "x"));
    }
    // The temporary's name is the first flushed path after its last slash.
    const std::string temporary = plan.flushed.at(0).substr(plan.flushed.at(0).rfind('/') + 1);
    EXPECT_EQ(std::optional<std::string>("Session_3.xml"), AtomicSaveTarget(temporary));
    // The refused names show that a temporary needs a target name before .tmp and exactly six
    // characters after it: five, seven or none do not count.
    for (const char* name : {"Session_3.xml", "a.tmp12345", ".tmpABCDEF", "a.tmpABCDEFG", "notes.tmp"})
        EXPECT_EQ(std::nullopt, AtomicSaveTarget(name)) << name;
}

// A file whose name the folder holds can be saved, however little room its name leaves: the
// temporary is named after the target while the folder holds that name, and takes the short
// form, which names no target, when it does not.
TEST(AtomicFile, EveryNameTheFolderHoldsCanBeSaved) {
    TempDir dir;
    // pathconf gives this folder's longest file name; room is the ten characters that .tmp and six
    // more add to a target's name.
    const auto longest = static_cast<std::size_t>(::pathconf(dir.path().c_str(), _PC_NAME_MAX));
    ASSERT_GT(longest, 20u);
    const std::size_t room = std::string(".tmpABCDEF").size();
    // The lengths straddle the edge: at longest - room the named temporary still fits, while at
    // longest - room + 1 the short form must be taken.
    for (const std::size_t length : {std::size_t{5}, longest - room, longest - room + 1, longest - 5, longest}) {
        SCOPED_TRACE(length);
        // Names are padded with m up to the length and end in .mmd.
        const std::string name = std::string(length - 4, 'm') + ".mmd";
        for (const auto save : {&SaveFileAtomic, &SaveDerivedFileAtomic}) {
            std::string why;
            EXPECT_TRUE(save(dir.file(name), "first", &why, nullptr)) << why;
            EXPECT_TRUE(save(dir.file(name), "second", &why, nullptr)) << why;
            EXPECT_EQ("second", ReadFile(dir.file(name)));
            EXPECT_EQ((std::set<std::string>{name}), Names(dir.path()));
        }
        SyscallPlan plan;
        {
            ScopedSyscallPlan faults(plan);
            ASSERT_TRUE(SaveFileAtomic(dir.file(name), "third"));
        }
        const std::string temporary = BaseName(plan.flushed.at(0));
        EXPECT_LE(temporary.size(), longest);
        // A temporary names its target only while name and room fit within the longest name.
        if (length + room <= longest)
            EXPECT_EQ(std::optional<std::string>(name), AtomicSaveTarget(temporary)) << temporary;
        else
            EXPECT_EQ(std::nullopt, AtomicSaveTarget(temporary)) << temporary;
        // Removing the file leaves the folder empty for the next length, so Names sees only the
        // one name.
        std::filesystem::remove(dir.file(name));
    }
}

TEST(AtomicFile, RegularFileReadsTellWhatTheyFound) {
    using Status = RegularFileRead::Status;
    TempDir dir;
    WriteFile(dir.file("small"), "12345");
    ASSERT_EQ(0, mkfifo(dir.file("fifo").c_str(), 0644));
    // The link leads to a character device, which is not a regular file, so it must be refused
    // without reading it.
    ASSERT_EQ(0, symlink("/dev/zero", dir.file("zero").c_str()));
    struct Case {
        std::string name;
        std::size_t limit;
        Status status;
    };
    // A limit equal to the size reads the file, and one byte less is too large. A fifo, a link to
    // a device and a folder are not regular files, and no case but the read returns bytes.
    const Case cases[] = {
        {"small", 5, Status::Read},     {"small", 4, Status::TooLarge}, {"missing", 5, Status::Missing},
        {"fifo", 5, Status::NotRegular}, {"zero", 5, Status::NotRegular}, {".", 5, Status::NotRegular},
    };
    for (const Case& c : cases) {
        const RegularFileRead read = ReadRegularFile(dir.file(c.name), c.limit);
        EXPECT_EQ(c.status, read.status) << c.name << " " << c.limit;
        EXPECT_EQ(c.status == Status::Read ? "12345" : "", read.bytes) << c.name;
    }
    int error = 0;
    EXPECT_FALSE(ReadWholeFile(dir.file("missing"), &error));
    // With an error pointer, a missing file reports ENOENT.
    EXPECT_EQ(ENOENT, error);
}

// A save killed between its temporary and the rename leaves the temporary; the next settings
// write of that file removes it, but never the temporary of a save still under way (held
// locked) nor another file's.
TEST(AtomicFile, ASettingsWriteRemovesTheTemporariesKilledSavesOfItsFileLeft) {
    TempDir dir;
    const std::string settings = dir.file("VQZCoreOpt.ini");
    ASSERT_TRUE(SaveFileAtomic(settings, "[A]\nk=v\n"));
    // The leftovers are three temporaries of the settings file, one of another file, and
    // VQZCoreOpt.ini.tmp, which lacks the six characters and names no target.
    for (const char* name : {"VQZCoreOpt.ini.tmpAbc123", "VQZCoreOpt.ini.tmpZzzzzz", "VQZCoreOpt.ini.tmpHeld00",
                             "Adapter.ini.tmpXyz789", "VQZCoreOpt.ini.tmp"})
        ASSERT_TRUE(SaveFileAtomic(dir.file(name), "left"));
    const int held = ::open(dir.file("VQZCoreOpt.ini.tmpHeld00").c_str(), O_RDONLY | O_CLOEXEC);
    // The lock on tmpHeld00 stands for a save still under way, which the cleaning must leave
    // alone.
    ASSERT_EQ(0, ::flock(held, LOCK_EX));
    // The settings write is what removes the other two temporaries of its file.
    IniFile(settings).WriteString("A", "k", "w");
    ::close(held);
    EXPECT_EQ((std::set<std::string>{"VQZCoreOpt.ini", "VQZCoreOpt.ini.tmpHeld00", "Adapter.ini.tmpXyz789",
                                     "VQZCoreOpt.ini.tmp"}),
              Names(dir.path()));
    EXPECT_EQ(std::optional<std::string>("[A]\nk=w\n"), ReadWholeFile(settings));
    // A save's own temporary is held until it is renamed: a cleaner running all the while
    // makes no save fail.
    std::atomic<bool> saving{true};
    // The cleaner runs without pause during 500 saves; a save whose temporary it removed would
    // fail and be counted.
    vqz::test::TestThread cleaner([&] {
        while (saving) RemoveStaleSaveTemporaries(settings);
    });
    int failed = 0;
    std::string why;
    for (int i = 0; i < 500; ++i)
        if (!SaveDerivedFileAtomic(settings, std::to_string(i), &why)) ++failed;
    // The cleaner is stopped and joined before the count is checked; why holds the last failure's
    // reason.
    saving = false;
    cleaner.join();
    EXPECT_EQ(0, failed) << why;
}
