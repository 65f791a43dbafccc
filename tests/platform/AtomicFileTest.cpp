#include "platform/AtomicFile.h"

#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vqz;
using namespace vqz::test;

TEST(AtomicFile, ReplacesContentAndKeepsMode) {
    TempDir dir;
    const auto path = dir.file("a.xml");
    ASSERT_TRUE(SaveFileAtomic(path, "first"));
    chmod(path.c_str(), 0600);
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

TEST(AtomicFile, FailedWriteLeavesOldFileAndNoTemporary) {
    TempDir dir;
    const auto path = dir.file("a.ini");
    WriteFile(path, "old");
    std::string why;
    {
        FileSizeLimit full(16);
        EXPECT_FALSE(SaveFileAtomic(path, std::string(100, 'n'), &why));
    }
    EXPECT_NE(why.find(path), std::string::npos);
    EXPECT_EQ(ReadFile(path), "old");
    int count = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) { (void)e; ++count; }
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(SaveFileAtomic(dir.file("missing/a.ini"), "x", &why));
}

TEST(AtomicFile, ReadWholeFileOfMissingFileIsEmptyOptional) {
    TempDir dir;
    EXPECT_FALSE(ReadWholeFile(dir.file("nope")).has_value());
    WriteFile(dir.file("yes"), "");
    ASSERT_TRUE(ReadWholeFile(dir.file("yes")).has_value());
    EXPECT_TRUE(FileExists(dir.file("yes")));
    EXPECT_TRUE(DirectoryExists(dir.path()));
    EXPECT_FALSE(FileExists(dir.path()));
}
