/*
 * Tests CLanguage over a file in a temporary folder. A lookup returns the file's non-empty value
 * if there is one; otherwise it writes the default in Windows-1251 under the section and returns
 * it. Section and key names match without regard to case. An unwritable file, or a default that
 * Windows-1251 cannot hold, still yields the default.
 */
#include "common/Language.h"

#include "platform/Cp1251.h"
#include "../platform/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vqz;
using namespace vqz::test;

TEST(Language, FirstLookupWritesDefaultInWindows1251) {
    TempDir dir;
    CLanguage table(dir.file("language.ini"), "Flowsmith");
    EXPECT_EQ(table.GetText("actCompile", "Компилировать"), "Компилировать");
    EXPECT_EQ(ReadFile(dir.file("language.ini")),
              "[Flowsmith]\r\nactCompile=" + Utf8ToCp1251("Компилировать") + "\r\n");
}

TEST(Language, FileValueWinsEmptyValueIsRefilled) {
    TempDir dir;
    const std::string file = dir.file("language.ini");
    // The section is written in lower case and the lookup below uses "GIVEN", so neither name is
    // matched by case.
    WriteFile(file, "[flowsmith]\r\nGiven=" + Utf8ToCp1251("Свой текст") + "\r\nBlank=\r\n");
    CLanguage table(file, "Flowsmith");
    EXPECT_EQ(table.GetText("GIVEN", "По умолчанию"), "Свой текст");
    // An empty value counts as missing: the default replaces it on the same line and the order of
    // keys is kept.
    EXPECT_EQ(table.GetText("Blank", "Заполнено"), "Заполнено");
    EXPECT_EQ(ReadFile(file), "[flowsmith]\r\nGiven=" + Utf8ToCp1251("Свой текст") + "\r\nBlank=" +
                                  Utf8ToCp1251("Заполнено") + "\r\n");
    // An edit of the file shows at the next lookup, and a key keeps the first default written.
    WriteFile(file, "[Flowsmith]\r\nGiven=new\r\n");
    // The rewritten file is read again at this lookup, so its new value shows.
    EXPECT_EQ(table.GetText("Given", "x"), "new");
    EXPECT_EQ(table.GetText("compIf", "Выбор"), "Выбор");
    // The previous line stored "Выбор" for compIf, so this second default is ignored.
    EXPECT_EQ(table.GetText("compIf", "Условие"), "Выбор");
}

TEST(Language, CommonSectionAndEmptySection) {
    TempDir dir;
    const std::string file = dir.file("language.ini");
    CLanguage flowsmith(file, "Flowsmith");
    EXPECT_EQ(flowsmith.GetCommonText("Warning", "Внимание!"), "Внимание!");
    CLanguage common(file, "");
    // An empty section falls back to VQZ_Calvarel, the section GetCommonText writes to, so all
    // three keys end up under one header.
    EXPECT_EQ(common.Section(), "VQZ_Calvarel");
    EXPECT_EQ(common.GetText("Error", "Ошибка!"), "Ошибка!");
    EXPECT_EQ(common.GetCommonText("Cancel", "Отмена"), "Отмена");
    EXPECT_EQ(ReadFile(file), "[VQZ_Calvarel]\r\nWarning=" + Utf8ToCp1251("Внимание!") + "\r\nError=" +
                                  Utf8ToCp1251("Ошибка!") + "\r\nCancel=" + Utf8ToCp1251("Отмена") + "\r\n");
}

TEST(Language, TwoProgramsWritingAlternatelyKeepBothSections) {
    TempDir dir;
    const std::string file = dir.file("language.ini");
    // Two tables share one file and write in turn, so each write has to keep the lines the other
    // table added.
    CLanguage parlowen(file, "Parlowen"), quintaro(file, "Quintaro");
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(parlowen.GetText("p" + n, "П" + n), "П" + n);
        EXPECT_EQ(quintaro.GetText("q" + n, "К" + n), "К" + n);
    }
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(parlowen.GetText("p" + n, "other"), "П" + n);
        EXPECT_EQ(quintaro.GetText("q" + n, "other"), "К" + n);
        EXPECT_EQ(parlowen.GetText("q" + n, "own"), "own");  // sections stay apart
    }
}

TEST(Language, UnwritableFileGivesDefaultsWithoutException) {
    TempDir dir;
    // A folder standing where the file should be cannot be written, even by root.
    ::mkdir(dir.file("language.ini").c_str(), 0755);
    CLanguage table(dir.file("language.ini"), "Quintaro");
    EXPECT_EQ(table.GetText("mesUser", "Пользователь"), "Пользователь");
    FileSizeLimit full(1);
    CLanguage other(dir.file("other.ini"), "Quintaro");
    EXPECT_EQ(other.GetText("mesPass", "Пароль"), "Пароль");
}

TEST(Language, DefaultOutsideTheCodePageIsReturnedButNotWritten) {
    TempDir dir;
    CLanguage table(dir.file("language.ini"), "Flowsmith");
    // "日本" has no Windows-1251 form, so it is returned but nothing is written, not even the
    // section header.
    EXPECT_EQ(table.GetText("k", "日本"), "日本");
    EXPECT_EQ(ReadFile(dir.file("language.ini")), "");
}
