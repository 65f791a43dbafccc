// A character the files cannot hold, typed, pasted or dropped, is refused with a real message box
// (its own event loop, closed by a timer as a user would): the box shows only once the handler of
// the key, text, paste or drop has returned, so that nothing the box's loop deletes (the grid's
// cell editor loses the focus to the box and goes) is used afterwards. Every refusal of what the
// user typed looks the same wherever it was typed: the dialogs' warning caption and icon. Run
// under ASan as well.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "ide/core/CNewDialog.h"
#include "ide/model/CModelPage.h"
#include "ide/ui/FlowsmithForms.h"
#include "ide/ui/ModelTabView.h"
#include "ide/ui/PropertyGridWidget.h"
#include "ide/ui/ScriptEditor.h"
#include "qtsupport/LivePrompts.h"
#include "tests/ide/TestCompilerTexts.h"
#include "tests/platform/TempDir.h"
#include "tests/qtsupport/BoxAfterInput.h"
#include "tests/qtsupport/ModalCloser.h"
#include "tests/qtsupport/HangNet.h"

namespace vqz::ide {
namespace {

QString Refusal(const char* character, const char* code) {
    return QString::fromUtf8("Символ нельзя записать в кодировке Windows-1251: '%1' (U+%2)").arg(QString::fromUtf8(character), code);
}

void SendText(QWidget* widget, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

class InputRefusal : public ::testing::Test {
protected:
    InputRefusal() {
        prompts.SetParent(&form);
        form.resize(1000, 700);
        form.show();
        form.activateWindow();
    }

    // Runs one input that is to be refused: no box while its handler runs, then exactly one box
    // with the message.
    void ExpectRefusedAfterTheHandler(const std::function<void()>& input, const QString& message) {
        test::ExpectOneBoxAfterTheHandler(closer, input, message);
        ExpectRefusalLook();
    }
    void ExpectRefusalLook() {
        ASSERT_FALSE(closer.seen.empty());
        EXPECT_EQ(closer.seen.back().caption, QString::fromUtf8("Внимание!"));
        EXPECT_EQ(closer.seen.back().icon, QMessageBox::Warning);
    }

    // The new-script dialog of a project, shown with the focus in its name field "Script 2".
    QLineEdit* ShowNewScriptDialog() {
        form.NewDocument(QString::fromStdString(tmp.file("Project 1")), dkMain);
        form.Commands().NewDialog().Prepare(ndScript, false, "Script 2");
        forms.FNew->FormShow();
        forms.FNew->show();
        auto* name = forms.FNew->findChild<QLineEdit*>("edName");
        if (name) name->setFocus();
        return name;
    }

    test::TempDir tmp;
    LivePrompts prompts;
    FlowsmithForms forms{prompts, test::CompilerTexts(), QString::fromStdString(tmp.file("bin/flowsmith"))};
    TMainForm& form = *forms.MainForm;
    test::ModalCloser closer;
};

// The name and comment cells of a message action, typed and pasted into.
TEST_F(InputRefusal, TheGridsCellsRefuseWithABoxAfterTheirHandler) {
    CPage& page = form.NewDocument(QString::fromStdString(tmp.file("Greeting")), dkModel);
    auto& tab = static_cast<CModelPage&>(*page.Model());
    auto* view = form.findChild<ModelTabView*>();
    ASSERT_NE(view, nullptr);
    CAction& play = tab.Model().AddAction(100, 100, akPlayMessage);
    play.SetName("Hello");
    play.SetComments({"Greets"});
    view->ShowProperties(&play, true);
    PropertyGridWidget* grid = view->Grid();

    const auto openCell = [&](int row) {
        view->ShowProperties(&play, true);
        grid->setFocus();
        grid->setCurrentCell(row, 1);
        grid->editItem(grid->item(row, 1));
        // The editors closed before wait to be deleted: the open one is the one shown.
        for (QLineEdit* editor : grid->findChildren<QLineEdit*>())
            if (editor->isVisible()) return editor;
        return static_cast<QLineEdit*>(nullptr);
    };
    struct Case {
        const char* what;
        int row;
        bool paste;
        const char* character;
        const char* code;
    };
    for (const Case& c : {Case{"name typed", 2, false, "ł", "0142"}, Case{"name pasted", 2, true, "ẞ", "1E9E"},
                          Case{"comment typed", 3, false, "ẞ", "1E9E"}, Case{"comment pasted", 3, true, "ł", "0142"}}) {
        SCOPED_TRACE(c.what);
        QLineEdit* editor = openCell(c.row);
        ASSERT_NE(editor, nullptr);
        ExpectRefusedAfterTheHandler(
            [&] {
                if (c.paste) {
                    QGuiApplication::clipboard()->setText(QString::fromUtf8("x%1y").arg(QString::fromUtf8(c.character)));
                    editor->paste();
                } else {
                    SendText(editor, QString::fromUtf8(c.character));
                }
            },
            Refusal(c.character, c.code));
        EXPECT_EQ(play.Name(), "Hello");
        EXPECT_EQ(play.Comments(), QStringList{"Greets"});
    }
    // The grid goes on: a good name is taken.
    QLineEdit* editor = openCell(2);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    SendText(editor, "B");
    EXPECT_EQ(play.Name(), "B");
}

// The script editor's keys, its paste (the editor's own and the paste command's Ctrl+V) and a drop.
TEST_F(InputRefusal, TheScriptEditorRefusesWithABoxAfterItsHandler) {
    form.NewDocument(QString::fromStdString(tmp.file("Project 1")), dkMain);
    CPage& page = form.NewDocument(QString::fromStdString(tmp.file("Script 2")), dkScript);
    auto* editor = form.findChild<ScriptEditor*>("OTH1_0");
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QTest::keyClicks(editor, "int");
    const QStringList typed{"int"};

    ExpectRefusedAfterTheHandler([&] { SendText(editor, QString::fromUtf8("ł")); }, Refusal("ł", "0142"));
    QGuiApplication::clipboard()->setText(QString::fromUtf8("a ẞ b"));
    ExpectRefusedAfterTheHandler([&] { editor->paste(); }, Refusal("ẞ", "1E9E"));
    editor->setFocus();
    form.UpdateActions();
    ExpectRefusedAfterTheHandler([&] { QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier); }, Refusal("ẞ", "1E9E"));
    ExpectRefusedAfterTheHandler(
        [&] {
            QMimeData dropped;
            dropped.setText(QString::fromUtf8("ł"));
            const QPointF at = editor->viewport()->rect().center();
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(editor->viewport(), &enter);
            QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(editor->viewport(), &drop);
        },
        Refusal("ł", "0142"));
    EXPECT_EQ(page.ScriptLines(), typed);
}

// Whatever the clipboard holds, Ctrl+V into the script editor and a drop on it: text goes in with
// the editor's line ends; a character the file cannot hold is refused with a box, and so is a
// paste of data that is no text (a dragged picture or file list is not taken); no data pastes
// nothing. Data without any format is what the clipboard of a display where nothing has been
// copied gives.
TEST_F(InputRefusal, TheScriptEditorTakesWhatItCanOfAnyPasteOrDrop) {
    form.NewDocument(QString::fromStdString(tmp.file("Project 1")), dkMain);
    CPage& page = form.NewDocument(QString::fromStdString(tmp.file("Script 2")), dkScript);
    auto* editor = form.findChild<ScriptEditor*>("OTH1_0");
    ASSERT_NE(editor, nullptr);
    const QString noText = QString::fromUtf8("Вставить можно только текст");
    struct Case {
        const char* what;
        std::function<void(QMimeData&)> fill;
        QStringList lines;  // after "int" and the data at its end
        QString pasteBox;   // none when empty
        QString dropBox;
    };
    const Case cases[] = {
        {"no format", [](QMimeData&) {}, {"int"}, {}, {}},
        {"empty text", [](QMimeData& d) { d.setText(QString()); }, {"int"}, {}, {}},
        {"picture", [](QMimeData& d) { d.setImageData(QImage(4, 4, QImage::Format_RGB32)); }, {"int"}, noText, {}},
        {"html only", [](QMimeData& d) { d.setHtml("<b>x</b>"); }, {"int"}, noText, {}},
        {"text", [](QMimeData& d) { d.setText("a\r\nb\rc"); }, {"inta", "b", "c"}, {}, {}},
        {"text with picture", [](QMimeData& d) { d.setImageData(QImage(4, 4, QImage::Format_RGB32)); d.setText(" x"); },
         {"int x"}, {}, {}},
        {"unencodable", [](QMimeData& d) { d.setText(QString::fromUtf8("a ẞ")); }, {"int"}, Refusal("ẞ", "1E9E"),
         Refusal("ẞ", "1E9E")},
    };
    for (const Case& c : cases) {
        for (const bool drop : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (drop ? " dropped" : " pasted"));
            page.Script()->ReplaceTextUnmarked("int");
            editor->moveCursor(QTextCursor::End);
            editor->setFocus();
            auto* data = new QMimeData;
            c.fill(*data);
            const auto input = [&] {
                if (drop) {
                    const QPointF at(editor->viewport()->width() - 5, editor->viewport()->height() - 5);
                    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(editor->viewport(), &enter);
                    QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(editor->viewport(), &dropped);
                } else {
                    QGuiApplication::clipboard()->setMimeData(data);
                    form.UpdateActions();
                    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
                }
            };
            const QString& box = drop ? c.dropBox : c.pasteBox;
            if (box.isEmpty()) {
                const size_t before = closer.seen.size();
                input();
                QTest::qWait(100);
                EXPECT_EQ(closer.seen.size(), before);
            } else {
                ExpectRefusedAfterTheHandler(input, box);
            }
            EXPECT_EQ(page.ScriptLines(), c.lines);
            if (drop) delete data;
        }
    }
}

// The name field of the new-file dialog, typed and pasted into.
TEST_F(InputRefusal, TheNameFieldRefusesWithABoxAfterItsHandler) {
    QLineEdit* name = ShowNewScriptDialog();
    ASSERT_NE(name, nullptr);
    name->end(false);
    ExpectRefusedAfterTheHandler([&] { SendText(name, QString::fromUtf8("ł")); }, Refusal("ł", "0142"));
    QGuiApplication::clipboard()->setText(QString::fromUtf8("ẞ"));
    ExpectRefusedAfterTheHandler([&] { name->paste(); }, Refusal("ẞ", "1E9E"));
    EXPECT_EQ(name->text(), "Script 2");

    // A name whose files the folder cannot hold, refused at OK, looks the same.
    name->setText(QString(300, QLatin1Char('s')).left(255));
    const size_t before = closer.seen.size();
    forms.FNew->findChild<QPushButton*>("btOK")->click();
    ASSERT_EQ(closer.seen.size(), before + 1);
    EXPECT_TRUE(closer.seen.back().text.startsWith(QString::fromUtf8("Имя слишком длинное"))) << closer.seen.back().text.toStdString();
    ExpectRefusalLook();
    EXPECT_TRUE(forms.FNew->isVisible());
    forms.FNew->reject();
}

// Enter in the name field presses OK, whose checks may refuse the name with a box: the box shows
// once the key's handler has returned, and a good name is taken the same way.
TEST_F(InputRefusal, EnterInTheNameFieldChecksTheNameAfterItsHandler) {
    QLineEdit* name = ShowNewScriptDialog();
    ASSERT_NE(name, nullptr);
    name->setText("a/b");
    ExpectRefusedAfterTheHandler([&] { QTest::keyClick(name, Qt::Key_Return); }, QString::fromUtf8("Имя введено не верно!"));
    EXPECT_TRUE(forms.FNew->isVisible());

    // Enter or Space on the focused OK button: the button would click inside its own handler.
    auto* ok = forms.FNew->findChild<QPushButton*>("btOK");
    ASSERT_NE(ok, nullptr);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        ok->setFocus();
        ExpectRefusedAfterTheHandler([&] { QTest::keyClick(ok, key); }, QString::fromUtf8("Имя введено не верно!"));
        EXPECT_TRUE(forms.FNew->isVisible());
    }

    name->setText("Script 3");
    QTest::keyClick(name, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !forms.FNew->isVisible(); }, test::kHangNetMs));
    EXPECT_EQ(forms.FNew->result(), QDialog::Accepted);
    EXPECT_EQ(form.Commands().NewDialog().Name(), "Script 3");
}

}  // namespace
}  // namespace vqz::ide
