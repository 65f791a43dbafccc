// Writing the object file: its name beside the script, and an atomic write that never leaves a
// partial or refused image behind.
#include <gtest/gtest.h>

#include "compiler/CSymbol.h"
#include "compiler/ObjectFile.h"
#include "compiler/ObjectImage.h"
#include "platform/AtomicFile.h"
#include "tests/platform/TempDir.h"

namespace vqz {
namespace {

// The extension is the part of the file name after its last dot, and a dot in a folder name does
// not count. A name with no dot, or whose only dot is its first character, gets ".obj" appended.
TEST(ObjectFileTest, PathReplacesTheExtensionOfTheFileName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"MAIN.mv", "MAIN.obj"},
        {"/home/op/calls/MAIN.mv", "/home/op/calls/MAIN.obj"},
        {"scripts/main.v2.mv", "scripts/main.v2.obj"},
        {"my.project/MAIN", "my.project/MAIN.obj"},
        {"dir/.mv", "dir/.mv.obj"},
    };
    for (const auto& [script, object] : cases)
        EXPECT_EQ(ObjectFilePath(script), object) << script;
}

// Each test writes into its own temporary folder; the image holds these eight code bytes, entry 0
// and whatever cells the test adds.
class ObjectFileWriteTest : public ::testing::Test {
protected:
    std::vector<std::unique_ptr<CSymbol>> cells;
    const std::uint8_t code[8] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0x0E};
    test::TempDir dir;
    std::string path = dir.file("MAIN.obj");
};

// The older file is replaced as a whole, so its contents equal the image BuildObjectImage makes
// from the same code, entry and cells.
TEST_F(ObjectFileWriteTest, WritesTheImageAndReplacesAnOlderFile)
{
    test::WriteFile(path, "old");
    cells.push_back(std::make_unique<CStringSymbol>(0, "Hi"));
    std::string error;
    ASSERT_TRUE(WriteObjectFile(path, code, 0, cells, &error)) << error;
    EXPECT_EQ(test::ReadFile(path), BuildObjectImage(code, 0, cells));
}

// Three writes are refused: one whose image is larger than a 1000-byte file size limit, one with a
// 300-character string cell, and one into a folder that does not exist. None of them touches the
// older file or creates the target.
TEST_F(ObjectFileWriteTest, FailureLeavesTheOlderFileAsItWas)
{
    test::WriteFile(path, "old");
    std::string error;
    {
        test::FileSizeLimit full(1000);  // a disk too full for the image
        EXPECT_FALSE(WriteObjectFile(path, code, 0, cells, &error));
    }
    EXPECT_FALSE(error.empty());
    cells.push_back(std::make_unique<CStringSymbol>(0, std::string(300, 'x')));
    error.clear();
    EXPECT_FALSE(WriteObjectFile(path, code, 0, cells, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(WriteObjectFile(dir.file("missing/MAIN.obj"), code, 0, {}, &error));

    EXPECT_EQ(test::ReadFile(path), "old");
    EXPECT_FALSE(FileExists(dir.file("missing/MAIN.obj")));
}

}  // namespace
}  // namespace vqz
