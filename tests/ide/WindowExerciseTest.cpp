// A seeded random exercise of the IDE's main window, as a user would drive it: actions placed,
// dragged, linked and selected on the canvas, deleted, cut, copied and pasted (the system
// clipboard empty, with text, a picture or files), undo and redo, hostile text in the property
// grid and the script editor, tab switches, generate, build, save, new, rename and delete
// documents, the project closed and opened again, every box and dialog answered at random. After
// each save every file the project names parses, and every document without unsaved changes is
// on disk as it is in the window. Run under ASan as well; see RandomExercise for the replay.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <filesystem>

#include "ide/core/CPage.h"
#include "ide/core/CProjectPage.h"
#include "ide/core/DocumentName.h"
#include "ide/core/ProjectFile.h"
#include "ide/core/ScriptText.h"
#include "ide/core/XmlFile.h"
#include "ide/model/CAction.h"
#include "ide/model/CLink.h"
#include "ide/model/CModel.h"
#include "ide/model/CModelPage.h"
#include "ide/model/ModelFile.h"
#include "ide/ui/FlowsmithForms.h"
#include "ide/ui/ModelCanvasWidget.h"
#include "ide/ui/ModelTabView.h"
#include "ide/ui/PropertyGridWidget.h"
#include "ide/ui/ScriptEditor.h"
#include "platform/AtomicFile.h"
#include "qtsupport/XmlTree.h"
#include "tests/ide/TestCompilerTexts.h"
#include "tests/platform/TempDir.h"
#include "tests/qtsupport/RandomExercise.h"
#include "tests/qtsupport/StrayWrites.h"

namespace vqz::ide {
namespace {

// A step takes some milliseconds, some tens under ASan: the default keeps the run under a minute
// there on an idle machine, a few seconds without it.
constexpr unsigned kSteps = 3000;

// Builds a mouse event at a local point, maps its global position from the widget and delivers it
// at once with sendEvent, so the handler has run when this returns. The button argument is the one
// that changed; buttons are those held after it.
void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint at,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

class WindowExercise : public ::testing::Test {
protected:
    // Hooks the random prompts to this fixture's file list and dialog player before any step runs,
    // then shows the window so the canvas and tabs can be clicked.
    WindowExercise() {
        prompts.names = [this] { return FileNames(); };
        prompts.playDialog = [this](QDialog& dialog) { return PlayDialog(dialog); };
        form.resize(1100, 750);
        form.show();
    }

    // The file dialogs give mostly the project last open, else another project made so far, a
    // file of the folder, or a new name.
    QStringList FileNames() {
        if (!projects.isEmpty() && ex.Chance(60)) return {projects.front()};
        QStringList names = projects;
        // Two names that are not on disk, so open and save dialogs also get paths that do not
        // exist yet.
        names << QString::fromStdString(tmp.file("w/none.mv")) << QString::fromStdString(tmp.file("w/other.fsprj"));
        // Files under the temporary folder are added only while the list holds fewer than 40
        // names, which bounds it however many files the run has written.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tmp.path()))
            if (entry.is_regular_file() && names.size() < 40) names << QString::fromStdString(entry.path().string());
        return names;
    }

    // The new and rename dialog gets a name (good, taken or hostile) and sometimes a folder;
    // then OK or Cancel. Other dialogs are accepted or rejected.
    int PlayDialog(QDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>("edName");
        if (!name) {
            ex.Chance(50) ? dialog.accept() : dialog.reject();
            return dialog.result();
        }
        static const std::vector<QString> names = {"P1", "M1", "S1", "M2", QString::fromUtf8("Модель"), "a b", "x.y"};
        name->setText(ex.Chance(80) ? ex.OneOf(names) : ex.HostileText());
        if (auto* folder = dialog.findChild<QLineEdit*>("edDirectory"); folder && folder->isVisibleTo(&dialog)) {
            const QString base = QString::fromStdString(tmp.file("w"));
            folder->setText(ex.Chance(85) ? base + QStringLiteral("/p%1").arg(ex.Below(3)) : ex.HostileFolderText(base));
        }
        // What the clipboard holds pasted into a field.
        if (ex.Chance(25)) {
            auto* field = ex.Chance(50) ? name : dialog.findChild<QLineEdit*>("edDirectory");
            if (field) QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        }
        // Reset first, so an OK click that the dialog does not accept leaves the result read back
        // as Rejected.
        dialog.setResult(QDialog::Rejected);
        if (ex.Chance(85))
            dialog.findChild<QPushButton*>("btOK")->click();
        else
            dialog.reject();
        return dialog.result();
    }

    void Trigger(const char* name) {
        // Refreshes enabled states first, so the check below sees the current selection and pages.
        // A disabled action is skipped, as a user could not press it. processEvents lets what the
        // action queued run before the next step.
        form.UpdateActions();
        QAction* action = form.Action(name);
        if (action && action->isEnabled()) action->trigger();
        QCoreApplication::processEvents();
    }

    ModelTabView* View() const {
        // The first visible ModelTabView, or null when the front page shows none.
        for (ModelTabView* view : form.findChildren<ModelTabView*>())
            if (view->isVisible()) return view;
        return nullptr;
    }
    CModel* Model() const {
        CPage* page = form.ActivePage();
        // Null unless the active page has a model and a view is visible; the cast then takes that
        // page's model to be a CModelPage.
        if (!page || !page->Model() || !View()) return nullptr;
        return &static_cast<CModelPage&>(*page->Model()).Model();
    }
    QPoint RandomPoint() { return {ex.Below(700), ex.Below(500)}; }
    QPoint RandomIcon() {
        CModel* model = Model();
        if (!model || model->Actions().empty()) return RandomPoint();
        const auto& actions = model->Actions();
        // The centre of a random action's icon, so clicks and drags land on actions rather than on
        // empty canvas.
        return actions[static_cast<size_t>(ex.Below(static_cast<int>(actions.size())))]->IconRect().center();
    }
    // A press, a few moves with the button down, a release.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ModelTabView* view = View();
        if (!view) return;
        QWidget* box = view->PaintBox();
        SendMouse(box, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from, modifiers);
        // Moves go a third, two thirds and the whole way: from (0,0) to (90,30) they reach
        // (30,10), (60,20) and (90,30). Each move carries no changed button, with LeftButton held.
        for (int i = 1; i <= 3; ++i)
            SendMouse(box, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + (to - from) * i / 3, modifiers);
        SendMouse(box, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to, modifiers);
    }

    void Place() {
        ModelTabView* view = View();
        if (!view) return;
        QTreeWidget* palette = view->Palette();
        // Index 1 + Below(count - 1) never picks the first top-level item; the palette click
        // chooses the entry, then a click at a random canvas point follows.
        QTreeWidgetItem* item = palette->topLevelItem(1 + ex.Below(palette->topLevelItemCount() - 1));
        QTest::mouseClick(palette->viewport(), Qt::LeftButton, {}, palette->visualItemRect(item).center());
        QTest::mouseClick(view->PaintBox(), Qt::LeftButton, {}, RandomPoint());
    }
    void Link() {
        CModel* model = Model();
        if (!model || model->Actions().empty()) return;
        // Every output link of every action, so a drag starts at an existing port; 85% of drags
        // end on an icon, the rest anywhere.
        std::vector<CLink*> ports;
        for (const auto& action : model->Actions())
            for (const auto& link : action->Outputs()) ports.push_back(link.get());
        if (ports.empty()) return;
        Drag(ex.OneOf(ports)->PortCentre(), ex.Chance(85) ? RandomIcon() : RandomPoint());
    }
    void Click() {
        ModelTabView* view = View();
        if (!view) return;
        // 30% are right clicks, 20% carry Shift and 20% are double clicks; a right click may leave
        // a context menu that Settle closes after the step.
        const bool right = ex.Chance(30);
        const QPoint at = ex.Chance(50) ? RandomIcon() : RandomPoint();
        const Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
        const Qt::KeyboardModifiers modifiers = ex.Chance(20) ? Qt::ShiftModifier : Qt::NoModifier;
        if (ex.Chance(20)) {
            QTest::mouseDClick(view->PaintBox(), button, modifiers, at);
        } else {
            SendMouse(view->PaintBox(), QEvent::MouseButtonPress, button, button, at, modifiers);
            SendMouse(view->PaintBox(), QEvent::MouseButtonRelease, button, Qt::NoButton, at, modifiers);
        }
    }
    // Keys into a focused field: hostile text typed, Ctrl+V, or both, then how the edit ends.
    void TypeInto(QWidget* field) {
        field->setFocus();
        if (ex.Chance(60)) test::TypeText(field, ex.HostileText());
        if (ex.Chance(40)) QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        if (ex.Chance(20)) QTest::keyClick(field, Qt::Key_Backspace);
    }
    void GridEdit() {
        ModelTabView* view = View();
        if (!view) return;
        CModel* model = Model();
        // A double click on an icon, when there is one, usually comes first, so the grid may show
        // that action's rows.
        if (model && !model->Actions().empty() && ex.Chance(70)) QTest::mouseDClick(view->PaintBox(), Qt::LeftButton, {}, RandomIcon());
        PropertyGridWidget* grid = view->Grid();
        if (!grid->isVisible() || grid->rowCount() == 0) return;
        const int row = ex.Below(grid->rowCount());
        if (!grid->item(row, 1)) return;
        grid->setFocus();
        // Column 1 holds the values; the editor this opens is found below among the grid's visible
        // children, and the last line edit or combo box found wins.
        grid->setCurrentCell(row, 1);
        grid->editItem(grid->item(row, 1));
        QWidget* editor = nullptr;
        for (QWidget* w : grid->findChildren<QWidget*>())
            if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))) editor = w;
        if (editor) {
            if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->count() > 0 && ex.Chance(50))
                combo->setCurrentIndex(ex.Below(combo->count()));
            else
                TypeInto(editor);
            static const std::vector<Qt::Key> ends = {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Escape, Qt::Key_Down};
            // A quarter of the edits are left open, so the next step meets a grid with an editor
            // still active.
            if (ex.Chance(75)) QTest::keyClick(editor, ex.OneOf(ends));
        }
        // Sometimes focus moves away to the canvas while an editor may still be open.
        if (ex.Chance(30)) view->PaintBox()->setFocus();
    }
    void ScriptEdit() {
        ScriptEditor* editor = nullptr;
        // The last visible ScriptEditor found, or none when no script tab is in front.
        for (ScriptEditor* e : form.findChildren<ScriptEditor*>())
            if (e->isVisible()) editor = e;
        if (!editor) return;
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(5 + ex.Below(200), 5 + ex.Below(200)));
        if (ex.Chance(15)) QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        TypeInto(editor);
        if (ex.Chance(20)) QTest::keyClick(editor, Qt::Key_Return, ex.Chance(50) ? Qt::ShiftModifier : Qt::NoModifier);
    }
    void SwitchTab() {
        std::vector<QTabWidget*> tabs;
        for (QTabWidget* t : form.findChildren<QTabWidget*>())
            if (t->isVisible() && t->count() > 0) tabs.push_back(t);
        if (tabs.empty()) return;
        QTabWidget* t = ex.OneOf(tabs);
        // Any visible tab widget that has tabs, outer or inner, and a random tab of it clicked on
        // its bar.
        QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(ex.Below(t->count())).center());
    }
    // A save of the document in front, or of every document.
    void Save(bool all) {
        form.UpdateActions();
        QAction* action = form.Action(all ? "actSaveAll" : "actSave");
        CPage* active = form.ActivePage();
        // Triggered only when the action is enabled and some page is in front; afterwards the
        // pages to check are the front one, or all of them for Save All.
        if (!action->isEnabled() || !active) return;
        action->trigger();
        QCoreApplication::processEvents();
        std::vector<const CPage*> saved;
        for (int i = 0; i < form.Pages().Count(); ++i)
            if (all || &form.Pages()[i] == active) saved.push_back(&form.Pages()[i]);
        CheckSaved(saved);
    }
    void Reopen() {
        // Read before closing, since after the close there may be no project page to ask.
        const QString project = CurrentProjectFile();
        Trigger("actCloseProject");
        if (!project.isEmpty()) {
            // Moved to the front of projects, so FileNames offers it alone 60% of the time and the
            // open dialog mostly reopens it.
            projects.removeAll(project);
            projects.prepend(project);
        }
        Trigger("actOpenProject");
        // No page is listed as saved, so only the project's files are parsed.
        CheckSaved({});
    }

    QString CurrentProjectFile() const {
        CProjectPage* project = form.Pages().ProjectPage();
        return project ? project->FilePath() : QString();
    }

    // Every file the project file names parses; each document saved that has no unsaved changes
    // now is on disk as the window shows it.
    void CheckSaved(const std::vector<const CPage*>& saved) {
        const QString projectFile = CurrentProjectFile();
        // Nothing to check while no project file exists on disk.
        if (projectFile.isEmpty() || !std::filesystem::exists(projectFile.toStdString())) return;
        // Each project seen saved joins projects, so later open dialogs can pick it.
        if (!projects.contains(projectFile)) projects << projectFile;
        ++savesChecked;
        const QString folder = SplitDocumentPath(projectFile).dir;
        try {
            const XmlElement root = ReadXmlFile(projectFile);
            // Pages sit two levels below the root. Only Page elements are read, and each existing
            // .mmd file an entry names is loaded; a parse error fails the test.
            for (const XmlElement& pages : root.children)
                for (const XmlElement& element : pages.children) {
                    if (element.name != QLatin1String("Page")) continue;
                    const PageEntry entry = ReadPageXml(element);
                    for (const QString& file : form.Pages().EntryFiles(entry, folder)) {
                        if (!file.endsWith(QLatin1String(".mmd")) || !std::filesystem::exists(file.toStdString())) continue;
                        CModel model;
                        LoadModelFile(model, file);
                    }
                }
        } catch (const std::exception& e) {
            ADD_FAILURE() << "a saved file does not parse: " << e.what();
        }
        for (const CPage* savedPage : saved) {
            const CPage& page = *savedPage;
            // A page with unsaved changes is skipped, and so is each script or model that is
            // itself modified, since the disk differs from the window then.
            if (page.IsModified()) continue;
            if (CScriptPage* script = page.Script(); script && !script->IsModified()) {
                const auto bytes = ReadWholeFile(script->FilePath().toStdString());
                if (!bytes) continue;  // a document never saved
                // The file must decode to the editor's lines joined by newlines.
                EXPECT_EQ(DecodeScript(*bytes).text, script->Lines().join('\n')) << script->FilePath().toStdString();
            }
            if (auto* model = dynamic_cast<CModelPage*>(page.Model()); model && !model->IsModified()) {
                if (!std::filesystem::exists(model->FilePath().toStdString())) continue;
                CModel loaded;
                try {
                    LoadModelFile(loaded, model->FilePath());
                    // The window's model as its file would read back: the reader trims comment
                    // lines and labels by design.
                    CModel reread;
                    LoadModelText(reread, ModelFileLines(model->Model()).join(QLatin1String("\r\n")));
                    const QStringList onDisk = ModelFileLines(loaded), shown = ModelFileLines(reread);
                    qsizetype line = 0;
                    while (line < onDisk.size() && line < shown.size() && onDisk[line] == shown[line]) ++line;
                    EXPECT_EQ(line, std::max(onDisk.size(), shown.size()))
                        << model->FilePath().toStdString() << " differs at line " << line + 1 << ": on disk \""
                        << onDisk.value(line).toStdString() << "\", in the window \"" << shown.value(line).toStdString() << "\"";
                } catch (const std::exception& e) {
                    ADD_FAILURE() << e.what();
                }
            }
        }
    }

    // A context menu that a right click opened is closed, as the user would; any other popup left
    // open fails the step (RandomExercise::NothingLeftOpen).
    void Settle() {
        // Runs queued events first, so a menu that the step opened is up before the loop looks for
        // it.
        QCoreApplication::processEvents();
        while (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) menu->close();
    }

    // Declared before prompts, which draws from it, and tmp before forms, whose program path lies
    // in it: members are built in this order.
    test::RandomExercise ex{"flowsmith", kSteps};
    test::TempDir tmp;
    // Watches for writes outside tmp; it is checked after each step.
    test::StrayWrites outside{tmp.path()};
    // The working folder is set to one inside tmp that StrayWrites picks, for any relative paths
    // the steps use.
    test::ScopedCurrentDir inTmp{test::StrayWrites::DeepWorkingFolder(tmp.path())};
    test::RandomPrompts prompts{ex};
    FlowsmithForms forms{prompts, test::CompilerTexts(), QString::fromStdString(tmp.file("bin/flowsmith"))};
    TMainForm& form = *forms.MainForm;
    // Project files seen so far, the most recently reopened first.
    QStringList projects;
    int savesChecked = 0;
};

TEST_F(WindowExercise, RandomStepsKeepTheWindowAndTheFilesSound) {
    using A = test::RandomExercise::Action;
    // Makes a step that triggers the named action if it is enabled.
    const auto command = [this](const char* name) { return [this, name] { Trigger(name); }; };
    // Each step has a name, a weight for how often it is drawn relative to the others, and what it
    // runs; placing actions and grid edits weigh most.
    const std::vector<A> actions = {
        {"new project", 2, command("actNewProject")},
        {"new model", 4, command("actNewModel")},
        {"new script", 3, command("actNewScript")},
        {"place", 12, [this] { Place(); }},
        {"drag", 8, [this] { Drag(RandomIcon(), RandomPoint(), ex.Chance(15) ? Qt::ShiftModifier : Qt::NoModifier); }},
        {"link", 8, [this] { Link(); }},
        {"rubber-band", 5, [this] { Drag(RandomPoint(), RandomPoint()); }},
        {"click", 6, [this] { Click(); }},
        {"delete", 3, command("actDelAction")},
        {"delete key", 2, [this] { if (ModelTabView* v = View()) QTest::keyClick(v->PaintBox(), Qt::Key_Delete); }},
        {"delete point", 1, command("actDeletePoint")},
        {"clear link", 1, command("actClearLink")},
        {"cut", 3, command("actCut")},
        {"copy", 3, command("actCopy")},
        {"paste", 4, command("actPaste")},
        {"select all", 2, command("actSelectAll")},
        {"clipboard", 5, [this] { test::SetRandomClipboard(ex); }},
        {"undo", 7, command("actUndo")},
        {"redo", 4, command("actRedo")},
        {"grid edit", 10, [this] { GridEdit(); }},
        {"script edit", 7, [this] { ScriptEdit(); }},
        {"tab switch", 7, [this] { SwitchTab(); }},
        {"generate", 4, command("actGenerate")},
        {"compile", 2, command("actCompile")},
        {"build", 2, command("actMakeProject")},
        {"save", 2, [this] { Save(false); }},
        {"save all", 4, [this] { Save(true); }},
        {"rename model", 1, command("actRenameModel")},
        {"rename script", 1, command("actRenameScript")},
        {"rename project", 1, command("actRenameProject")},
        {"delete model", 1, command("actDeleteModel")},
        {"delete script", 1, command("actDeleteScript")},
        {"add file", 1, command("actAddFile")},
        {"close and reopen", 2, [this] { Reopen(); }},
        {"open project", 1, command("actOpenProject")},
    };
    // Without a project most steps find nothing to work on: one is made or opened again first.
    const auto withProject = [this, &actions] {
        std::vector<A> guarded;
        for (const A& a : actions)
            guarded.push_back({a.name, a.weight, [this, run = a.run] {
                                   // With no pages open, 80% of steps first open a known project
                                   // or make a new one, half and half when one is known.
                                   if (form.Pages().Count() == 0 && ex.Chance(80)) {
                                       if (!projects.isEmpty() && ex.Chance(50))
                                           Trigger("actOpenProject");
                                       else
                                           Trigger("actNewProject");
                                   }
                                   // The step runs either way, so the state with no project is
                                   // exercised too.
                                   run();
                               }});
        return guarded;
    };
    // After every step, open menus are closed and writes outside tmp are checked.
    ex.Run(withProject(), [this] {
        Settle();
        outside.Check();
    });
    int placed = 0;
    // Totals the actions on every model page left open, for the summary line.
    for (int i = 0; i < form.Pages().Count(); ++i)
        if (auto* model = dynamic_cast<CModelPage*>(form.Pages()[i].Model())) placed += static_cast<int>(model->Model().Actions().size());
    std::printf("flowsmith exercise: %d saved projects checked, %d documents with %d actions at the end, %zu boxes and dialogs answered\n",
                savesChecked, form.Pages().Count(), placed, prompts.shown.size());
    // Closes the project while the fixture still exists, before its members are destroyed.
    Trigger("actCloseProject");
}

}  // namespace
}  // namespace vqz::ide
