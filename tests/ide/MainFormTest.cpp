/*
 * Tests the main IDE window, each over a fresh temporary folder, scripted prompt answers and the
 * test compiler texts. The tests cover its starting texts and layout, how script tabs take typing
 * and report caret and modified state in the status panels, syntax colouring, tab switching with
 * the error list, menu letters, tool button pictures and closing. Documents are made through
 * NewDocument with paths inside the temporary folder. Answers for any question the form asks are
 * queued in the prompts object before the call that asks.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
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
#include "tests/qtsupport/HangNet.h"

namespace vqz::ide {
namespace {

// Members are built in declaration order, so tmp and prompts exist before form uses them and are
// destroyed after it.
class MainForm : public ::testing::Test {
protected:
    // The trailing slash lets a test append a bare name, as in Folder() + "Project 1".
    QString Folder() const { return QString::fromStdString(tmp.path()) + QLatin1Char('/'); }
    template <typename T>
    T* Find(const char* name) const {
        // findChild searches the whole widget tree under the form by object name and gives null
        // when nothing matches, so tests assert on the result before using it.
        return form.findChild<T*>(QString::fromLatin1(name));
    }
    static void SendText(QWidget* widget, const QString& text) {
        // A press with key code 0 that carries only text, for characters keyClicks cannot type by
        // key; it is delivered at once and no release follows.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(widget, &press);
    }

    test::TempDir tmp;
    ScriptedPrompts prompts;
    // The last argument is a file path inside the temporary folder, so nothing the form writes
    // there outlives the test.
    TMainForm form{prompts, test::CompilerTexts(), QString::fromStdString(tmp.file("flowsmith"))};
};

TEST_F(MainForm, StartsMaximisedWithTheDefaultTextsAndAnEmptyStatus) {
    EXPECT_EQ(form.windowTitle(), "VQZ - Flowsmith");
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    // Pairs of menu object name and expected title; '&' is stripped before comparing, so only the
    // visible title is checked here.
    const std::pair<const char*, const char*> menus[] = {
        {"mmFile", "Файл"},    {"mmPravka", "Правка"},      {"mmProject", "Проект"}, {"mmModel", "Модель"},
        {"mmScript", "Сценарий"}, {"mmTools", "Настройки"}, {"mmHelp", "Помощь"}};
    for (const auto& [name, title] : menus) {
        ASSERT_NE(Find<QMenu>(name), nullptr) << name;
        EXPECT_EQ(Find<QMenu>(name)->title().remove(QLatin1Char('&')), QString::fromUtf8(title)) << name;
    }
    EXPECT_EQ(form.Action("actGenerate")->text(), "С&генерировать");
    EXPECT_EQ(form.Action("actCompile")->toolTip(), "Компилировать скрипт");
    EXPECT_EQ(form.Action("actExit")->toolTip(), "Зыход из программы");
    EXPECT_EQ(form.Action("actOpen")->text(), "");
    EXPECT_FALSE(form.Action("actHelp")->isEnabled());

    // Expected widths of status panels StatusPanel0 to StatusPanel2, found by those object names.
    const int widths[] = {100, 100, 50};
    for (int i = 0; i < 3; ++i) {
        const auto* panel = form.findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->width(), widths[i]);
        EXPECT_EQ(panel->text(), "");
    }
    // With no document open there is nothing to show, so the update reports false; after typing in
    // a script it reports true.
    EXPECT_FALSE(form.UpdateStatusBar());

    auto* errors = Find<QTableWidget>("ValueListError");
    ASSERT_NE(errors, nullptr);
    EXPECT_TRUE(errors->isHidden());
    // The error list starts hidden with one row and a first column of width 0.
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
    // Opening the main document first makes the script the second document, so its editor is named
    // OTH1_0 and its outer tab has index 1.
    form.NewDocument(Folder() + "Project 1", dkMain);
    CPage& page = form.NewDocument(Folder() + "Script 2", dkScript);
    auto* editor = Find<ScriptEditor>("OTH1_0");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Find<QTabWidget>("PageControlScript")->tabText(1), "Script 2");
    EXPECT_EQ(Find<QTabWidget>("PageControlScript")->currentIndex(), 1);
    // The inner tab shows the file name with its .mv extension, while the outer tab shows the bare
    // name.
    EXPECT_EQ(Find<QTabWidget>("PCM1")->tabText(0), "Script 2.mv");
    EXPECT_EQ(Find<QTabWidget>("PCM1")->tabPosition(), QTabWidget::South);
    EXPECT_EQ(form.WorkCursor(), crEdit);
    EXPECT_EQ(editor->contextMenuPolicy(), Qt::CustomContextMenu);

    QTest::keyClicks(editor, "int");
    QTest::keyClick(editor, Qt::Key_Tab);
    // Tab is inserted as a literal character rather than moving focus.
    EXPECT_EQ(page.ScriptLines(), QStringList{"int\t"});
    // Panel 1 shows the modified mark once the text changes.
    EXPECT_EQ(form.StatusPanel(1), "Изменен");
    EXPECT_EQ(form.StatusPanel(0), "1: 5");
    EXPECT_TRUE(form.UpdateStatusBar());

    SendText(editor, QStringLiteral("中"));  // refused with a message, nothing inserted
    EXPECT_EQ(page.ScriptLines(), QStringList{"int\t"});
    EXPECT_TRUE(prompts.shown.empty());  // the message waits until the key's handler returned
    // Running the event loop delivers the refusal message queued by the key handler.
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].caption, "Внимание!");  // a refusal of what was typed, as in the dialogs
    // The message names the refused character by its code point.
    EXPECT_TRUE(prompts.shown[0].text.contains("U+4E2D"));
    SendText(editor, QStringLiteral("ж"));
    QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);  // a real line end, not a soft break
    QTest::keyClicks(editor, "x");
    EXPECT_EQ(page.ScriptLines(), (QStringList{QStringLiteral("int\tж"), "x"}));
    // After the Shift+Return the second line exists, and the gutter numbers it 2.
    EXPECT_EQ(editor->GutterText(2), "2");

    page.Script()->Save();
    // Saving writes one byte per character, not UTF-8, and ends every line, the last included,
    // with CR LF.
    EXPECT_EQ(test::ReadFile(tmp.file("Script 2.mv")), "int\t\xE6\r\nx\r\n");
    // Saving clears the modified mark.
    EXPECT_EQ(form.StatusPanel(1), "");
}

TEST_F(MainForm, TheEditorDrawsWithTheSharedHighlighter) {
    CPage& page = form.NewDocument(Folder() + "calls", dkScript);
    ScriptEditor* editor = form.Documents().Editor(page);
    ASSERT_NE(editor, nullptr);
    // The editor found through Documents() must carry the script's editor name and show the
    // script's own text document, so colouring applied to that document is what the editor draws.
    EXPECT_EQ(editor->objectName(), page.Script()->EditorName());
    ASSERT_EQ(editor->document(), page.Script()->Document());
    page.Script()->SetText("#include \"lib.mv\"\nvoid main() // entry\nPlayMessage(\"a.wav\", 1);");
    // Colouring may run after SetText returns, so pending events are processed before the formats
    // are read.
    QCoreApplication::processEvents();
    // Returns the format of the range that covers the given column of a line, or a default format
    // when no range covers it.
    const auto format = [&](int line, int column) {
        for (const QTextLayout::FormatRange& r : editor->document()->findBlockByNumber(line).layout()->formats())
            if (column >= r.start && column < r.start + r.length) return r.format;
        return QTextCharFormat();
    };
    const CHighlightScheme& scheme = form.SynLighter();
    // Column 3 lies inside "#include".
    EXPECT_EQ(format(0, 3), scheme.Format(HighlightAttr::Preprocessor));
    EXPECT_EQ(format(1, 0), scheme.Format(HighlightAttr::Key));
    // In "void main() // entry", column 15 is the 'e' of "entry", inside the comment.
    EXPECT_EQ(format(1, 15), scheme.Format(HighlightAttr::Comment));
    // In the third line, column 14 is the '.' inside "a.wav", inside the string literal.
    EXPECT_EQ(format(2, 14), scheme.Format(HighlightAttr::String));
}

TEST_F(MainForm, LeavingTheScriptTabHidesTheErrorList) {
    CPage& page = form.NewDocument(Folder() + "Project 1", dkMain);
    auto* inner = Find<QTabWidget>("PCM0");
    // A main document opens with three inner tabs and starts on tab 1.
    ASSERT_EQ(inner->count(), 3);
    EXPECT_EQ(inner->currentIndex(), 1);  // the model tab
    EXPECT_EQ(inner->widget(0)->objectName(), "PRJ0_0");
    inner->setCurrentIndex(2);
    // The page's current index follows the inner tab widget.
    EXPECT_EQ(page.Current(), 2);
    auto* errors = Find<QTableWidget>("ValueListError");
    // The list is shown by hand, so the next switch must be what hides it.
    errors->show();
    inner->setCurrentIndex(1);
    EXPECT_TRUE(errors->isHidden());
    EXPECT_TRUE(page.IsModelDocument());
}

TEST_F(MainForm, APressOnTheDocumentTabsActivatesTheCurrentInnerTab) {
    form.NewDocument(Folder() + "calls", dkScript);
    // The cursor is set to something else so the press visibly switches it back to the edit cursor
    // of the current script tab.
    form.SetWorkCursor(crMove);
    QTabBar* bar = Find<QTabWidget>("PageControlScript")->tabBar();
    // Only a press is sent, so the reaction happens on press rather than on release.
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
    EXPECT_EQ(form.WorkCursor(), crEdit);
}

// A click on a script tab gives its editor the typing; status panel 0 shows the caret of the
// tab shown, nothing on a model tab until the pointer moves over it, nothing without documents.
TEST_F(MainForm, AScriptTabClickedTakesTheTypingAndPanelZeroFollowsTheTabShown) {
    // The window must be shown and active for keyboard focus to land on an editor; the wait is
    // bounded by kHangNetMs.
    form.resize(1000, 700);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, test::kHangNetMs));
    CPage& page = form.NewDocument(Folder() + "Project 1", dkMain);
    form.NewDocument(Folder() + "Script 2", dkScript);
    // Going back to the main document leaves the second document in the background.
    form.ActivatePage(0);
    auto* inner = Find<QTabWidget>("PCM0");
    ASSERT_EQ(inner->currentIndex(), 1);  // the model tab
    // Inner tab 2 of the main document is a script tab, whose editor is named OTH0_2.
    QTest::mouseClick(inner->tabBar(), Qt::LeftButton, Qt::NoModifier, inner->tabBar()->tabRect(2).center());
    ASSERT_EQ(inner->currentIndex(), 2);
    auto* editor = Find<ScriptEditor>("OTH0_2");
    EXPECT_EQ(QApplication::focusWidget(), editor);
    // Typing goes to whatever widget has focus, so the text landing in the page proves the click
    // gave the editor focus.
    QTest::keyClicks(QApplication::focusWidget(), "ab");
    EXPECT_EQ(page.ScriptLines(), QStringList{"ab"});
    // Two characters typed put the caret in column 3.
    EXPECT_EQ(form.StatusPanel(0), "1: 3");

    inner->setCurrentIndex(1);
    // The model tab shows no caret position.
    EXPECT_EQ(form.StatusPanel(0), "");
    inner->setCurrentIndex(2);
    EXPECT_EQ(form.StatusPanel(0), "1: 3");
    form.ActivatePage(1);  // the other script, caret at its start
    EXPECT_EQ(form.StatusPanel(0), "1: 1");
    form.ActivatePage(0);
    EXPECT_EQ(form.StatusPanel(0), "1: 3");
    prompts.answers = {PromptAnswer::No};  // do not save
    // With the answer queued, the close does not save, and afterwards no document is left to
    // report on.
    EXPECT_TRUE(form.CloseProject());
    EXPECT_FALSE(form.UpdateStatusBar());
    EXPECT_EQ(form.StatusPanel(0), "");
}

// Alt and a letter open each menu, a letter in an open menu takes its item: every menu of the
// window and every item in it has its letter, and no two in one menu share one.
TEST_F(MainForm, EveryMenuAndItemHasItsOwnAltLetter) {
    // Escaped "&&" is replaced by two placeholder characters of the same length, so indexes stay
    // valid; the character after the first single '&' is taken, lowercased. For example, "Новый
    // с&ценарий" gives "ц". Text with no '&', or with '&' last, gives an empty string.
    const auto letter = [](const QString& text) {
        const qsizetype at = QString(text).replace(QStringLiteral("&&"), QStringLiteral("__")).indexOf(QLatin1Char('&'));
        return at < 0 || at + 1 >= text.size() ? QString() : text.mid(at + 1, 1).toLower();
    };
    // Separators and hidden items are skipped; each remaining item needs a letter, and no letter
    // may repeat within one list.
    const auto expectUnique = [&](const QList<QAction*>& items, const QString& where) {
        QStringList taken;
        for (const QAction* item : items) {
            if (item->isSeparator() || !item->isVisible()) continue;
            const QString l = letter(item->text());
            EXPECT_FALSE(l.isEmpty()) << where.toStdString() << ": " << item->text().toStdString();
            EXPECT_FALSE(taken.contains(l)) << where.toStdString() << ": " << item->text().toStdString();
            taken << l;
        }
    };
    const QList<QAction*> bar = form.menuBar()->actions();
    // The menu bar holds exactly seven top-level menus, each with its own letter.
    ASSERT_EQ(bar.size(), 7);
    expectUnique(bar, "menu bar");
    // Each top-level entry is expected to carry a submenu.
    for (const QAction* entry : bar) expectUnique(entry->menu()->actions(), entry->text());
    // The context menus are checked the same way, each on its own.
    for (ContextMenu menu : {pmObject, pmPoint, pmLink, pmModel, pmScript})
        expectUnique(form.PopupMenu(menu)->actions(), QStringLiteral("context menu %1").arg(menu));
    EXPECT_EQ(Find<QMenu>("mmFile")->title(), "&Файл");
    EXPECT_EQ(form.Action("actNewScript")->text(), "Новый с&ценарий");
}

// The tool buttons of enabled commands do not look disabled: their pictures have colour, and the
// disabled look differs from them.
TEST_F(MainForm, EnabledToolButtonsAreNotDrawnGrey) {
    form.NewDocument(Folder() + "Project 1", dkMain);
    // Opening a main document and updating the actions enables the four commands checked below.
    form.UpdateActions();
    for (const char* name : {"actNewScript", "actAddFile", "actNewModel", "actNewProject"}) {
        SCOPED_TRACE(name);
        QAction* action = form.Action(name);
        ASSERT_TRUE(action->isEnabled());
        const QImage normal = action->icon().pixmap(16, 16).toImage();
        const QImage disabled = action->icon().pixmap(QSize(16, 16), QIcon::Disabled).toImage();
        // Counts pixels that are mostly opaque (alpha above 128) and clearly coloured (HSV
        // saturation above 90 of 255); at least 6 of the 256 pixels must qualify.
        int coloured = 0;
        for (int y = 0; y < normal.height(); ++y)
            for (int x = 0; x < normal.width(); ++x) {
                const QColor c = normal.pixelColor(x, y);
                coloured += c.alpha() > 128 && c.hsvSaturation() > 90;
            }
        EXPECT_GE(coloured, 6);
        // A disabled picture equal to the normal one would mean the disabled look is not distinct.
        EXPECT_NE(normal, disabled);
    }
}

TEST_F(MainForm, ClosesWhenNoProjectNeedsSaving) {
    form.show();
    // close() returns true when the window accepts the close event, here with no prompt answer
    // queued.
    EXPECT_TRUE(form.close());
}

}  // namespace
}  // namespace vqz::ide
