/*
 * Checks how source text is split into lines and how file names are resolved against a provider's
 * folder.
 */
#include <gtest/gtest.h>

#include "../platform/TempDir.h"
#include "compiler/SourceProvider.h"

namespace vqz {
namespace {

TEST(SourceLines, SplitKeepsEveryByteAndLongLines) {
    const std::string longLine(70000, 'a');
    struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\nc", {"a", "b", "c"}},
        {"a\n\n", {"a", ""}},
        {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
        {"a\rb\n", {"a\rb"}},
        {"a\r", {"a\r"}},                 // a CR ends a line only before an LF
        {"\r\n\r\nb\r\n", {"", "", "b"}},
        {longLine + "\nafter", {longLine, "after"}},
    };
    // The whole vector of lines is compared, so a missing or extra empty line fails the case.
    for (const auto& c : cases) EXPECT_EQ(SplitSourceLines(c.text), c.lines);
}

TEST(SourceFiles, DiskNamesResolveInTheProvidersFolderOnly) {
    test::TempDir dir;
    test::WriteFile(dir.file("main.mv"), "int $x;\r\n");
    std::string lines;
    EXPECT_TRUE(SourceFiles(dir.path()).ReadDiskFile("main.mv", lines));
    EXPECT_EQ(SplitSourceLines(lines), std::vector<std::string>{"int $x;"});
    // An absolute path is found even when the provider's folder does not exist.
    EXPECT_TRUE(SourceFiles("/nonexistent").ReadDiskFile(dir.file("main.mv"), lines));
    // With an empty folder, a relative name is not found.
    EXPECT_FALSE(SourceFiles("").ReadDiskFile("main.mv", lines));
    EXPECT_FALSE(SourceFiles(dir.path()).ReadDiskFile("missing.mv", lines));
    EXPECT_FALSE(SourceFiles("/").ReadDiskFile(dir.path(), lines));  // a folder is no source
}

}  // namespace
}  // namespace vqz
