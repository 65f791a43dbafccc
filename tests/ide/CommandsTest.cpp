// The commands: when each is enabled, and the project flows (new, close, add, rename, save as).
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <set>
#include <tuple>
#include <string>

#include "ide/core/CommandBars.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "tests/ide/FakeWindow.h"

namespace vqz::ide {
namespace {

using test::ReadFile;
using test::WriteFile;

// Adds to the command fixture a sorted list of the enabled command names and a project that has
// unsaved changes.
class Commands : public test::CommandFixture {
protected:
    QStringList EnabledCommands() const {
        QStringList names;
        // Asks Enabled about every row of the command table by name, then sorts, so comparisons do
        // not depend on the table's order.
        for (const CommandRow& row : CIdeCommands::Table())
            if (commands.Enabled(QString::fromLatin1(row.name))) names << row.name;
        names.sort();
        return names;
    }
    // A project with a modified main document and a second, model document.
    void ModifiedProject() {
        // The changed main script leaves the project modified, and the second document gives the
        // close a second page to clear.
        NewProject().Script()->SetText("text");
        window.NewDocument(Folder() + "flow", dkModel);
    }
};

TEST_F(Commands, EveryCommandHasOneRowAndANameWithoutOneIsAnError) {
    std::set<std::string> names;
    // insert().second is false for a name already seen, which flags a duplicated row by its name.
    for (const CommandRow& row : CIdeCommands::Table()) EXPECT_TRUE(names.insert(row.name).second) << row.name;
    const auto withTexts = std::count_if(CIdeCommands::Table().begin(), CIdeCommands::Table().end(),
                                         [](const CommandRow& row) { return row.text.captionKey != nullptr; });
    // Together with the duplicate check above, the distinct names must equal the rows with a
    // caption plus one, which allows exactly one row without a caption.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(withTexts) + 1);  // and actOpen, which has no text
    // An unknown name throws EUnknownCommand from both Enabled and Execute instead of reading as
    // disabled.
    EXPECT_THROW(commands.Enabled("actNoSuch"), EUnknownCommand);
    EXPECT_THROW(commands.Execute("actNoSuch"), EUnknownCommand);
}

TEST_F(Commands, WithoutAProjectOnlyTheProjectAndProgramCommandsAreEnabled) {
    EXPECT_EQ(EnabledCommands(), (QStringList{"actAbout", "actExit", "actNewProject", "actOpenProject", "actSettings",
                                              "actSettingsEditor"}));
    // Neither call has an expectation after it, so the test passes when both return quietly.
    commands.Execute("actSettings");  // does nothing without a project
    commands.Execute("actSaveAll");   // disabled: nothing
}

TEST_F(Commands, EnablingFollowsTheActiveDocumentAndItsCurrentTab) {
    CPage& main = NewProject();
    main.Script()->Select();
    EXPECT_TRUE(commands.Enabled("actCompile"));
    EXPECT_FALSE(commands.Enabled("actDeleteScript"));  // never on the main document
    EXPECT_FALSE(commands.Enabled("actCopy"));
    EXPECT_FALSE(commands.Enabled("actSave"));
    // Typing marks the document modified and records an undo step, which enables Save and Undo.
    Type(*main.Script(), "abc");
    EXPECT_TRUE(commands.Enabled("actSave"));
    EXPECT_TRUE(commands.Enabled("actUndo"));
    // Copy and Cut need a selection, and Select All gives one.
    commands.Execute("actSelectAll");
    EXPECT_TRUE(commands.Enabled("actCopy"));
    EXPECT_TRUE(commands.Enabled("actCut"));

    // With the model tab selected, script commands such as Compile are no longer available.
    main.Model()->Select();
    EXPECT_FALSE(commands.Enabled("actCompile"));
    EXPECT_FALSE(commands.Enabled("actGenerate"));  // a placeholder tab has no generator
    EXPECT_FALSE(commands.Enabled("actDeleteModel"));

    // FakeModelTab exposes flags that the commands read, such as selection and editedLink, and
    // records the calls it receives, so each enabling rule can be switched on directly.
    auto& model = test::FakeModelTab::Make(pages, window, Folder() + "flow", dkModel);
    model.Select();
    EXPECT_TRUE(commands.Enabled("actDeleteModel"));
    EXPECT_TRUE(commands.Enabled("actGenerate"));
    EXPECT_FALSE(commands.Enabled("actDelAction"));
    model.selection = true;
    EXPECT_TRUE(commands.Enabled("actDelAction"));
    window.innerFocus = false;  // the key belongs to the focused control then
    EXPECT_FALSE(commands.Enabled("actDelAction"));
    // Clear Link stays disabled until a link is being edited.
    EXPECT_FALSE(commands.Enabled("actClearLink"));
    model.editedLink = true;
    // With editedLink set, each command runs on the model tab; the recorded calls show that
    // actSettings opens the action's properties there.
    for (const char* name : {"actClearLink", "actDeletePoint", "actSettings", "actGenerate"}) commands.Execute(name);
    EXPECT_EQ(model.calls, (QStringList{"ClearLink", "DeletePoint", "ShowProperties", "GenerateScript"}));
}

TEST_F(Commands, ExitWithAModifiedProjectAsksOnceCancelStaysNoDiscards) {
    ModifiedProject();
    // Cancel on the save question keeps the window open and both pages.
    prompts.answers = {PromptAnswer::Cancel};
    commands.Execute("actExit");
    EXPECT_FALSE(window.closed);
    EXPECT_EQ(pages.Count(), 2);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Сохранить проект Project 1?");

    // No closes without saving: the pages are cleared and no project file is written.
    prompts.answers = {PromptAnswer::No};
    commands.Execute("actExit");
    EXPECT_TRUE(window.closed);
    EXPECT_EQ(prompts.shown.size(), 2u);
    EXPECT_TRUE(pages.Empty());
    EXPECT_FALSE(FileExists(tmp.file("Project 1.mv")));
    EXPECT_TRUE(commands.CloseProject());  // the window's own question finds no project
    EXPECT_EQ(prompts.shown.size(), 2u);
}

TEST_F(Commands, AnEditOutsideTheMainDocumentIsNotDroppedUnasked) {
    NewProject();
    CPage& script = window.NewDocument(Folder() + "S", dkScript);
    pages.ProjectPage()->SaveAll();
    script.Script()->SetText("edited");
    // Yes saves, and the file holds the edited text with a CRLF ending, so the change outside the
    // main document was written rather than dropped.
    prompts.answers = {PromptAnswer::Yes};
    EXPECT_TRUE(commands.CloseProject());
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(ReadFile(tmp.file("S.mv")), "edited\r\n");
}

TEST_F(Commands, NewProjectMakesTheMainDocumentInTheChosenFolderAndWritesNothing) {
    AnswerDialog("Alpha", Folder());
    prompts.answers = {PromptAnswer::Yes};  // make the folder
    commands.Execute("actNewProject");
    ASSERT_EQ(pages.Count(), 1);
    EXPECT_EQ(pages[0].Dir(), Folder() + "Alpha/");
    EXPECT_EQ(pages[0].Name(), "Alpha");
    EXPECT_EQ(window.caption, "VQZ - Flowsmith - Alpha");
    // The new project exists only in memory until it is saved.
    EXPECT_FALSE(FileExists(tmp.file("Alpha/Alpha.fsprj")));

    window.newDialog = [this] { return commands.NewDialog().Name() == "Model 2"; };  // the proposed name
    commands.Execute("actNewModel");
    ASSERT_EQ(pages.Count(), 2);
    EXPECT_EQ(pages[1].Dir(), Folder() + "Alpha/");
    EXPECT_EQ(pages[1].Kind(), dkModel);
    EXPECT_TRUE(pages[0].IsModified());  // the project file no longer lists every document
    // A new model leaves focused at -1; unlike the new script below, it does not take the keyboard
    // focus.
    EXPECT_EQ(window.focused, -1);

    window.newDialog = [] { return true; };
    commands.Execute("actNewScript");
    ASSERT_EQ(pages.Count(), 3);
    EXPECT_EQ(window.focused, 2);  // typing goes into the new script at once

    // A cancelled dialog adds no page.
    window.newDialog = [] { return false; };
    commands.Execute("actNewScript");
    EXPECT_EQ(pages.Count(), 3);
}

TEST_F(Commands, AddFileRefusesTheProjectsNameAndNeedsTheScriptBesideAModel) {
    NewProject();
    MakeDirectories(tmp.file("in"));
    WriteFile(tmp.file("in/Project 1.mv"), "x");
    // The model file has no script file beside it, while calls.mv is a plain script.
    WriteFile(tmp.file("in/flow.mmd"), "<Model/>");
    WriteFile(tmp.file("in/calls.mv"), "int $a;\r\n");

    // fileNames answers the open-file dialog with these paths.
    prompts.fileNames = {Path("in/Project 1.mv")};
    commands.Execute("actAddFile");
    EXPECT_EQ(prompts.shown.back().text,
              "Имя файла совпадает с именем проекта! Закройте проект или переименуйте проект!");
    EXPECT_EQ(pages.Count(), 1);

    prompts.fileNames = {Path("in/flow.mmd")};
    commands.Execute("actAddFile");
    // The missing script is reported, yet the model document is still added, with its file name,
    // extension included, as the page name.
    EXPECT_EQ(prompts.shown.back().text, "Файл " + Path("in/flow.mv") + " не найден!");
    ASSERT_EQ(pages.Count(), 2);  // the new document stays
    EXPECT_EQ(pages[1].Name(), "flow.mmd");

    prompts.fileNames = {Path("in/calls.mv")};
    commands.Execute("actAddFile");
    ASSERT_EQ(pages.Count(), 3);
    // An added document lands in the project's folder, not the one it came from, and its file is
    // copied there.
    EXPECT_EQ(pages[2].Dir(), Folder());
    EXPECT_EQ(pages[2].Script()->Lines(), QStringList{"int $a;"});
    EXPECT_EQ(ReadFile(tmp.file("calls.mv")), "int $a;\r\n");  // written into the project's folder

    // The same name again: replace it only when the user says so.
    prompts.fileNames = {Path("in/calls.mv")};
    // No to replacing leaves the page count unchanged.
    prompts.answers = {PromptAnswer::No};
    commands.Execute("actAddFile");
    EXPECT_EQ(prompts.shown.back().text, "Файл с таким именем уже имеется в проекте! Заменить его на новый?");
    EXPECT_EQ(pages.Count(), 3);
}

TEST_F(Commands, RenamingAScriptMovesItsFileAndDeletingItTakesItOut) {
    NewProject();
    CPage& s = window.NewDocument(Folder() + "S", dkScript);
    s.Script()->SetText("body");
    s.SaveAll();
    // The dialog callback runs during the command; it checks that the dialog is in rename mode
    // with the current name filled in, then enters T.
    window.newDialog = [this] {
        EXPECT_TRUE(commands.NewDialog().RenameMode());
        EXPECT_EQ(commands.NewDialog().Name(), "S");
        commands.NewDialog().SetName("T");
        return true;
    };
    commands.Execute("actRenameScript");
    EXPECT_EQ(s.Name(), "T");
    EXPECT_FALSE(FileExists(tmp.file("S.mv")));
    EXPECT_EQ(ReadFile(tmp.file("T.mv")), "body\r\n");

    prompts.answers = {PromptAnswer::Yes};
    // After Yes, the page is removed, the window is told to drop T, and the file is moved into
    // Deleted Files with a tilde extension instead of being erased.
    commands.Execute("actDeleteScript");
    EXPECT_EQ(pages.Count(), 1);
    EXPECT_EQ(window.dropped, QStringList{"T"});
    EXPECT_TRUE(FileExists(tmp.file("Deleted Files/T.~mv")));
}

// Renaming a model onto another model's name, once the user agreed to replace its script:
// both of that model's files give way, or, when anything refuses, none of them.
TEST_F(Commands, RenamingOntoAnotherModelReplacesAllOfItsFilesOrNone) {
    NewProject();
    CPage& a = window.NewDocument(Folder() + "A", dkModel);
    a.Script()->SetText("a text");
    a.SaveAll();
    WriteFile(tmp.file("A.mmd"), "<a/>\r\n");  // the placeholder model tab writes nothing itself
    WriteFile(tmp.file("B.mv"), "b text\r\n");
    window.newDialog = [this] {
        commands.NewDialog().SetName("B");
        return true;  // the dialog asked about B.mv, and the user said Yes
    };

    // A folder in the way of the model file cannot be replaced: nothing changes.
    MakeDirectories(tmp.file("B.mmd"));
    a.Model()->Select();
    EXPECT_THROW(commands.Execute("actRenameModel"), std::runtime_error);
    EXPECT_EQ(a.Name(), "A");
    EXPECT_EQ(ReadFile(tmp.file("B.mv")), "b text\r\n");
    EXPECT_EQ(ReadFile(tmp.file("A.mv")), "a text\r\n");
    EXPECT_EQ(ReadFile(tmp.file("A.mmd")), "<a/>\r\n");

    // The other model's two files: both replaced.
    ASSERT_TRUE(QDir(QString::fromStdString(tmp.file("B.mmd"))).removeRecursively());
    WriteFile(tmp.file("B.mmd"), "<b/>\r\n");
    // With the folder gone, both of B's files are replaced by A's, and the old names disappear.
    EXPECT_NO_THROW(commands.Execute("actRenameModel"));
    EXPECT_EQ(a.Caption(), "B");
    EXPECT_EQ(ReadFile(tmp.file("B.mv")), "a text\r\n");
    EXPECT_EQ(ReadFile(tmp.file("B.mmd")), "<a/>\r\n");
    EXPECT_FALSE(FileExists(tmp.file("A.mv")));
    EXPECT_FALSE(FileExists(tmp.file("A.mmd")));
    // No .~replaced parking file remains after a rename that succeeds.
    EXPECT_FALSE(FileExists(tmp.file("B.mv.~replaced")));
    EXPECT_FALSE(FileExists(tmp.file("B.mmd.~replaced")));
}

TEST_F(Commands, SaveProjectAsWritesEveryDocumentIntoTheNewFolderUnderTheNewName) {
    NewProject().Script()->SetText("main text");
    window.NewDocument(Folder() + "S", dkScript).Script()->SetText("s text");
    pages.ProjectPage()->SaveAll();
    MakeDirectories(tmp.file("copy"));
    // Ok(prompts) runs the dialog's own checks, so the command goes on only when the folder and
    // name pass them.
    window.newDialog = [this] {
        commands.NewDialog().SetDirectoryText(Folder() + "copy");
        commands.NewDialog().SetName("Renamed");
        return commands.NewDialog().Ok(prompts);
    };
    commands.Execute("actRenameProject");
    EXPECT_EQ(ReadFile(tmp.file("copy/Renamed.mv")), "main text\r\n");
    EXPECT_EQ(ReadFile(tmp.file("copy/S.mv")), "s text\r\n");
    EXPECT_TRUE(FileExists(tmp.file("copy/Renamed.fsprj")));
    EXPECT_FALSE(FileExists(tmp.file("copy/Project 1.fsprj")));
    EXPECT_TRUE(FileExists(tmp.file("Project 1.fsprj")));  // the old folder keeps its files
    EXPECT_EQ(window.caption, "VQZ - Flowsmith - Renamed");
}

// A bar shows its commands by group and order, whatever the order of the rows, with one
// separator between two groups, hidden before a group whose commands are all hidden.
TEST(CommandBarsLayout, GroupsAreOrderedAndSeparated) {
    using B = CommandBar;
    // Each place is bar, group and order. The rows are out of order on purpose: on mmTools, first
    // and second share group 0, late is group 1, and hidden is group 2.
    const CommandRow rows[] = {
        {.name = "late", .places = {{{B::mmTools, 1, 0}, {B::ToolBarEdit, 0, 1}}}},
        {.name = "hidden", .places = {{{B::mmTools, 2, 0}}}, .hidden = true},
        {.name = "second", .places = {{{B::mmTools, 0, 1}}}},
        {.name = "first", .places = {{{B::mmTools, 0, 0}, {B::ToolBarEdit, 0, 0}}}},
    };
    // Renders a bar as names followed by spaces, with a bar sign for a separator item and (hidden)
    // after each item that is not visible.
    const auto shown = [&](CommandBar bar) {
        std::string text;
        for (const BarItem& item : BarItems(bar, rows))
            text += std::string(item.row ? item.row->name : "|") + (item.visible ? " " : "(hidden) ");
        return text;
    };
    // Three groups give two separators. The one before group 2 is hidden, because that group's
    // only command is hidden.
    EXPECT_EQ(shown(B::mmTools), "first second | late |(hidden) hidden(hidden) ");
    // Both commands sit in group 0 on this bar, so there is no separator, and order puts first
    // before late.
    EXPECT_EQ(shown(B::ToolBarEdit), "first late ");
    // A bar that no row names yields no items, not even a separator.
    EXPECT_EQ(shown(B::mmHelp), "");
}

TEST(CommandBarsLayout, EveryCommandHasAPlaceOfItsOwnInBarsThatExist) {
    std::set<std::tuple<CommandBar, int, int>> taken;
    for (const CommandRow& row : CIdeCommands::Table())
        for (const CommandPlace& place : row.places) {
            // Places on no bar are skipped, so they may repeat.
            if (place.bar == CommandBar::None) continue;
            // A second command at the same bar, group and order fails, naming its row.
            EXPECT_TRUE(taken.emplace(place.bar, place.group, place.order).second) << row.name;
            // The place's bar must be listed in kCommandBars.
            EXPECT_TRUE(std::any_of(kCommandBars.begin(), kCommandBars.end(),
                                    [&](const BarRow& bar) { return bar.bar == place.bar; }))
                << row.name;
        }
}

}  // namespace
}  // namespace vqz::ide
