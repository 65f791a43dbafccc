#include "StorageFixture.h"

#include "platform/AtomicFile.h"
#include "platform/CoreOptionsText.h"

#include <array>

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

// Options whose text form (each value closed by a bar) GET_OPTIONS could not carry back are
// refused, whichever value makes them long, and nothing is written; up to that bound they are
// stored and read back whole.
TEST_F(StorageTest, OptionsThatCouldNotBeReadBackAreNotStored) {
    const auto base = NewBase();
    const std::size_t room = kMaxCoreOptionsText - 4;  // the values' bytes, their bars aside
    const std::array<std::string, 4> fit = {std::string(room / 4, 'm'), std::string(room / 4, 'c'),
                                            std::string(room / 4, 'w'), std::string(room - 3 * (room / 4), 't')};
    ASSERT_EQ(1, base->SetOptions(fit[0].c_str(), fit[1].c_str(), fit[2].c_str(), fit[3].c_str()));
    EXPECT_EQ(fit[0] + "|" + fit[1] + "|" + fit[2] + "|" + fit[3] + "|", base->GetOptions().value());
    const std::string stored = ReadFile(File("VQZCoreOpt.ini"));
    for (std::size_t longer = 0; longer < fit.size(); ++longer) {
        SCOPED_TRACE(longer);
        std::array<std::string, 4> values = fit;
        values[longer] += 'x';
        EXPECT_EQ(0, base->SetOptions(values[0].c_str(), values[1].c_str(), values[2].c_str(), values[3].c_str()));
        EXPECT_EQ("the options' text of 10000 bytes would not fit GET_OPTIONS's buffer of 10000 bytes, its NUL "
                  "included; nothing was written",
                  base->TakeReport());
        EXPECT_EQ(stored, ReadFile(File("VQZCoreOpt.ini")));
    }
}

TEST_F(StorageTest, OptionsIntoAMissingFolderFail) {
    const auto base = NewBase();
    std::filesystem::remove_all(folder);
    EXPECT_EQ(0, base->SetOptions("USR", "COM3", "D:\\Wav", "D:\\Tmp"));
    EXPECT_EQ("NoModem|COM1|C:\\|C:\\|", base->GetOptions().value());
}

}  // namespace
}  // namespace vqz::storage::test
