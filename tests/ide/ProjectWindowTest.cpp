// The commands through the real main window and dialogs on the offscreen platform: a new
// project from the dialog, a script with an error compiled, the error row followed, the fixed
// script built; the about box; the edit keys that come and go.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "ide/core/CIdeCommands.h"
#include "ide/model/CModelPage.h"
#include "ide/ui/FlowsmithForms.h"
#include "ide/ui/ModelCanvasWidget.h"
#include "ide/ui/ModelTabView.h"
#include "ide/ui/PropertyGridWidget.h"
#include "ide/ui/ScriptEditor.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "qtsupport/CaptionWidth.h"
#include "qtsupport/LivePrompts.h"
#include "qtsupport/ScriptedPrompts.h"
#include "tests/ide/ProjectWindowFixture.h"
#include "tests/ide/TestCompilerTexts.h"
#include "tests/platform/TempDir.h"
#include "tests/qtsupport/ModalCloser.h"
#include "tests/qtsupport/HangNet.h"

namespace vqz::ide {
namespace {

TEST_F(ProjectWindow, ANewProjectIsCompiledTheErrorFollowedAndTheFixedScriptBuilt) {
    FillNewDialog("Demo", QString::fromStdString(tmp.path()));
    prompts.answers = {PromptAnswer::Yes};  // make the project's folder
    Trigger("actNewProject");
    EXPECT_EQ(prompts.shown[0].caption, "VQZ Flowsmith - Новый проект...");
    ASSERT_EQ(form.Pages().Count(), 1);
    EXPECT_EQ(form.windowTitle(), "VQZ - Flowsmith - Demo");
    EXPECT_FALSE(forms.FNew->isVisible());

    Find<QTabWidget>("PCM0")->setCurrentIndex(2);  // the script tab
    ScriptEditor* editor = Find<ScriptEditor>("OTH0_2");
    ASSERT_NE(editor, nullptr);
    editor->setPlainText("int $x;\nvoid main(void)\n{\n  $x = ;\n}");
    Trigger("actCompile");
    auto* errors = Find<QTableWidget>("ValueListError");
    EXPECT_FALSE(errors->isHidden());
    ASSERT_GE(errors->rowCount(), 1);
    EXPECT_TRUE(errors->item(0, 1)->text().startsWith("[ERRORSTR] Demo.mv(4:")) << errors->item(0, 1)->text().toStdString();
    EXPECT_FALSE(FileExists(tmp.file("Demo/Demo.obj")));

    editor->moveCursor(QTextCursor::Start);
    emit errors->cellDoubleClicked(0, 1);
    EXPECT_EQ(editor->textCursor().selectedText(), "  $x = ;");

    editor->setPlainText("int $x;\nvoid main(void)\n{\n  $x = 1;\n}");
    Trigger("actCompile");
    EXPECT_TRUE(errors->isHidden());
    EXPECT_EQ(errors->rowCount(), 0);
    EXPECT_TRUE(FileExists(tmp.file("Demo/Demo.obj")));

    // A script document, saved, then the project closed without a question.
    FillNewDialog("Greeting");
    Trigger("actNewScript");
    EXPECT_EQ(Find<QTabWidget>("PageControlScript")->currentIndex(), 1);
    Trigger("actSaveAll");
    EXPECT_TRUE(FileExists(tmp.file("Demo/Demo.fsprj")));
    EXPECT_TRUE(FileExists(tmp.file("Demo/Greeting.mv")));
    const size_t shown = prompts.shown.size();
    Trigger("actCloseProject");
    EXPECT_EQ(prompts.shown.size(), shown);
    EXPECT_EQ(form.Pages().Count(), 0);
    EXPECT_EQ(Find<QTabWidget>("PageControlScript")->count(), 0);
    form.UpdateActions();
    EXPECT_FALSE(form.Action("actSaveAll")->isEnabled());

    // Opened again, it comes back with the main document in front.
    prompts.fileNames = {QString::fromStdString(tmp.file("Demo/Demo.fsprj"))};
    Trigger("actOpenProject");
    ASSERT_EQ(form.Pages().Count(), 2);
    EXPECT_EQ(Find<QTabWidget>("PageControlScript")->currentIndex(), 0);
    EXPECT_EQ(Find<ScriptEditor>("OTH0_2")->toPlainText(), "int $x;\nvoid main(void)\n{\n  $x = 1;\n}");
}

TEST_F(ProjectWindow, RemovingADocumentRenamesTheControlsAfterIt) {
    form.NewDocument(QString::fromStdString(tmp.file("Project 1")), dkMain);
    form.NewDocument(QString::fromStdString(tmp.file("A")), dkScript);
    form.NewDocument(QString::fromStdString(tmp.file("B")), dkScript);
    form.ActivatePage(1);
    prompts.answers = {PromptAnswer::Yes};
    Trigger("actDeleteScript");
    ASSERT_EQ(form.Pages().Count(), 2);
    EXPECT_EQ(Find<QTabWidget>("PageControlScript")->count(), 2);
    EXPECT_NE(Find<ScriptEditor>("OTH1_0"), nullptr);
    EXPECT_EQ(Find<ScriptEditor>("OTH2_0"), nullptr);
    form.NewDocument(QString::fromStdString(tmp.file("C")), dkScript);
    EXPECT_EQ(form.findChildren<ScriptEditor*>("OTH2_0").size(), 1);
}

// Key presses that carry the text, one character each, as a keyboard with that layout sends.
void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// The name field takes no character the project's files cannot hold, typed or pasted: the
// message says which, and the name stays as it was.
TEST_F(ProjectWindow, TheNameFieldRefusesCharactersTheCodePageCannotHold) {
    form.NewDocument(QString::fromStdString(tmp.file("Project 1")), dkMain);
    prompts.dialogs.push_back([this](QDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>("edName");
        name->clear();
        Type(name, QString::fromUtf8("Меню"));
        Type(name, QString::fromUtf8("✓"));
        EXPECT_EQ(name->text(), QString::fromUtf8("Меню"));
        name->setCursorPosition(0);
        QGuiApplication::clipboard()->setText(QString::fromUtf8("a✓b"));
        name->paste();
        EXPECT_EQ(name->text(), QString::fromUtf8("Меню"));
        EXPECT_EQ(name->cursorPosition(), 0);
        Type(name, "2");
        EXPECT_EQ(name->text(), QString::fromUtf8("2Меню"));
        dialog.findChild<QPushButton*>("btOK")->click();
        return dialog.result();
    });
    Trigger("actNewScript");
    QCoreApplication::processEvents();  // the messages wait until the name field's handler returned
    QStringList messages;
    for (const auto& s : prompts.shown)
        if (s.kind == "message") messages << s.text;
    EXPECT_EQ(messages, (QStringList{QString::fromUtf8("Символ нельзя записать в кодировке Windows-1251: '✓' (U+2713)"),
                                     QString::fromUtf8("Символ нельзя записать в кодировке Windows-1251: '✓' (U+2713)")}));
    ASSERT_EQ(form.Pages().Count(), 2);
    EXPECT_EQ(form.Pages()[1].Name(), QString::fromUtf8("2Меню"));
}

// Renaming a model onto the name of another: once the user agreed to replace it, the replaced
// document leaves the project unsaved, so only the renamed one owns those files from then on.
TEST_F(ProjectWindow, AModelRenamedOntoAnotherReplacesThatDocument) {
    FillNewDialog("Demo", QString::fromStdString(tmp.path()));
    prompts.answers = {PromptAnswer::Yes};  // make the project's folder
    Trigger("actNewProject");
    const auto newModel = [this](const char* name, const char* action) -> CPage& {
        FillNewDialog(name);
        Trigger("actNewModel");
        CPage& page = form.Pages()[form.Pages().Count() - 1];
        auto& model = static_cast<CModelPage&>(*page.Model());
        model.Model().AddAction(100, 100, akPlayMessage).SetName(action);
        model.Model().MarkModified();
        return page;
    };
    newModel("X1", "OldAction");
    CPage& x2 = newModel("X2", "NewAction");
    Trigger("actSaveAll");
    static_cast<CModelPage&>(*form.Pages()[1].Model()).Model().MarkModified();  // X1 has unsaved edits too

    form.ActivatePage(x2.Number());
    x2.Model()->Select();
    FillNewDialog("X1");
    prompts.answers = {PromptAnswer::Yes, PromptAnswer::Yes};  // replace the file, and the document X1
    Trigger("actRenameModel");
    EXPECT_EQ(prompts.shown.back().text, LeavingQuestion({"\"X1\" - есть несохраненные изменения"}));
    // The unsaved edit of the document that left is kept in "Deleted Files".
    EXPECT_NE(test::ReadFile(tmp.file("Demo/Deleted Files/X1.~mmd")).find("OldAction"), std::string::npos);
    ASSERT_EQ(form.Pages().Count(), 2);
    EXPECT_EQ(&form.Pages()[1], &x2);
    EXPECT_EQ(x2.Name(), "X1");
    auto* tabs = Find<QTabWidget>("PageControlScript");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), "X1");
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_FALSE(FileExists(tmp.file("Demo/X2.mmd")));
    EXPECT_FALSE(FileExists(tmp.file("Demo/X2.mv")));

    Trigger("actSaveAll");
    const std::string model = test::ReadFile(tmp.file("Demo/X1.mmd"));
    EXPECT_NE(model.find("NewAction"), std::string::npos);
    EXPECT_EQ(model.find("OldAction"), std::string::npos);
    const std::string project = test::ReadFile(tmp.file("Demo/Demo.fsprj"));
    size_t listed = 0;
    const std::string x1 = "filename=\"X1\"";
    for (size_t at = project.find(x1); at != std::string::npos; at = project.find(x1, at + 1)) ++listed;
    EXPECT_EQ(listed, 1u) << project;
    EXPECT_NE(project.find("<ModelFileName name =\"X1.mmd\">"), std::string::npos) << project;
    EXPECT_EQ(project.find("X2"), std::string::npos) << project;
}

// The main document's files never go to another document: renaming a model onto the project's
// name is refused, and nothing changes.
TEST_F(ProjectWindow, AModelIsNotRenamedOntoTheProjectsName) {
    FillNewDialog("Demo", QString::fromStdString(tmp.path()));
    prompts.answers = {PromptAnswer::Yes};
    Trigger("actNewProject");
    FillNewDialog("X2");
    Trigger("actNewModel");
    Trigger("actSaveAll");
    const std::string mainModel = test::ReadFile(tmp.file("Demo/Demo.mmd"));
    FillNewDialog("Demo");
    prompts.answers = {PromptAnswer::Yes};
    const size_t shown = prompts.shown.size();
    Trigger("actRenameModel");
    ASSERT_EQ(prompts.shown.size(), shown + 3);  // the dialog, its question, the refusal
    EXPECT_EQ(prompts.shown.back().text,
              "Имя файла совпадает с именем проекта! Закройте проект или переименуйте проект!");
    ASSERT_EQ(form.Pages().Count(), 2);
    EXPECT_EQ(form.Pages()[1].Name(), "X2");
    EXPECT_TRUE(FileExists(tmp.file("Demo/X2.mmd")));
    EXPECT_EQ(test::ReadFile(tmp.file("Demo/Demo.mmd")), mainModel);
}

// A number typed into a cell of the grid and not yet ended by Enter is what every save and close
// writes, and the document is not left marked unmodified with it unsaved: the command ends the
// cell's edit first.
TEST_F(ProjectWindow, SavingAndClosingTakeTheNumberStillBeingTypedIntoTheGrid) {
    form.resize(1000, 700);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, test::kHangNetMs));
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"Ctrl+S", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier); }},
        {"save all", [this] { Trigger("actSaveAll"); }},
        {"close and save", [this] {
             prompts.answers = {PromptAnswer::Yes};  // save the project
             Trigger("actCloseProject");
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("Demo%1").arg(++n);
        FillNewDialog(name, QString::fromStdString(tmp.path()));
        prompts.answers = {PromptAnswer::Yes};  // make the project's folder
        Trigger("actNewProject");
        CPage& main = form.Pages()[0];
        auto& tab = static_cast<CModelPage&>(*main.Model());
        CAction& play = tab.Model().AddAction(100, 100, akPlayMessage);
        Trigger("actSaveAll");
        ASSERT_FALSE(main.IsModified());
        tab.Model().MarkModified();  // another change waits to be saved too

        auto* view = form.findChild<ModelTabView*>();
        view->ShowProperties(&play, true);
        PropertyGridWidget* grid = view->Grid();
        ASSERT_EQ(grid->item(7, 0)->text(), "Номер сообщения");
        grid->setFocus();
        grid->setCurrentCell(7, 1);  // opens the cell's editor
        auto* spin = qobject_cast<QSpinBox*>(grid->OpenEditor.data());
        ASSERT_NE(spin, nullptr);
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, "55");  // no Enter
        ASSERT_EQ(play.Parameters()[1].value, "0");
        ASSERT_EQ(QApplication::focusWidget(), spin);

        c.run();
        const std::string model = test::ReadFile(tmp.file(name.toStdString() + "/" + name.toStdString() + ".mmd"));
        EXPECT_NE(model.find("value=\"55\""), std::string::npos);
        if (!form.Pages().Empty()) {
            EXPECT_EQ(play.Parameters()[1].value, "55");
            EXPECT_FALSE(main.IsModified());
            EXPECT_EQ(form.StatusPanel(1), "");
            prompts.answers = {PromptAnswer::No};
            Trigger("actCloseProject");
        }
        ASSERT_TRUE(form.Pages().Empty());
    }
}

// The new and rename dialog and the recorder are as wide as their captions need, in every mode.
TEST_F(ProjectWindow, TheDialogsAreAsWideAsTheirCaptions) {
    form.NewDocument(QString::fromStdString(tmp.file("Project 1")), dkMain);
    CNewDialog& state = form.Commands().NewDialog();
    for (const int kind : {ndProject, ndModel, ndScript}) {
        for (const bool rename : {false, true}) {
            state.Prepare(kind, rename, state.Name());
            forms.FNew->FormShow();
            SCOPED_TRACE(forms.FNew->windowTitle().toStdString());
            EXPECT_GE(forms.FNew->width(), CaptionWidth(*forms.FNew));
            EXPECT_GE(forms.FNew->width(), 353);
        }
    }
    state.Close();
    EXPECT_GE(forms.FRec->width(), CaptionWidth(*forms.FRec));
    const QWidget* group = forms.FRec->findChild<QWidget*>("gbRec");
    const int right = forms.FRec->width() - group->x() - group->width();
    EXPECT_LE(std::abs(right - group->x()), 1);  // the buttons' frame in the middle
}

// A model named with the longest name its folder holds (250 characters on most file systems)
// saves every file it makes, again and again, down to the copy its removal keeps; one byte
// more is refused by the dialog, with the reason.
TEST_F(ProjectWindow, AModelWithTheLongestNameTheFolderHoldsSavesEveryFile) {
    FillNewDialog("Demo", QString::fromStdString(tmp.path()));
    prompts.answers = {PromptAnswer::Yes};  // make the project's folder
    Trigger("actNewProject");
    const std::string name(LongestFileName(tmp.file("Demo")) - std::string(".~mmd").size(), 'M');
    const size_t before = prompts.shown.size();  // the question that made the folder
    const auto messages = [this, before] {
        QStringList texts;
        for (size_t i = before; i < prompts.shown.size(); ++i)
            if (prompts.shown[i].kind == "message") texts << prompts.shown[i].text;
        return texts;
    };
    prompts.dialogs.push_back([&name](QDialog& dialog) {
        auto* edName = dialog.findChild<QLineEdit*>("edName");
        for (const std::string& typed : {name + "M", name}) {
            edName->setText(QString::fromStdString(typed));
            dialog.findChild<QPushButton*>("btOK")->click();
        }
        return dialog.result();
    });
    Trigger("actNewModel");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QString::fromUtf8("Имя слишком длинное"))) << messages()[0].toStdString();
    ASSERT_EQ(form.Pages().Count(), 2);
    auto& model = static_cast<CModelPage&>(*form.Pages()[1].Model());
    CAction& action = model.Model().AddAction(100, 100, akPlayMessage);
    for (const char* text : {"First", "Second"}) {
        action.SetName(text);
        model.Model().MarkModified();
        Trigger("actSaveAll");
        EXPECT_EQ(messages().size(), 1) << messages().back().toStdString();
        EXPECT_NE(test::ReadFile(tmp.file("Demo/" + name + ".mmd")).find(text), std::string::npos);
        EXPECT_TRUE(FileExists(tmp.file("Demo/" + name + ".mv")));
    }
    prompts.answers = {PromptAnswer::Yes};
    Trigger("actDeleteModel");
    EXPECT_EQ(form.Pages().Count(), 1);
    EXPECT_NE(test::ReadFile(tmp.file("Demo/Deleted Files/" + name + ".~mmd")).find("Second"), std::string::npos);
    EXPECT_EQ(messages().size(), 2) << messages().back().toStdString();  // and the question
    for (const char* folder : {"Demo", "Demo/Deleted Files"})
        for (const auto& entry : std::filesystem::directory_iterator(tmp.file(folder)))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// An "&" in a document's name is shown on its tab and its inner tabs as typed: it is no
// mnemonic (which would hide it, underline the next letter and bind Alt with that letter).
TEST_F(ProjectWindow, AnAmpersandInANameIsShownOnItsTabsAsTyped) {
    FillNewDialog("Demo", QString::fromStdString(tmp.path()));
    prompts.answers = {PromptAnswer::Yes};
    Trigger("actNewProject");
    auto* tabs = Find<QTabWidget>("PageControlScript");
    for (const auto& [name, action] : {std::pair("x&y", "actNewScript"), std::pair("p&q", "actRenameScript")}) {
        SCOPED_TRACE(name);
        FillNewDialog(name);
        Trigger(action);
        ASSERT_EQ(form.Pages().Count(), 2);
        const auto* inner = Find<QTabWidget>("PCM1");
        ASSERT_NE(inner, nullptr);
        for (const auto& [text, shown] : {std::pair(tabs->tabText(1), QString(name)),
                                          std::pair(inner->tabText(0), QString(name) + ".mv")}) {
            EXPECT_EQ(QKeySequence::mnemonic(text).toString(), "") << text.toStdString();
            EXPECT_EQ(QString(text).replace("&&", "&"), shown);
        }
    }
}

TEST_F(ProjectWindow, TheModelCommandsReachTheModelTab) {
    form.NewDocument(QString::fromStdString(tmp.file("Project 1")), dkMain);
    CPage& main = form.Pages()[0];
    ASSERT_EQ(main.CurrentSubPage(), main.Model());
    form.UpdateActions();
    EXPECT_FALSE(form.Action("actDelAction")->isEnabled());  // nothing selected
    EXPECT_FALSE(form.Action("actClearLink")->isEnabled());
    Trigger("actGenerate");
    EXPECT_EQ(main.CurrentSubPage(), main.Script());
    EXPECT_TRUE(Find<ScriptEditor>("OTH0_2")->toPlainText().contains("main")) << Find<ScriptEditor>("OTH0_2")->toPlainText().toStdString();
    Trigger("actCompile");
    EXPECT_TRUE(FileExists(tmp.file("Project 1.obj")));
}

TEST_F(ProjectWindow, DeletingTheModelsSelectionNeedsTheFocusOnTheDocument) {
    form.NewDocument(QString::fromStdString(tmp.file("Project 1")), dkMain);
    auto& model = static_cast<CModelPage&>(*form.Pages()[0].Model());
    model.Model().AddAction(120, 120, 1);
    ASSERT_TRUE(model.Model().HasSelection());
    const size_t before = model.Model().Actions().size();
    form.UpdateActions();
    EXPECT_FALSE(form.Action("actDelAction")->isEnabled());  // the focus is elsewhere
    form.show();
    QApplication::setActiveWindow(&form);
    // The property grid beside the canvas is not the document's control: Delete there is the
    // grid's own key.
    auto* view = form.findChild<ModelTabView*>();
    ASSERT_NE(view, nullptr);
    view->Grid()->setFocus();
    ASSERT_TRUE(view->Grid()->hasFocus());
    form.UpdateActions();
    EXPECT_FALSE(form.Action("actDelAction")->isEnabled());
    QTest::keyClick(view->Grid(), Qt::Key_Delete);
    EXPECT_EQ(model.Model().Actions().size(), before);
    view->Palette()->setFocus();
    form.UpdateActions();
    EXPECT_FALSE(form.Action("actDelAction")->isEnabled());
    // The canvas and the inner control are.
    view->PaintBox()->setFocus();
    form.UpdateActions();
    EXPECT_TRUE(form.Action("actDelAction")->isEnabled());
    Find<QTabWidget>("PCM0")->setFocus();
    Trigger("actDelAction");
    EXPECT_EQ(model.Model().Actions().size(), before - 1);
    EXPECT_FALSE(model.Model().HasSelection());
}

// A project made in the session, closed by opening another while the pointer rests over the
// documents: as each document's widgets go, the model tab uncovered under the pointer gets an
// Enter event, and the work cursor it sets must not reach the widgets already deleted.
TEST_F(ProjectWindow, ClosingAProjectWhileTheModelTabsUnderThePointerGetEnterEvents) {
    FillNewDialog("Demo", QString::fromStdString(tmp.path()));
    prompts.answers = {PromptAnswer::Yes};  // make the project's folder
    Trigger("actNewProject");
    for (int i = 0; i < 4; ++i) {
        FillNewDialog(QStringLiteral("Model %1").arg(i + 2));
        Trigger("actNewModel");
    }
    ASSERT_EQ(form.Pages().Count(), 5);
    form.show();
    Find<QTabWidget>("PageControlScript")->setCurrentIndex(0);
    Find<QTabWidget>("PCM0")->setCurrentIndex(2);  // the main document's script tab
    QPointer<QWidget> mainEditor = Find<ScriptEditor>("OTH0_2");  // asked while it goes: no downcast
    ASSERT_NE(mainEditor, nullptr);

    // The pointer over the documents: each model tab still there feels it enter when a
    // document's widgets go.
    std::vector<QPointer<QWidget>> leftPanes;
    for (ModelTabView* view : form.findChildren<ModelTabView*>()) leftPanes.emplace_back(view->LeftPages());
    int entersAfterTheMainEditor = 0;
    const auto enterAll = [&] {
        for (const QPointer<QWidget>& pane : leftPanes) {
            if (!pane) continue;
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(pane, &enter);
            if (!mainEditor) ++entersAfterTheMainEditor;
        }
    };
    for (ModelTabView* view : form.findChildren<ModelTabView*>())
        QObject::connect(view, &QObject::destroyed, enterAll);
    QObject::connect(mainEditor, &QObject::destroyed, enterAll);

    prompts.answers = {PromptAnswer::Yes};  // save the project
    Trigger("actOpenProject");              // and then open none
    EXPECT_EQ(form.Pages().Count(), 0);
    EXPECT_EQ(mainEditor, nullptr);
    EXPECT_GT(entersAfterTheMainEditor, 0);  // the uncovered tabs did hear the pointer
    EXPECT_TRUE(FileExists(tmp.file("Demo/Model 5.mmd")));
}

// A project whose second model file does not read opens with its main document: the message
// names the model and why, and the model's entry stays in the project file as it was, its
// file untouched, through every save, until the user takes it out.
TEST_F(ProjectWindow, AProjectWithAModelFileThatDoesNotReadOpensWithoutItAndKeepsItsEntry) {
    MakeDemo({"Flow", "Other"});
    std::string model = test::ReadFile(tmp.file("Demo/Flow.mmd"));
    const size_t left = model.find("left=\"");
    ASSERT_NE(left, std::string::npos) << model;
    model.replace(left, model.find('"', left + 6) - left + 1, "left=\"abc\"");
    test::WriteFile(tmp.file("Demo/Flow.mmd"), model);
    const std::string project = test::ReadFile(tmp.file("Demo/Demo.fsprj"));
    const std::string flowEntry = PageBlock(project, "Flow");
    ASSERT_FALSE(flowEntry.empty()) << project;

    prompts.fileNames = {QString::fromStdString(tmp.file("Demo/Demo.fsprj"))};
    prompts.answers = {PromptAnswer::Yes};  // keep the entry
    const size_t shown = prompts.shown.size();
    Trigger("actOpenProject");
    ASSERT_EQ(prompts.shown.size(), shown + 2);  // the file dialog, then the question
    const QString text = prompts.shown.back().text;
    EXPECT_TRUE(text.startsWith("Не удалось открыть документы проекта:\nFlow: ")) << text.toStdString();
    EXPECT_TRUE(text.contains("Flow.mmd")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("Они остаются в файле проекта без изменений. Оставить их в проекте?")) << text.toStdString();
    ASSERT_EQ(form.Pages().Count(), 2);
    EXPECT_EQ(form.Pages()[0].Name(), "Demo");
    EXPECT_EQ(form.Pages()[1].Name(), "Other");
    EXPECT_EQ(Find<QTabWidget>("PageControlScript")->count(), 2);

    Trigger("actSaveAll");
    EXPECT_EQ(test::ReadFile(tmp.file("Demo/Demo.fsprj")), project);  // the entry where it was
    EXPECT_EQ(test::ReadFile(tmp.file("Demo/Flow.mmd")), model);
    // A new document cannot take the files the kept entry names.
    FillNewDialog("Flow");
    prompts.answers = {PromptAnswer::Yes};  // replace the script of that name
    Trigger("actNewModel");
    EXPECT_EQ(form.Pages().Count(), 2);
    EXPECT_TRUE(prompts.shown.back().text.contains("Flow")) << prompts.shown.back().text.toStdString();
    // Saved under another name in another folder, the project would name files left behind:
    // that is refused, and says which.
    const size_t before = prompts.shown.size();
    Trigger("actRenameProject");
    ASSERT_EQ(prompts.shown.size(), before + 1);
    EXPECT_EQ(prompts.shown.back().kind, "message");
    EXPECT_TRUE(prompts.shown.back().text.contains("Flow")) << prompts.shown.back().text.toStdString();
    EXPECT_EQ(test::ReadFile(tmp.file("Demo/Demo.fsprj")), project);
    Trigger("actCloseProject");

    // Opened again and taken out: the next save leaves it out, and the file stays on disk.
    prompts.fileNames = {QString::fromStdString(tmp.file("Demo/Demo.fsprj"))};
    prompts.answers = {PromptAnswer::No};
    Trigger("actOpenProject");
    ASSERT_EQ(form.Pages().Count(), 2);
    Trigger("actSaveAll");
    EXPECT_EQ(PageBlock(test::ReadFile(tmp.file("Demo/Demo.fsprj")), "Flow"), "");
    EXPECT_EQ(test::ReadFile(tmp.file("Demo/Flow.mmd")), model);
}

// The question about the documents that did not open, on the real box answered with Enter, as a
// user who only confirms would, or with Escape: the entry stays, and a save writes the project
// file as it was.
TEST_F(ProjectWindow, EnterOrEscapeAtTheQuestionAboutDocumentsThatDidNotOpenKeepsThem) {
    MakeDemo({"Flow"});
    Trigger("actCloseProject");
    ASSERT_TRUE(QFile::remove(QString::fromStdString(tmp.file("Demo/Flow.mv"))));
    const std::string project = test::ReadFile(tmp.file("Demo/Demo.fsprj"));
    ASSERT_NE(PageBlock(project, "Flow"), "") << project;

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        LiveWindow window(tmp.file("bin/flowsmith"));
        TMainForm& liveForm = window.form;
        QStringList asked;
        // The first look presses the key; a box that the key did not close is closed on the next
        // look and counted there.
        test::ModalCloser closer([&](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            if (!box || !asked.isEmpty()) return true;
            asked << box->text();
            QTest::keyClick(box, key);
            return false;
        });
        liveForm.Commands().OpenProject(QString::fromStdString(tmp.file("Demo/Demo.fsprj")));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(closer.seen.empty()) << "the key did not close the box";
        EXPECT_TRUE(asked[0].endsWith("Оставить их в проекте?")) << asked[0].toStdString();
        ASSERT_EQ(liveForm.Pages().Count(), 1);
        liveForm.UpdateActions();
        liveForm.Action("actSaveAll")->trigger();
        EXPECT_EQ(test::ReadFile(tmp.file("Demo/Demo.fsprj")), project);
    }
}

// A member file deleted behind the program's back, or a main document that does not read: the
// first opens without that member, the second is refused whole as before, nothing written.
TEST_F(ProjectWindow, OnlyAnUnreadableMainDocumentKeepsTheProjectClosed) {
    MakeDemo({"Flow"});
    const std::string project = test::ReadFile(tmp.file("Demo/Demo.fsprj"));
    ASSERT_TRUE(QFile::remove(QString::fromStdString(tmp.file("Demo/Flow.mv"))));
    prompts.fileNames = {QString::fromStdString(tmp.file("Demo/Demo.fsprj"))};
    prompts.answers = {PromptAnswer::Yes};  // keep the entry
    Trigger("actOpenProject");
    EXPECT_EQ(form.Pages().Count(), 1);
    EXPECT_TRUE(prompts.shown.back().text.contains(QString::fromStdString(tmp.file("Demo/Flow.mv"))))
        << prompts.shown.back().text.toStdString();
    Trigger("actCloseProject");

    ASSERT_TRUE(QFile::remove(QString::fromStdString(tmp.file("Demo/Demo.mmd"))));
    prompts.fileNames = {QString::fromStdString(tmp.file("Demo/Demo.fsprj"))};
    const size_t shown = prompts.shown.size();
    Trigger("actOpenProject");
    ASSERT_EQ(prompts.shown.size(), shown + 2);  // the file dialog, then the error
    EXPECT_TRUE(prompts.shown.back().text.contains("Demo.mmd")) << prompts.shown.back().text.toStdString();
    EXPECT_EQ(form.Pages().Count(), 0);
    Trigger("actExit");
    EXPECT_EQ(test::ReadFile(tmp.file("Demo/Demo.fsprj")), project);
}

// A rename moves the files at once, and the project file moves with them: closing without
// saving leaves a project that opens whole under the new name.
TEST_F(ProjectWindow, ARenameWritesTheProjectFileWithTheFilesItMoves) {
    MakeDemo({"M1"});
    form.ActivatePage(1);
    form.Pages()[1].Model()->Select();
    FillNewDialog("M2");
    Trigger("actRenameModel");
    EXPECT_TRUE(FileExists(tmp.file("Demo/M2.mmd")));
    EXPECT_FALSE(FileExists(tmp.file("Demo/M1.mmd")));
    const std::string project = test::ReadFile(tmp.file("Demo/Demo.fsprj"));
    EXPECT_NE(PageBlock(project, "M2"), "");
    EXPECT_EQ(PageBlock(project, "M1"), "");
    static_cast<CModelPage&>(*form.Pages()[0].Model()).Model().MarkModified();
    prompts.answers = {PromptAnswer::No};  // do not save
    Trigger("actCloseProject");

    EXPECT_EQ(OpenDemo(), 0u);
    ASSERT_EQ(form.Pages().Count(), 2);
    EXPECT_EQ(form.Pages()[1].Name(), "M2");
}

// Save All names every document of the project, also one whose file cannot be written: the
// others are still written, and after "No" at closing the project opens with that document
// kept as a member that did not read.
TEST_F(ProjectWindow, SaveAllNamesEveryDocumentAlsoOneWhoseFileItCouldNotWrite) {
    MakeDemo({"Good"});
    FillNewDialog("Bad");
    Trigger("actNewModel");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(tmp.file("Demo/Bad.mmd"))));  // no file can take that name
    static_cast<CModelPage&>(*form.Pages()[1].Model()).Model().MarkModified();
    const size_t shown = prompts.shown.size();
    Trigger("actSaveAll");
    ASSERT_EQ(prompts.shown.size(), shown + 1);  // the error
    EXPECT_TRUE(prompts.shown.back().text.contains("Bad.mmd")) << prompts.shown.back().text.toStdString();
    const std::string project = test::ReadFile(tmp.file("Demo/Demo.fsprj"));
    EXPECT_NE(PageBlock(project, "Bad"), "");
    EXPECT_NE(PageBlock(project, "Good"), "");
    EXPECT_FALSE(test::ReadFile(tmp.file("Demo/Good.mmd")).empty());  // the others were still written

    prompts.answers = {PromptAnswer::No};
    Trigger("actCloseProject");
    prompts.answers = {PromptAnswer::Yes};  // keep it
    EXPECT_EQ(OpenDemo(), 1u);
    EXPECT_TRUE(prompts.shown.back().text.contains("Bad")) << prompts.shown.back().text.toStdString();
    EXPECT_EQ(form.Pages().Count(), 2);
    Trigger("actSaveAll");
    EXPECT_EQ(test::ReadFile(tmp.file("Demo/Demo.fsprj")), project);
}

// A project file edited to name one document twice, by whatever entry: the second is not
// opened and the message names it; an edit made in the one tab is what Save All writes, and
// the project file then names the file once.
TEST_F(ProjectWindow, AProjectFileNamingADocumentTwiceOpensItOnce) {
    MakeDemo({"X1"});
    const std::string project = test::ReadFile(tmp.file("Demo/Demo.fsprj"));
    const std::string x1 = PageBlock(project, "X1");
    ASSERT_FALSE(x1.empty()) << project;
    std::string asScript = x1;  // a script entry over the model's script
    asScript.replace(asScript.find("type=\"1\""), 8, "type=\"2\"");
    std::string otherName = "<Page type=\"2\" filename=\"Y\">\n\r\n<ScriptFileName name =\"X1.mv\">\r\n"
                            "</ScriptFileName>\r\n</Page>\n\r\n";
    const struct {
        std::string entry;
        const char* what;
    } cases[] = {{x1, "the same entry twice"}, {asScript, "a script entry of the same name"},
                 {otherName, "another name naming the same script file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string twice = project;
        twice.insert(twice.find("</Pages>"), c.entry);
        test::WriteFile(tmp.file("Demo/Demo.fsprj"), twice);
        prompts.fileNames = {QString::fromStdString(tmp.file("Demo/Demo.fsprj"))};
        const size_t shown = prompts.shown.size();
        Trigger("actOpenProject");
        ASSERT_EQ(prompts.shown.size(), shown + 2);  // the file dialog, then the message
        EXPECT_TRUE(prompts.shown.back().text.contains(QString::fromStdString(tmp.file("Demo/X1.m"))))
            << prompts.shown.back().text.toStdString();
        ASSERT_EQ(form.Pages().Count(), 2);
        EXPECT_EQ(Find<QTabWidget>("PageControlScript")->count(), 2);

        auto& model = static_cast<CModelPage&>(*form.Pages()[1].Model());
        model.Model().AddAction(100, 100, akPlayMessage).SetName("Added");
        model.Model().MarkModified();
        Trigger("actSaveAll");
        EXPECT_NE(test::ReadFile(tmp.file("Demo/X1.mmd")).find("Added"), std::string::npos);
        EXPECT_EQ(test::ReadFile(tmp.file("Demo/Demo.fsprj")), project);
        Trigger("actCloseProject");
    }
}

// An entry whose own files are free but whose name's files another document holds does not keep
// the project closed: it stays in the project file, unopened, as an entry that did not read.
TEST_F(ProjectWindow, AnEntryWhoseNameAnotherDocumentHoldsIsKeptAndTheProjectOpens) {
    MakeDemo({"X1"});
    std::string project = test::ReadFile(tmp.file("Demo/Demo.fsprj"));
    project.insert(project.find("</Pages>"), "<Page type=\"2\" filename=\"X1\">\n\r\n<Parameters>\n\r\n</Parameters>\n\r\n"
                                             "<Includes>\n\r\n</Includes>\n\r\n<ScriptFileName name =\"Z.mv\">\r\n"
                                             "</ScriptFileName>\r\n</Page>\n\r\n");
    test::WriteFile(tmp.file("Demo/Demo.fsprj"), project);
    test::WriteFile(tmp.file("Demo/Z.mv"), "return;\r\n");
    prompts.fileNames = {QString::fromStdString(tmp.file("Demo/Demo.fsprj"))};
    prompts.answers = {PromptAnswer::Yes};  // keep it
    Trigger("actOpenProject");
    ASSERT_EQ(form.Pages().Count(), 2);
    EXPECT_TRUE(prompts.shown.back().text.contains(QString::fromUtf8("Оставить их в проекте?")))
        << prompts.shown.back().text.toStdString();
    Trigger("actSaveAll");
    EXPECT_EQ(test::ReadFile(tmp.file("Demo/Demo.fsprj")), project);
}

// Renaming a script onto a model with unsaved changes: the question names the model and its
// changes; No changes nothing; Yes takes the model out with both its files (its text, unsaved
// changes too, kept in "Deleted Files"), and the project file is written with the rename.
TEST_F(ProjectWindow, AScriptRenamedOntoAModelNamesItAndTakesBothItsFiles) {
    MakeDemo({"X1"});
    FillNewDialog("S");
    Trigger("actNewScript");
    Trigger("actSaveAll");
    auto& x1 = static_cast<CModelPage&>(*form.Pages()[1].Model());
    x1.Model().AddAction(200, 200, akIf).SetName("Unsaved");
    x1.Model().MarkModified();
    const std::string x1Model = test::ReadFile(tmp.file("Demo/X1.mmd"));

    const auto rename = [this](PromptAnswer answer) {
        form.ActivatePage(2);
        form.Pages()[2].Script()->Select();
        FillNewDialog("X1");
        prompts.answers = {PromptAnswer::Yes, answer};  // the file of that name, then the document
        Trigger("actRenameScript");
    };
    rename(PromptAnswer::No);
    EXPECT_EQ(prompts.shown.back().text, LeavingQuestion({"\"X1\" - есть несохраненные изменения"}));
    ASSERT_EQ(form.Pages().Count(), 3);
    EXPECT_EQ(test::ReadFile(tmp.file("Demo/X1.mmd")), x1Model);
    EXPECT_TRUE(FileExists(tmp.file("Demo/S.mv")));

    // The copies are written before anything changes: where they cannot be, the rename is
    // refused, and the document that would have left keeps its unsaved changes.
    const std::string blocker = tmp.file("Demo/Deleted Files");
    ASSERT_FALSE(std::filesystem::exists(blocker));
    test::WriteFile(blocker, "in the way");
    rename(PromptAnswer::Yes);
    ASSERT_EQ(form.Pages().Count(), 3);
    EXPECT_TRUE(form.Pages()[1].IsModified());
    EXPECT_EQ(test::ReadFile(tmp.file("Demo/X1.mmd")), x1Model);
    EXPECT_TRUE(FileExists(tmp.file("Demo/S.mv")));
    EXPECT_TRUE(prompts.shown.back().text.contains("Deleted Files")) << prompts.shown.back().text.toStdString();
    ASSERT_TRUE(std::filesystem::remove(blocker));

    rename(PromptAnswer::Yes);
    ASSERT_EQ(form.Pages().Count(), 2);
    EXPECT_EQ(form.Pages()[1].Name(), "X1");
    EXPECT_EQ(form.Pages()[1].Kind(), dkScript);
    EXPECT_FALSE(FileExists(tmp.file("Demo/X1.mmd")));
    EXPECT_FALSE(FileExists(tmp.file("Demo/S.mv")));
    EXPECT_NE(test::ReadFile(tmp.file("Demo/Deleted Files/X1.~mmd")).find("Unsaved"), std::string::npos);
    const std::string project = test::ReadFile(tmp.file("Demo/Demo.fsprj"));
    EXPECT_EQ(project.find("X1.mmd"), std::string::npos) << project;
    EXPECT_EQ(project.find("\"S\""), std::string::npos) << project;
    EXPECT_NE(PageBlock(project, "X1").find("type=\"2\""), std::string::npos) << project;
}

TEST_F(ProjectWindow, TheAboutBoxShowsThroughPrompts) {
    Trigger("actAbout");
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, "dialog");
    EXPECT_EQ(prompts.shown[0].text, "Fabout");
    EXPECT_EQ(prompts.shown[0].caption, "About...");
}

TEST_F(ProjectWindow, EditKeysBelongToTheCommandsOnlyWhileTheyAreEnabled) {
    form.NewDocument(QString::fromStdString(tmp.file("Project 1")), dkMain);
    form.NewDocument(QString::fromStdString(tmp.file("S")), dkScript);
    ScriptEditor* editor = Find<ScriptEditor>("OTH1_0");
    ASSERT_NE(editor, nullptr);
    editor->setPlainText("abc");
    form.UpdateActions();
    EXPECT_TRUE(form.Action("actCopy")->shortcuts().isEmpty());
    editor->selectAll();
    form.UpdateActions();
    EXPECT_EQ(form.Action("actCopy")->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}));
    EXPECT_EQ(form.Action("actCompile")->shortcut(), QKeySequence("F7"));
}

TEST_F(ProjectWindow, EveryActionOfTheWindowIsTheActionOfExactlyOneRow) {
    // What the user can reach: the menus, the context menus, the tool bars and the keys.
    std::set<QAction*> reachable;
    for (QAction* action : form.actions()) reachable.insert(action);
    for (const QMenu* menu : form.findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && !action->menu()) reachable.insert(action);
    for (const QToolBar* bar : form.findChildren<QToolBar*>())
        for (QAction* action : bar->actions())
            if (!action->isSeparator()) reachable.insert(action);

    const auto& bound = form.BoundCommands();
    ASSERT_EQ(bound.size(), CIdeCommands::Table().size());
    for (QAction* action : reachable) {
        const auto rows = std::count_if(bound.begin(), bound.end(), [action](const auto& b) { return b.action == action; });
        EXPECT_EQ(rows, 1) << action->objectName().toStdString();
    }
    for (const auto& b : bound) {
        EXPECT_EQ(b.action->objectName(), QString::fromLatin1(b.row->name));
        EXPECT_EQ(reachable.count(b.action), 1u) << b.row->name;
    }
}

TEST_F(ProjectWindow, EnablingFollowsEachEventAtOnceWithoutATimer) {
    // Nothing here lets the event loop run: each state is looked at right after its event.
    const auto on = [this](const char* name) { return form.Action(name)->isEnabled(); };
    form.show();
    QApplication::setActiveWindow(&form);
    EXPECT_FALSE(on("actSaveAll"));

    form.NewDocument(QString::fromStdString(tmp.file("Demo")), dkMain);  // a project is open
    EXPECT_TRUE(on("actSaveAll"));
    EXPECT_TRUE(on("actNewScript"));
    EXPECT_TRUE(on("actGenerate"));  // its model tab is current
    EXPECT_FALSE(on("actCompile"));

    Find<QTabWidget>("PCM0")->setCurrentIndex(2);  // the current tab
    EXPECT_TRUE(on("actCompile"));
    EXPECT_FALSE(on("actGenerate"));

    ScriptEditor* editor = Find<ScriptEditor>("OTH0_2");
    editor->setFocus();
    EXPECT_FALSE(on("actSave"));
    QTest::keyClicks(editor, "int $x;");  // the modified mark and the undo history
    EXPECT_TRUE(on("actSave"));
    EXPECT_TRUE(on("actUndo"));
    EXPECT_FALSE(on("actRedo"));
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);  // taken at once
    EXPECT_EQ(test::ReadFile(tmp.file("Demo.mv")), "int $x;\r\n");
    EXPECT_FALSE(on("actSave"));
    EXPECT_FALSE(on("actUndo"));

    EXPECT_FALSE(on("actCopy"));
    QTest::keyClick(editor, Qt::Key_Home, Qt::ShiftModifier);  // the selection
    EXPECT_TRUE(on("actCopy"));
    EXPECT_TRUE(on("actCut"));
    EXPECT_EQ(form.Action("actCopy")->shortcuts().size(), 2);

    QGuiApplication::clipboard()->clear();  // the clipboard
    EXPECT_FALSE(on("actPaste"));
    QGuiApplication::clipboard()->setText("x");
    EXPECT_TRUE(on("actPaste"));

    QTest::keyClicks(editor, "y");
    editor->undo();  // the redo history
    EXPECT_TRUE(on("actRedo"));

    prompts.answers = {PromptAnswer::No};
    form.CloseProject();  // no project any more
    EXPECT_FALSE(on("actSaveAll"));
    EXPECT_FALSE(on("actRedo"));
    EXPECT_FALSE(on("actPaste"));
}

TEST_F(ProjectWindow, ANewScriptDocumentTakesTheTypingAtOnce) {
    form.show();
    QApplication::setActiveWindow(&form);
    form.NewDocument(QString::fromStdString(tmp.file("Demo")), dkMain);
    FillNewDialog("Greeting");
    Trigger("actNewScript");
    ScriptEditor* editor = Find<ScriptEditor>("OTH1_0");
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), editor);
    QTest::keyClicks(QApplication::focusWidget(), "int");
    EXPECT_EQ(form.Pages()[1].ScriptLines(), QStringList{"int"});
}

TEST_F(ProjectWindow, AToolButtonsHintLeavesThePanelsAndGoesWithThePointer) {
    form.show();
    form.NewDocument(QString::fromStdString(tmp.file("Demo")), dkMain);
    form.Pages()[0].SetModified(true);
    auto* modified = form.findChild<QLabel*>("StatusPanel1");
    ASSERT_EQ(modified->text(), "Изменен");
    auto* bar = Find<QToolBar>("ToolBarFile");
    QWidget* button = bar->widgetForAction(form.Action("actSaveAll"));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);  // the pointer comes over the button
    EXPECT_EQ(form.StatusHint(), "Сохранить все файлы");
    EXPECT_TRUE(modified->isVisible());
    EXPECT_TRUE(form.statusBar()->currentMessage().isEmpty());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bar, &leave);  // and leaves the tool bar
    EXPECT_EQ(form.StatusHint(), "");
    EXPECT_TRUE(modified->isVisible());

    // A button that its command disables keeps no hint.
    QApplication::sendEvent(bar->widgetForAction(form.Action("actSave")), &enter);
    EXPECT_EQ(form.StatusHint(), "Сохранить текущий файл");
    form.Pages()[0].SetModified(false);
    EXPECT_EQ(form.StatusHint(), "");

    // Coming into the documents ends a hint whose leave was never heard.
    QApplication::sendEvent(bar->widgetForAction(form.Action("actSaveAll")), &enter);
    EXPECT_FALSE(form.StatusHint().isEmpty());
    QApplication::sendEvent(form.centralWidget(), &enter);
    EXPECT_EQ(form.StatusHint(), "");
}

TEST_F(ProjectWindow, ClosingTheProjectWhileItsCanvasHasTheFocusAsksNothingOfTheGoingWidgets) {
    form.show();
    QApplication::setActiveWindow(&form);
    form.NewDocument(QString::fromStdString(tmp.file("Demo")), dkMain);
    ASSERT_EQ(form.Pages()[0].CurrentSubPage(), form.Pages()[0].Model());
    QWidget* canvas = Find<QWidget>("IMA0_1");
    ASSERT_NE(canvas, nullptr);
    canvas->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), canvas);
    EXPECT_TRUE(form.CloseProject());
    EXPECT_EQ(form.Pages().Count(), 0);
    EXPECT_FALSE(form.Action("actClearLink")->isEnabled());
}

// The voice-file dialogs of a model's property grid start in the project's folder, not in the
// folder the program was started from.
TEST_F(ProjectWindow, TheVoiceFileDialogsStartInTheProjectsFolder) {
    MakeDemo({"M1"});
    form.ActivatePage(1);
    QCoreApplication::processEvents();
    const auto grids = form.findChildren<PropertyGridWidget*>();
    ASSERT_FALSE(grids.isEmpty());
    PropertyGridWidget* grid = grids.front();
    const QString folder = QString::fromStdString(tmp.file("Demo/"));
    ASSERT_NE(QDir::currentPath() + "/", folder);
    ASSERT_TRUE(grid->OpenWave);
    grid->OpenWave();
    ASSERT_EQ(prompts.shown.back().kind, "open");
    EXPECT_EQ(prompts.shown.back().folder, folder);

    // The recorder, recording nothing, is closed by its close box: its start folder is set.
    ASSERT_TRUE(grid->RecordWave);
    QTimer::singleShot(0, forms.FRec, [&] { forms.FRec->reject(); });
    EXPECT_FALSE(grid->RecordWave(QPoint(10, 10)).has_value());
    EXPECT_EQ(forms.FRec->StartFolder, folder);
}

}  // namespace
}  // namespace vqz::ide
