#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "ide/core/CHighlightScheme.h"
#include "ide/ui/DocumentTabs.h"
#include "ide/ui/ScriptEditor.h"
#include "ide/ui/TMainForm.h"
#include "qtsupport/ScriptedPrompts.h"
#include "tests/ide/TestCompilerTexts.h"
#include "tests/platform/TempDir.h"

namespace vqz::ide {
namespace {

class MainForm : public ::testing::Test {
protected:
    QString Folder() const { return QString::fromStdString(tmp.path()) + QLatin1Char('/'); }
    template <typename T>
    T* Find(const char* name) const {
        return form.findChild<T*>(QString::fromLatin1(name));
    }
    static void SendText(QWidget* widget, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(widget, &press);
    }

    test::TempDir tmp;
    ScriptedPrompts prompts;
    TMainForm form{prompts, test::CompilerTexts(), QString::fromStdString(tmp.file("flowsmith"))};
};

TEST_F(MainForm, StartsMaximisedWithTheDefaultTextsAndAnEmptyStatus) {
    EXPECT_EQ(form.windowTitle(), "VQZ - Flowsmith");
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    const std::pair<const char*, const char*> menus[] = {
        {"mmFile", "Файл"},    {"mmPravka", "Правка"},      {"mmProject", "Проект"}, {"mmModel", "Модель"},
        {"mmScript", "Сценарий"}, {"mmTools", "Настройки"}, {"mmHelp", "Помощь"}};
    for (const auto& [name, title] : menus) {
        ASSERT_NE(Find<QMenu>(name), nullptr) << name;
        EXPECT_EQ(Find<QMenu>(name)->title(), QString::fromUtf8(title)) << name;
    }
    EXPECT_EQ(form.Action("actGenerate")->text(), "Сгенерировать");
    EXPECT_EQ(form.Action("actCompile")->toolTip(), "Компилировать скрипт");
    EXPECT_EQ(form.Action("actExit")->toolTip(), "Зыход из программы");
    EXPECT_EQ(form.Action("actOpen")->text(), "");
    EXPECT_FALSE(form.Action("actHelp")->isEnabled());

    const int widths[] = {100, 100, 50};
    for (int i = 0; i < 3; ++i) {
        const auto* panel = form.findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->width(), widths[i]);
        EXPECT_EQ(panel->text(), "");
    }
    EXPECT_FALSE(form.UpdateStatusBar());

    auto* errors = Find<QTableWidget>("ValueListError");
    ASSERT_NE(errors, nullptr);
    EXPECT_TRUE(errors->isHidden());
    EXPECT_EQ(errors->rowCount(), 1);
    EXPECT_EQ(errors->columnWidth(0), 0);
    EXPECT_EQ(errors->height(), 78);

    auto* tabs = Find<QTabWidget>("PageControlScript");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->font().pixelSize(), 12);
    EXPECT_EQ(form.OpenDialogFilter, "Сценарий Merovan (*.mv)|*.mv|Модель Merovan (*.mmd)|*.mmd");
    EXPECT_EQ(form.SaveDialogFilter, form.OpenDialogFilter);
    EXPECT_EQ(form.WorkCursor(), crDef);
    EXPECT_EQ(form.SynLighter().objectName(), "SynLighter");
    EXPECT_EQ(form.Ide().CanvasColor, 0xFFFFFFu);
    EXPECT_FALSE(form.Ide().PasteArmed);
}

TEST_F(MainForm, AScriptTabTakesTypingAndShowsItsMarkAndCaret) {
    form.NewDocument(Folder() + "Project 1", dkMain);
    CPage& page = form.NewDocument(Folder() + "Script 2", dkScript);
    auto* editor = Find<ScriptEditor>("OTH1_0");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Find<QTabWidget>("PageControlScript")->tabText(1), "Script 2");
    EXPECT_EQ(Find<QTabWidget>("PageControlScript")->currentIndex(), 1);
    EXPECT_EQ(Find<QTabWidget>("PCM1")->tabText(0), "Script 2.mv");
    EXPECT_EQ(Find<QTabWidget>("PCM1")->tabPosition(), QTabWidget::South);
    EXPECT_EQ(form.WorkCursor(), crEdit);
    EXPECT_EQ(editor->contextMenuPolicy(), Qt::CustomContextMenu);

    QTest::keyClicks(editor, "int");
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(page.ScriptLines(), QStringList{"int\t"});
    EXPECT_EQ(form.StatusPanel(1), "Изменен");
    EXPECT_EQ(form.StatusPanel(0), "1: 5");
    EXPECT_TRUE(form.UpdateStatusBar());

    SendText(editor, QStringLiteral("中"));  // refused with a message, nothing inserted
    EXPECT_EQ(page.ScriptLines(), QStringList{"int\t"});
    EXPECT_TRUE(prompts.shown.empty());  // the message waits until the key's handler returned
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].caption, "Ошибка!");
    EXPECT_TRUE(prompts.shown[0].text.contains("U+4E2D"));
    SendText(editor, QStringLiteral("ж"));
    QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);  // a real line end, not a soft break
    QTest::keyClicks(editor, "x");
    EXPECT_EQ(page.ScriptLines(), (QStringList{QStringLiteral("int\tж"), "x"}));
    EXPECT_EQ(editor->GutterText(2), "2");

    page.Script->Save();
    EXPECT_EQ(test::ReadFile(tmp.file("Script 2.mv")), "int\t\xE6\r\nx\r\n");
    EXPECT_EQ(form.StatusPanel(1), "");
}

TEST_F(MainForm, TheEditorDrawsWithTheSharedHighlighter) {
    CPage& page = form.NewDocument(Folder() + "calls", dkScript);
    ScriptEditor* editor = form.Documents().Editor(page);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), page.Script->EditorName);
    ASSERT_EQ(editor->document(), page.Script->Document());
    page.Script->SetText("#include \"lib.mv\"\nvoid main() // entry\nPlayMessage(\"a.wav\", 1);");
    QCoreApplication::processEvents();
    const auto format = [&](int line, int column) {
        for (const QTextLayout::FormatRange& r : editor->document()->findBlockByNumber(line).layout()->formats())
            if (column >= r.start && column < r.start + r.length) return r.format;
        return QTextCharFormat();
    };
    const CHighlightScheme& scheme = form.SynLighter();
    EXPECT_EQ(format(0, 3), scheme.Format(HighlightAttr::Preprocessor));
    EXPECT_EQ(format(1, 0), scheme.Format(HighlightAttr::Key));
    EXPECT_EQ(format(1, 15), scheme.Format(HighlightAttr::Comment));
    EXPECT_EQ(format(2, 14), scheme.Format(HighlightAttr::String));
}

TEST_F(MainForm, LeavingTheScriptTabHidesTheErrorList) {
    CPage& page = form.NewDocument(Folder() + "Project 1", dkMain);
    auto* inner = Find<QTabWidget>("PCM0");
    ASSERT_EQ(inner->count(), 3);
    EXPECT_EQ(inner->currentIndex(), 1);  // the model tab
    EXPECT_EQ(inner->widget(0)->objectName(), "PRJ0_0");
    inner->setCurrentIndex(2);
    EXPECT_EQ(page.Current, 2);
    auto* errors = Find<QTableWidget>("ValueListError");
    errors->show();
    inner->setCurrentIndex(1);
    EXPECT_TRUE(errors->isHidden());
    EXPECT_TRUE(page.IsModelDocument());
}

TEST_F(MainForm, APressOnTheDocumentTabsActivatesTheCurrentInnerTab) {
    form.NewDocument(Folder() + "calls", dkScript);
    form.SetWorkCursor(crMove);
    QTabBar* bar = Find<QTabWidget>("PageControlScript")->tabBar();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
    EXPECT_EQ(form.WorkCursor(), crEdit);
}

TEST_F(MainForm, ClosesWhenNoProjectNeedsSaving) {
    form.show();
    EXPECT_TRUE(form.close());
}

}  // namespace
}  // namespace vqz::ide
