/*
 * Checks the journal export, the viewer's message texts, the address-box rules and the settings
 * file. The export tests drive ExportJournal through scripted prompts and a temporary folder, then
 * read the written HTML back as bytes. The settings test writes through ViewerSettings and rereads
 * both the object and the raw file. Non-ASCII text is matched as raw bytes, so the file's encoding
 * is checked, not only its characters.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "qtsupport/ScriptedPrompts.h"
#include "tests/platform/TempDir.h"
#include "viewer/core/DialogRules.h"
#include "viewer/core/HtmlExport.h"
#include "viewer/core/ReplyXml.h"
#include "viewer/core/JournalGrid.h"
#include "viewer/core/ViewerSettings.h"

namespace vqz::viewer {
namespace {

TEST(HtmlExport, ProposedNameAndEscapedWindows1251Table) {
    // The name is J, then day, month and year, an underscore, then hour, minute and second. Each
    // part is padded to two digits (the year to four), so an hour of 9 reads 09.
    EXPECT_EQ(ProposedExportName(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2))), "J07032026_090502.html");
    EXPECT_EQ(ProposedExportName(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))), "J31122026_235959.html");

    JournalGrid grid;
    grid.Reset({"ID", "Тип"});
    grid.SetCell(0, 1, "1");
    grid.SetCell(1, 1, "<b>Иванов & Co</b>");
    test::TempDir dir;
    // The target already exists, yet the save dialog is the only prompt shown: an existing file is
    // written over without a further question.
    test::WriteFile(dir.file("ex.html"), "old content");
    ScriptedPrompts prompts;
    test::WriteFile(dir.file("viewer.ini"), "[Adapter]\nFolder=" + dir.path() + "/\n");
    // The scripted save dialog returns this path as the user's choice.
    prompts.fileNames = {QString::fromStdString(dir.file("ex.html"))};
    ExportJournal(prompts, ViewerSettings(dir.file("viewer.ini")), grid, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, "save");
    EXPECT_EQ(prompts.shown[0].text, "HTML files|*.html");
    const std::string html = test::ReadFile(dir.file("ex.html"));
    EXPECT_NE(html.find("width=\"100%\""), std::string::npos);
    EXPECT_NE(html.find("<th>ID</th><th>\xD2\xE8\xEF</th>"), std::string::npos);
    // Markup inside a cell is escaped, so the angle brackets and the ampersand come out as
    // entities and the cell text shows literally.
    EXPECT_NE(html.find("<td>&lt;b&gt;\xC8\xE2\xE0\xED\xEE\xE2 &amp; Co&lt;/b&gt;</td>"), std::string::npos);

    // A cancelled dialog writes nothing; a folder that cannot be written is an error.
    ExportJournal(prompts, ViewerSettings(dir.file("viewer.ini")), grid, QDateTime::currentDateTime());
    // Called directly with a path under a folder that does not exist, the failure surfaces as an
    // exception rather than a box.
    EXPECT_THROW(ExportGridHtml(grid, QString::fromStdString(dir.file("no/such/folder/x.html"))), std::runtime_error);
}

// What a failed export and a broken reply put on the screen is worded from the message table; the
// system's or the XML reader's own detail follows as it came.
TEST(ViewerTexts, AFailedExportAndABrokenReplySpeakTheUsersLanguage) {
    JournalGrid grid;
    grid.Reset({"ID"});
    test::TempDir dir;
    const QString path = QString::fromStdString(dir.file("no/such/folder/x.html"));
    try {
        ExportGridHtml(grid, path);
        ADD_FAILURE() << "the export did not fail";
    } catch (const std::runtime_error& e) {
        const QStringList lines = QString::fromUtf8(e.what()).split('\n');
        ASSERT_EQ(lines.size(), 2) << e.what();
        EXPECT_EQ(lines[0], "Не удаётся записать файл " + path + ".");
        EXPECT_EQ(lines[1], "Нет такого файла или каталога");
    }
    try {
        // Unclosed elements make the reply invalid, and the message ends with the line and column
        // where the reader stopped.
        ParseXml("<LogFile><Session_1><ID>1</ID>");
        ADD_FAILURE() << "the reply was taken";
    } catch (const XmlError& e) {
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.startsWith("Ошибка в XML-ответе адаптера: ")) << e.what();
        EXPECT_TRUE(text.contains(QRegularExpression("\\(строка 1, столбец \\d+\\)$"))) << e.what();
    }
}

TEST(DialogRules, AddressSplitJoinAndBoxSteps) {
    using A = std::array<QString, 4>;
    EXPECT_EQ(SplitAddress("10.1.20.7"), (A{"10", "1", "20", "7"}));
    EXPECT_EQ(SplitAddress("adapter-host"), (A{"", "", "", "adapter-host"}));
    // Past four parts, the rest stays together in the last box.
    EXPECT_EQ(SplitAddress("1.2.3.4.5"), (A{"1", "2", "3", "4.5"}));
    EXPECT_EQ(JoinAddress(A{"10", "1", "20", "7"}), QString("10.1.20.7"));
    // Empty leading boxes give no joined address.
    EXPECT_FALSE(JoinAddress(A{"", "", "", "adapter-host"}).has_value());

    const struct {
        const char* text;
        AddressBoxStep step;
    } cases[] = {{"256", AddressBoxStep::Clear}, {"192", AddressBoxStep::Advance}, {"19", AddressBoxStep::Keep},
                 {"abc", AddressBoxStep::Keep},  {"-5", AddressBoxStep::Keep},     {"010", AddressBoxStep::Advance},
                 {"", AddressBoxStep::Keep}};
    // A value above 255 clears the box. Three characters within range move on, leading zeros
    // included. Anything shorter, signed or not numeric stays put.
    for (const auto& c : cases) EXPECT_EQ(AddressBoxRule(c.text), c.step) << c.text;

    for (const char* yes : {"0", "-12", "+7", "2147483647"}) EXPECT_TRUE(ConvertsToInteger(yes)) << yes;
    // The accepted range is that of a 32-bit signed int. A leading space, a bare sign and decimals
    // all fail.
    for (const char* no : {"", "-", "1a", " 1", "2147483648", "1.5"}) EXPECT_FALSE(ConvertsToInteger(no)) << no;
}

TEST(ViewerSettings, OptionsWriteIsReadBackAndKeepsOtherLines) {
    test::TempDir dir;
    test::WriteFile(dir.file("v.ini"), "; comment\n[Adapter]\nIP=1.2.3.4\nOther=x\n");
    ViewerSettings settings(dir.file("v.ini"));
    settings.Write("10.0.0.1", "", "/srv/Журналы/");
    EXPECT_EQ(settings.Ip(), "10.0.0.1");
    EXPECT_EQ(settings.Port(), "");
    EXPECT_EQ(settings.Folder(), "/srv/Журналы/");
    const std::string text = test::ReadFile(dir.file("v.ini"));
    EXPECT_NE(text.find("; comment"), std::string::npos);
    EXPECT_NE(text.find("Other=x"), std::string::npos);
    // The comment line and the other keys survive a write, and the folder is stored as the bytes
    // shown here rather than as UTF-8.
    EXPECT_NE(text.find("Folder=/srv/\xC6\xF3\xF0\xED\xE0\xEB\xFB/"), std::string::npos);
}

}  // namespace
}  // namespace vqz::viewer
