#include "StorageFixture.h"

#include "platform/AtomicFile.h"

namespace vqz::storage::test {
namespace {

TEST_F(StorageTest, OptionDefaultsWithoutCreatingTheFile) {
    const auto base = NewBase();
    EXPECT_EQ("NoModem|COM1|C:\\|C:\\|", base->GetOptions().value());
    EXPECT_FALSE(FileExists(File("VQZCoreOpt.ini")));

    WriteFile(File("VQZCoreOpt.ini"), "[VQZ.Core Configuration]\r\ncomport = COM4 \r\n");
    EXPECT_EQ("NoModem|COM4|C:\\|C:\\|", base->GetOptions().value());
}

TEST_F(StorageTest, OptionsRoundTripInOneRewrite) {
    const auto base = NewBase();
    WriteFile(File("VQZCoreOpt.ini"), "; kept\r\n[Other]\r\nA=1\r\n");
    EXPECT_EQ(1, base->SetOptions("USR", "COM3", "D:\\Wav", "D:\\Tmp"));
    EXPECT_EQ("USR|COM3|D:\\Wav|D:\\Tmp|", base->GetOptions().value());
    EXPECT_EQ("; kept\r\n[Other]\r\nA=1\r\n[VQZ.Core Configuration]\r\nModem=USR\r\nCOMPort=COM3\r\n"
              "WaveDir=D:\\Wav\r\nTempDir=D:\\Tmp\r\n",
              ReadFile(File("VQZCoreOpt.ini")));

    EXPECT_EQ(1, base->SetOptions("", "\xCA\xCE\xCC", "", ""));
    EXPECT_EQ("|\xCA\xCE\xCC|||", base->GetOptions().value());

    // A value that would add a line of its own is refused, and none of the four is written.
    EXPECT_EQ(0, base->SetOptions("X", "COM9\r\nModem=Y", "a", "b"));
    EXPECT_EQ("|\xCA\xCE\xCC|||", base->GetOptions().value());
    EXPECT_EQ(1, NewBase()->SetOptions("A", "B", "C", "D"));
    EXPECT_EQ("A|B|C|D|", base->GetOptions().value());
}

TEST_F(StorageTest, OptionsIntoAMissingFolderFail) {
    const auto base = NewBase();
    std::filesystem::remove_all(folder);
    EXPECT_EQ(0, base->SetOptions("USR", "COM3", "D:\\Wav", "D:\\Tmp"));
    EXPECT_EQ("NoModem|COM1|C:\\|C:\\|", base->GetOptions().value());
}

}  // namespace
}  // namespace vqz::storage::test
