#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

#include "ide/core/CHighlightScheme.h"
#include "ide/core/SynLighterWords.h"
#include "ide/core/ToolkitColor.h"
#include "ide/ui/SettingsPreview.h"
#include "ide/ui/TFEditorProperties.h"
#include "platform/IniFile.h"
#include "qtsupport/ScriptedPrompts.h"
#include "tests/platform/TempDir.h"

namespace vqz::ide {
namespace {

using A = HighlightAttr;

class EditorSettings : public ::testing::Test {
protected:
    EditorSettings() {
        dialog.ChooseColour = [this](const QColor& initial) -> std::optional<QColor> {
            opened.push_back(initial);
            if (colours.empty()) return std::nullopt;
            const QColor c = colours.front();
            colours.erase(colours.begin());
            return c;
        };
        dialog.Load(scheme, path);
    }
    QString Cell(int row, int column) const {
        if (QWidget* cell = dialog.Grid()->cellWidget(row, column)) return cell->findChild<QLabel*>()->text();
        return dialog.Grid()->item(row, column)->text();
    }
    // The colour of the first character of a preview line.
    QColor PreviewForeground(int line) const {
        const QTextBlock block = dialog.Preview()->document()->findBlockByNumber(line);
        for (const QTextLayout::FormatRange& r : block.layout()->formats())
            if (r.start == 0) return r.format.foreground().color();
        return {};
    }

    test::TempDir tmp;
    std::string path = tmp.file("flowsmith.lght");
    ScriptedPrompts prompts;
    CHighlightScheme scheme{SynLighterWords()};
    TFEditorProperties dialog{prompts, nullptr};
    std::vector<QColor> colours;  // the answers of the colour dialog, none: cancelled
    std::vector<QColor> opened;   // the colours it opened with
};

TEST_F(EditorSettings, FillsEightRowsPerAttributeUnderTheHeading) {
    QTableWidget* grid = dialog.Grid();
    ASSERT_EQ(grid->rowCount(), 65);
    EXPECT_EQ(Cell(0, 0), QString::fromUtf8("Параметр"));
    EXPECT_EQ(Cell(0, 1), QString::fromUtf8("Значение"));
    const char* captions[] = {"Comment", "Identifier", "Key", "Number", "Preprocessor", "Space", "String", "Symbol"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Cell(1 + 8 * i, 0), captions[i]);
    // The rows of the key words: kinds, texts and check boxes from the scheme (bold by default).
    const std::pair<const char*, int> rows[] = {{"Key", 5},   {"Background", 6}, {"Foreground", 7}, {"Style", 0},
                                                {"Bold", 3},  {"Italic", 1},     {"Underline", 4},  {"StrikeOut", 2}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Cell(17 + i, 0), rows[i].first);
        EXPECT_EQ(dialog.Rows()->Row(17 + i).kind, rows[i].second);
        EXPECT_EQ(Cell(17 + i, 2).toInt(), static_cast<int>(A::Key));
    }
    EXPECT_EQ(Cell(17, 1), "Sample");
    EXPECT_EQ(Cell(18, 1), "0x00FFFFFF");  // no colour: the low 24 bits of 0x1FFFFFFF
    EXPECT_EQ(Cell(19, 1), CEditorSettingsGrid::ColourText(scheme.Style(A::Key).foreground));
    EXPECT_EQ(grid->item(21, 1)->checkState(), Qt::Checked);
    EXPECT_EQ(grid->item(22, 1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(grid->item(18, 0)->foreground().color(), QColor(0x808080));
    EXPECT_EQ(SettingsPreview::GutterText(0), "00");
    EXPECT_EQ(dialog.Preview()->document()->blockCount(), 12);
}

TEST_F(EditorSettings, AColourGoesToTheSchemeAtOnceAndOkWritesItUnderItsStorageName) {
    colours = {QColor(0x12, 0x34, 0x56), QColor(0xAB, 0xCD, 0xEF)};
    // Line 2 of the sample ("void main(") starts with a key word.
    dialog.Grid()->cellWidget(19, 1)->findChild<QToolButton*>()->click();
    EXPECT_EQ(scheme.Style(A::Key).foreground, 0x563412);
    EXPECT_EQ(Cell(19, 1), "0x00563412");
    EXPECT_EQ(PreviewForeground(2), QColor(0x12, 0x34, 0x56));
    dialog.pGridEllipsClick(1, 2);  // the comment's background
    EXPECT_EQ(scheme.Style(A::Comment).background, 0xEFCDAB);
    // The colour dialog opens with the last colour chosen in it, black at first.
    EXPECT_EQ(opened, (std::vector<QColor>{QColor(0, 0, 0), QColor(0x12, 0x34, 0x56)}));
    // A cancelled choice, a column-0 click and a row of another kind change nothing.
    dialog.pGridEllipsClick(1, 10);
    dialog.pGridEllipsClick(0, 19);
    dialog.pGridEllipsClick(1, 17);
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_EQ(scheme.Style(A::Identifier).foreground, clNone);

    dialog.btOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadString("Reserved word", "Foreground", ""), std::to_string(0x563412));
    EXPECT_FALSE(ini.SectionExists("Key"));
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Comment", "Identifier", "Number", "Preprocessor",
                                                            "Reserved word", "Space", "String", "Symbol"}));
}

TEST_F(EditorSettings, CheckBoxesSetAndClearStyleBits) {
    QTableWidget* grid = dialog.Grid();
    grid->item(13, 1)->setCheckState(Qt::Checked);     // identifier bold
    grid->item(16, 1)->setCheckState(Qt::Checked);     // identifier strike-out
    EXPECT_EQ(scheme.Style(A::Identifier).style, fsBold | fsStrikeOut);
    grid->item(13, 1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(scheme.Style(A::Identifier).style, fsStrikeOut);
    dialog.pGridCheckBoxClick(0, 14, true);  // column 0 is no check box
    EXPECT_EQ(scheme.Style(A::Identifier).style, fsStrikeOut);
}

// Shown, the preview holds the sample in its fixed-pitch font, highlighted with the scheme loaded
// before, and its gutter leaves the text room for two digits.
TEST_F(EditorSettings, TheShownPreviewIsTheHighlightedSampleInItsFixedPitchFont) {
    scheme.SetStyle(A::Comment, {clNone, 0x00FF00, 0});
    dialog.Load(scheme, path);
    dialog.show();
    QCoreApplication::processEvents();  // the highlighter's first pass
    QPlainTextEdit* preview = dialog.Preview();
    EXPECT_EQ(preview->toPlainText(), SettingsPreview::SampleText());
    EXPECT_EQ(preview->font().pixelSize(), 13);
    EXPECT_EQ(preview->font().styleHint(), QFont::Monospace);
    EXPECT_EQ(PreviewForeground(1), QColor(0, 0xFF, 0));  // "//Incoming call"
    EXPECT_GE(preview->viewport()->x(), preview->fontMetrics().horizontalAdvance(QStringLiteral("00")));
    dialog.hide();
}

TEST_F(EditorSettings, CancelReloadsTheFileWhenThereIsOneAndKeepsTheChangesWhenNot) {
    colours = {QColor(1, 2, 3)};
    dialog.pGridEllipsClick(1, 3);  // comment foreground
    dialog.btCancelClick();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(scheme.Style(A::Comment).foreground, 0x030201);

    test::WriteFile(path, "[Comment]\nStyle=8\n");
    dialog.Load(scheme, path);
    dialog.Grid()->item(5, 1)->setCheckState(Qt::Checked);  // comment bold
    dialog.btCancelClick();
    // Only the keys in the file are applied: the colour stays, the style is the file's.
    EXPECT_EQ(scheme.Style(A::Comment), (HighlightStyle{clNone, 0x030201, fsStrikeOut}));
}

TEST_F(EditorSettings, AFileThatCannotBeWrittenIsShownAndTheDialogStaysOpen) {
    dialog.Load(scheme, tmp.file("missing/folder/flowsmith.lght"));
    dialog.show();
    dialog.findChild<QPushButton*>(QStringLiteral("btOK"))->click();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.startsWith("Unable to write to")) << prompts.shown[0].text.toStdString();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Настройки редактора"));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("btOK"))->text(), "OK!");
    dialog.hide();
}

}  // namespace
}  // namespace vqz::ide
