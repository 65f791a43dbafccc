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

// A reset table reads and fills its own file; keys looked up with another default than before
// are reported once each, whatever table was current.
TEST(LanguageGlobal, ResetTableAndDefaultConflicts) {
    TempDir dir;
    ResetLanguageTable("Parlowen", dir.file("first.ini"));
    EXPECT_EQ(Translate("mesCheck", "Ошибка!"), "Ошибка!");
    ResetLanguageTable("Parlowen", dir.file("second.ini"));
    EXPECT_EQ(Translate("MESCHECK", "Ошибка!!!"), "Ошибка!!!");  // a fresh file: its own default
    EXPECT_EQ(Translate("mesCheck", "Ошибка?"), "Ошибка!!!");
    EXPECT_EQ(TranslateCommon("mesCheck", "Другая"), "Другая");  // another section, another key
    EXPECT_NE(ReadFile(dir.file("first.ini")).find("mesCheck"), std::string::npos);
    std::vector<std::string> conflicts;
    for (const std::string& c : DefaultConflicts())
        if (c.find("mesCheck") != std::string::npos || c.find("MESCHECK") != std::string::npos) conflicts.push_back(c);
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_EQ(conflicts[0], "Parlowen/MESCHECK: Ошибка! | Ошибка!!!");
}
