// The script editor's Ctrl+V on a real display (an X server of the test's own), through the steps
// a user takes from the start: a new project made with the new-file dialog and the question about
// its folder answered, the script's inner tab clicked, the editor clicked, Ctrl+V. First with
// nothing ever copied on the display (its clipboard owned by no one), then with what the program
// itself copied. The boxes are real and closed as a user would. Run under ASan as well.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <optional>

#include "common/Language.h"
#include "ide/core/CPage.h"
#include "ide/ui/FlowsmithForms.h"
#include "ide/ui/ScriptEditor.h"
#include "qtsupport/LivePrompts.h"
#include "tests/ide/TestCompilerTexts.h"
#include "tests/platform/TempDir.h"
#include "tests/qtsupport/ModalCloser.h"
#include "tests/qtsupport/PrivateDisplay.h"
#include "tests/qtsupport/HangNet.h"

namespace vqz::ide {
namespace {

test::PrivateDisplay* display = nullptr;

class XClipboard : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display || display->Name().empty())
            GTEST_SKIP() << "no X server: " << (display ? display->Failure() : std::string());
        prompts.SetParent(&form);
        form.resize(1000, 700);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, test::kHangNetMs));
    }

    // The user on the modal windows: the new-file dialog gets its name and folder and Enter, the
    // question about the folder Yes; every other box is closed by the closer and recorded.
    bool Play(QWidget& modal) {
        if (auto* dialog = qobject_cast<TFNew*>(&modal)) {
            if (dialogFilled) return false;
            dialogFilled = true;
            auto* name = dialog->findChild<QLineEdit*>("edName");
            dialog->findChild<QLineEdit*>("edDirectory")->setText(QString::fromStdString(tmp.file("R1")));
            name->selectAll();
            QTest::keyClicks(name, "R1");
            QTest::keyClick(name, Qt::Key_Return);
            return false;
        }
        auto* box = qobject_cast<QMessageBox*>(&modal);
        if (box && box->text().contains(QString::fromUtf8("Создать каталог?"))) {
            folderQuestions++;
            box->button(QMessageBox::Yes)->click();
            return false;
        }
        return true;
    }

    // Ctrl+N, the dialog, the inner tab R1.mv, a click into its editor.
    ScriptEditor* NewProjectsScriptInTheEditor() {
        QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
        if (!QTest::qWaitFor([&] { return form.Pages().Count() == 1 && !forms.FNew->isVisible(); }, test::kHangNetMs)) return nullptr;
        EXPECT_EQ(folderQuestions, 1);
        for (QTabWidget* tabs : form.findChildren<QTabWidget*>()) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->tabText(i) != "R1.mv" || !tabs->isVisible()) continue;
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
                QTest::qWait(50);
                auto* editor = qobject_cast<ScriptEditor*>(tabs->currentWidget()->findChild<ScriptEditor*>());
                if (!editor) editor = qobject_cast<ScriptEditor*>(tabs->currentWidget());
                if (!editor) return nullptr;
                QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
                return editor;
            }
        }
        return nullptr;
    }

    void CtrlV(ScriptEditor* editor) {
        form.UpdateActions();
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QTest::qWait(200);  // a box would be up by now
    }

    test::TempDir tmp;
    LivePrompts prompts;
    FlowsmithForms forms{prompts, test::CompilerTexts(), QString::fromStdString(tmp.file("bin/flowsmith"))};
    TMainForm& form = *forms.MainForm;
    bool dialogFilled = false;
    int folderQuestions = 0;
    test::ModalCloser closer{[this](QWidget& modal) { return Play(modal); }};
};

TEST_F(XClipboard, CtrlVInTheScriptEditorTakesWhatTheDisplaysClipboardHolds) {
    // Nothing has been copied on this display: the clipboard is there, with no format at all.
    const QMimeData* nothing = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(nothing, nullptr);
    EXPECT_TRUE(nothing->formats().isEmpty()) << nothing->formats().join(' ').toStdString();

    ScriptEditor* editor = NewProjectsScriptInTheEditor();
    ASSERT_NE(editor, nullptr);
    CPage& page = form.Pages()[0];
    const auto before = page.ScriptLines();
    ASSERT_TRUE(before.has_value());
    CtrlV(editor);
    EXPECT_EQ(page.ScriptLines(), before);
    EXPECT_TRUE(closer.seen.empty());

    // What the program copied itself: text goes in, a character the file cannot hold and a
    // picture are refused with their boxes.
    struct Case {
        const char* what;
        std::function<void(QMimeData&)> fill;
        QString box;
        QString firstLine;
    };
    const QString first = before->value(0);
    const Case cases[] = {
        {"text", [](QMimeData& d) { d.setText("// x"); }, {}, "// x" + first},
        {"unencodable", [](QMimeData& d) { d.setText(QString::fromUtf8("ẞ")); },
         QString::fromUtf8("Символ нельзя записать в кодировке Windows-1251: 'ẞ' (U+1E9E)"), first},
        {"picture", [](QMimeData& d) { d.setImageData(QImage(8, 8, QImage::Format_RGB32)); },
         QString::fromUtf8("Вставить можно только текст"), first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page.Script()->ReplaceTextUnmarked(before->join('\n'));
        editor->moveCursor(QTextCursor::Start);
        auto* data = new QMimeData;
        c.fill(*data);
        QGuiApplication::clipboard()->setMimeData(data);
        ASSERT_TRUE(QTest::qWaitFor([] { return !QGuiApplication::clipboard()->mimeData()->formats().isEmpty(); }, test::kHangNetMs));
        const size_t boxes = closer.seen.size();
        CtrlV(editor);
        EXPECT_TRUE(QTest::qWaitFor([&] { return closer.seen.size() == boxes + (c.box.isEmpty() ? 0 : 1); }, test::kHangNetMs));
        if (!c.box.isEmpty() && closer.seen.size() > boxes) {
            EXPECT_EQ(closer.seen.back().text, c.box);
        }
        ASSERT_TRUE(page.ScriptLines().has_value());
        EXPECT_EQ(page.ScriptLines()->value(0), c.firstLine);
    }
}

}  // namespace
}  // namespace vqz::ide

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the cases needs no server.
    std::optional<vqz::test::PrivateDisplay> display;
    if (!::testing::GTEST_FLAG(list_tests)) vqz::ide::display = &display.emplace();
    if (!vqz::ide::display || vqz::ide::display->Name().empty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", QByteArray::fromStdString(vqz::ide::display->Name()));
    }
    vqz::test::TempDir folder;
    vqz::InitLanguage("Flowsmith", folder.file("language.ini"));
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
