#include "common/Language.h"

#include "platform/Paths.h"
#include "platform/AtomicFile.h"
#include "../platform/TempDir.h"

#include <gtest/gtest.h>

using namespace vqz;
using namespace vqz::test;

// One test: the process-wide table has a single life.
TEST(LanguageGlobal, BeforeAndAfterInitialisation) {
    const std::string programIni = JoinPath(ProgramFolder(), "language.ini");
    const bool existed = FileExists(programIni);
    EXPECT_EQ(Translate("mesHello", "Привет"), "");
    EXPECT_EQ(TranslateCommon("Warning", "Внимание!"), "");
    EXPECT_EQ(FileExists(programIni), existed);

    TempDir dir;
    InitLanguage("Parlowen", dir.file("language.ini"));
    EXPECT_EQ(Translate("mesHello", "Привет"), "Привет");
    EXPECT_EQ(TranslateCommon("Warning", "Внимание!"), "Внимание!");
    CLanguage& again = CLanguage::Instance(dir.file("other.ini"), "Quintaro");
    EXPECT_EQ(again.FileName(), dir.file("language.ini"));
    EXPECT_EQ(again.Section(), "Parlowen");
    EXPECT_TRUE(FileExists(dir.file("language.ini")));
    EXPECT_FALSE(FileExists(dir.file("other.ini")));
}

TEST(LanguageGlobal, EmptyFileNameMeansProgramFolder) {
    CLanguage table("", "Flowsmith");
    EXPECT_EQ(table.FileName(), JoinPath(ProgramFolder(), "language.ini"));
}
