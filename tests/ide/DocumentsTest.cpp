/*
 * Tests the document list: how each document kind names its inner tabs, files and sheets, which
 * names and kinds are refused, and how the modified state rolls up from the tabs to the document
 * and the host's status panel. It also covers how a rename moves or replaces files on disk. Each
 * test adds pages in the fixture's temporary folder, acts through the list or a page, and then
 * checks names, state and file contents. Files appear only when a tab saves or a rename writes,
 * and ReadFile shows them with CRLF line endings.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ide/core/CPagesSource.h"
#include "ide/core/DocumentName.h"
#include "platform/AtomicFile.h"
#include "tests/ide/IdeFixture.h"

namespace vqz::ide {
namespace {

using test::kChanged;
using test::ReadFile;
using test::WriteFile;

class Documents : public test::IdeFixture {
protected:
    // The main document comes first and holds the project tab; the others follow it.
    CPage& AddAfterProject(const QString& name, uint8_t kind) {
        // The main document is added only on the first call, so the first requested document is
        // page 1, the index the host's panels use for it.
        if (pages.Empty()) pages.Add(Folder() + "Project 1", dkMain);
        return pages.Add(Folder() + name, kind);
    }
};

QStringList TabFiles(const CPage& page) {
    QStringList names;
    // Collects the file names of the page's inner tabs in tab order.
    for (const CSubPage* tab : page.SubPages()) names << tab->FileName();
    return names;
}

QStringList TabSheets(const CPage& page) {
    QStringList names;
    for (const CSubPage* tab : page.SubPages()) names << tab->SheetName();
    return names;
}

TEST_F(Documents, KindsGiveTheirInnerTabsNamesAndCaptions) {
    CPage& main = pages.Add(Folder() + "Project 1", dkMain);
    CPage& model = pages.Add(Folder() + "flow.mmd", dkModel);
    CPage& script = pages.Add(Folder() + "Script 2", dkScript);

    EXPECT_EQ(main.Name(), "Project 1");
    EXPECT_EQ(main.Dir(), Folder());
    EXPECT_EQ(main.Caption(), "Project 1");
    // The main document holds three tabs, project, model and script, in that order.
    EXPECT_EQ(TabFiles(main), (QStringList{"Project 1.fsprj", "Project 1.mmd", "Project 1.mv"}));
    EXPECT_EQ(TabSheets(main), (QStringList{"PRJ0_0", "TS0_1", "TSS0_2"}));
    EXPECT_EQ(main.Script()->EditorName(), "OTH0_2");
    EXPECT_EQ(main.SheetName(), "TSMMAIN0");
    EXPECT_EQ(main.InnerControlName(), "PCM0");
    EXPECT_EQ(main.Parameters(), (std::vector<Parametr>{{"ANumber", "string", "Номер звонящего абонента"},
                                                       {"BNumber", "string", "Номер набранный абонентом"}}));
    EXPECT_TRUE(main.IsProjectDocument());
    EXPECT_TRUE(main.IsModelDocument());  // the model tab is selected

    EXPECT_EQ(model.Name(), "flow.mmd");
    // The caption drops the extension that the name keeps.
    EXPECT_EQ(model.Caption(), "flow");
    EXPECT_EQ(TabFiles(model), (QStringList{"flow.mmd", "flow.mv"}));
    // Every document shares the one project tab held by the main document.
    EXPECT_EQ(model.ProjectTab(), main.ProjectTab());
    EXPECT_FALSE(model.IsProjectDocument());
    EXPECT_TRUE(model.Parameters().empty());
    EXPECT_EQ(model.CurrentSubPage(), model.Model());

    EXPECT_EQ(TabFiles(script), (QStringList{"Script 2.mv"}));
    EXPECT_EQ(TabSheets(script), (QStringList{"TSS2_0"}));
    EXPECT_EQ(script.CurrentSubPage(), script.Script());
    EXPECT_FALSE(script.HasModelPart());

    // Numbers follow the order of adding, and a fresh document's state is empty, meaning
    // unmodified.
    for (int i = 0; i < pages.Count(); ++i) {
        EXPECT_EQ(pages[i].Number(), i);
        EXPECT_EQ(pages[i].State(), "") << i;
    }
    EXPECT_FALSE(FileExists((Folder() + "Script 2.mv").toStdString()));  // not written until saved
}

TEST_F(Documents, ANameWithoutFolderGetsItsOwnFolderBesideTheProgram) {
    CPage& page = pages.Add("calls.mv", dkScript);
    // A bare name gets a folder named after it under bin/Projects, created at once.
    EXPECT_EQ(page.Dir(), Path("bin/Projects/calls/"));
    EXPECT_TRUE(DirectoryExists(page.Dir().toStdString()));
}

TEST_F(Documents, NamesThatCouldLeaveTheFolderAndUnknownKindsAreRefusedTwoDotsInsideAreNot) {
    // Two dots as the whole name, an empty path, and a folder with no name are each refused.
    for (const QString& path : {Folder() + "..", QString(), Folder()}) {
        EXPECT_THROW(pages.Add(path, dkScript), EBadDocumentName) << path.toStdString();
    }
    EXPECT_THROW(pages.Add(Folder() + "notes.txt", 3), EBadDocumentName);
    // The refused adds leave the list empty and create no project tab.
    EXPECT_EQ(pages.Count(), 0);
    EXPECT_EQ(pages.ProjectTab(), nullptr);

    CPage& page = pages.Add(Folder() + "calls", dkScript);
    // A rename that could leave the folder, by a parent step or by either path separator, is
    // refused and keeps the old name.
    for (const QString& name : {QStringLiteral("../calls"), QStringLiteral(".."), QStringLiteral("sub/calls"),
                                QStringLiteral("sub\\calls")})
        EXPECT_THROW(pages.Rename(page, name, false, {}), EBadDocumentName);
    EXPECT_EQ(page.Name(), "calls");
    // Two dots inside a name lead nowhere.
    pages.Rename(page, "v1..2.mv", false, {});
    EXPECT_EQ(page.Script()->FilePath(), Folder() + "v1..2.mv");
    EXPECT_EQ(pages.Add(Folder() + "a..b", dkScript).Name(), "a..b");
}

TEST_F(Documents, AnyTabWithUnsavedChangesKeepsTheDocumentMarked) {
    CPage& page = AddAfterProject("flow", dkModel);
    page.Model()->SetModified(true);  // the model editor marks its tab before a change
    Type(*page.Script(), "int $x;");
    EXPECT_EQ(page.State(), kChanged);
    // panels[1] mirrors page 1, the page that AddAfterProject placed after the main document.
    EXPECT_EQ(host.panels[1], kChanged);

    page.Script()->Save();  // the model is still unsaved
    EXPECT_EQ(page.Script()->State(), "");
    EXPECT_EQ(page.State(), kChanged);
    EXPECT_EQ(host.panels[1], kChanged);

    page.Model()->SetModified(false);
    EXPECT_EQ(page.State(), "");
    EXPECT_EQ(host.panels[1], "");
}

TEST_F(Documents, RenameMovesTheFilesAndWritesTheCurrentText) {
    CPage& page = AddAfterProject("flow.mmd", dkModel);
    WriteFile(tmp.file("flow.mmd"), "<model/>\r\n");  // the model tab writes nothing of its own yet
    Type(*page.Script(), "int $x;");
    page.Script()->Save();
    // This text is typed after the save, and the new file shows that the rename writes it too.
    Type(*page.Script(), "\nreturn;");

    pages.Rename(page, "calls", false, {});
    EXPECT_FALSE(FileExists(tmp.file("flow.mmd")));
    EXPECT_FALSE(FileExists(tmp.file("flow.mv")));
    EXPECT_EQ(ReadFile(tmp.file("calls.mmd")), "<model/>\r\n");
    EXPECT_EQ(ReadFile(tmp.file("calls.mv")), "int $x;\r\nreturn;\r\n");
    EXPECT_EQ(page.Name(), "calls");
    EXPECT_EQ(page.Caption(), "calls");
    EXPECT_EQ(TabFiles(page), (QStringList{"calls.mmd", "calls.mv"}));
    EXPECT_EQ(page.State(), "");
    // Captions change once, and the window caption keeps the project's name, not the renamed
    // document's.
    EXPECT_EQ(host.captionsChanged, 1);
    EXPECT_EQ(host.caption, "VQZ - Flowsmith - Project 1");  // the project tab's name
}

TEST_F(Documents, RenameOntoAnotherDocumentsFileIsRefused) {
    CPage& page = AddAfterProject("a", dkScript);
    Type(*page.Script(), "mine");
    page.Script()->Save();
    WriteFile(tmp.file("b.mv"), "theirs\r\n");

    // With false as the third argument, the existing b.mv blocks the rename; the throw leaves the
    // name, the file name and both files untouched.
    EXPECT_THROW(pages.Rename(page, "b", false, {}), std::runtime_error);
    EXPECT_EQ(page.Name(), "a");
    EXPECT_EQ(page.Script()->FileName(), "a.mv");
    EXPECT_EQ(ReadFile(tmp.file("a.mv")), "mine\r\n");
    EXPECT_EQ(ReadFile(tmp.file("b.mv")), "theirs\r\n");
}

// A file replaced by a rename waits under a short name of its own: never a name the folder
// cannot hold beside the longest target, nor a file of the user's that happened to be there.
TEST_F(Documents, ARenameOverAnotherFileParksItWhereItFitsAndTouchesNothingElse) {
    const std::string longest(255 - 4, 'b');  // "<name>.~mv" fills the folder's limit
    for (const std::string& name : {std::string("b"), longest}) {
        SCOPED_TRACE(name.size());
        // Each loop pass adds its own page, a1 or a251, so the two cases do not collide.
        CPage& page = AddAfterProject(QString::fromStdString("a" + std::to_string(name.size())), dkScript);
        Type(*page.Script(), "mine");
        page.Script()->Save();
        WriteFile(tmp.file(name + ".mv"), "theirs\r\n");
        // For the 251-character name, the 13 extra characters would pass 255, so the user's file
        // is written only in the short case.
        const bool userFileFits = name.size() + 13 <= 255;
        if (userFileFits) WriteFile(tmp.file(name + ".mv.~replaced"), "the user's\r\n");

        // true allows replacing; the old target must be parked somewhere other than the user's
        // .~replaced file.
        pages.Rename(page, QString::fromStdString(name), true, {});
        EXPECT_EQ(ReadFile(tmp.file(name + ".mv")), "mine\r\n");
        if (userFileFits) {
            EXPECT_EQ(ReadFile(tmp.file(name + ".mv.~replaced")), "the user's\r\n");
        }
        // Afterwards, no file whose name starts with .~replaced is left in the folder.
        for (const auto& entry : std::filesystem::directory_iterator(tmp.path()))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".~replaced")) << entry.path();
    }
}

// The list holds one document per file: a document whose files another owns is not made, and
// none moves into a folder where another owns its files.
TEST_F(Documents, TheListHoldsOneDocumentPerFile) {
    pages.Add(Path("Project 1"), dkMain);
    pages.Add(Path("X1"), dkModel);
    const struct {
        const char* name;
        uint8_t kind;
    } cases[] = {{"X1", dkModel}, {"X1", dkScript}, {"X1.mmd", dkModel}, {"Project 1", dkScript}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(pages.Add(Path(c.name), c.kind), EFileOwned);
        EXPECT_EQ(pages.Count(), 2);
    }
    // In a subfolder, X1 clashes with no one and is accepted; moving it to where the model owns
    // X1.mv is refused, and it stays where it was.
    CPage& elsewhere = pages.Add(Path("sub/X1"), dkScript);
    EXPECT_THROW(pages.MoveInto(elsewhere, Folder()), EFileOwned);
    EXPECT_EQ(elsewhere.Dir(), Path("sub/"));
    EXPECT_EQ(pages.Count(), 3);
}

TEST_F(Documents, DeleteFilesSkipsMissingFiles) {
    CPage& page = AddAfterProject("flow", dkModel);
    WriteFile(tmp.file("flow.mv"), "x\r\n");
    page.DeleteFiles();  // flow.mmd does not exist
    EXPECT_FALSE(FileExists(tmp.file("flow.mv")));
}

TEST_F(Documents, ScriptLinesAndTheCompilerSeeTheUnsavedText) {
    CPage& lib = pages.Add(Folder() + "lib", dkScript);
    WriteFile(tmp.file("lib.mv"), "old\r\n");
    lib.Script()->LoadFromDocumentDir("lib.mv");
    // The loaded file holds old; typing at the start puts the new line before it, and ScriptLines
    // gives the unsaved editor text.
    Type(*lib.Script(), QStringLiteral("string $s = \"Привет\";\n"));
    // A script with no text and no file gives no lines, not one empty line.
    CPage& empty = pages.Add(Folder() + "empty", dkScript);

    EXPECT_EQ(lib.ScriptLines(), (QStringList{QStringLiteral("string $s = \"Привет\";"), "old"}));
    EXPECT_EQ(empty.ScriptLines(), QStringList());

    // CPagesSource gives the compiler the open documents with their unsaved text, while
    // ReadDiskFile still reads the saved file.
    const CPagesSource source(pages, Folder());
    const auto& documents = source.OpenDocuments();
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0].name, "lib");
    // Lines are byte strings, so the non-ASCII literal is compared in the byte form the source
    // converts it to.
    EXPECT_EQ(documents[0].lines, (std::vector<std::string>{"string $s = \"\xCF\xF0\xE8\xE2\xE5\xF2\";", "old"}));
    EXPECT_EQ(documents[1].lines, std::vector<std::string>());
    std::string disk;
    EXPECT_TRUE(source.ReadDiskFile("lib.mv", disk));
    // Splitting the saved file's text drops the trailing CRLF and leaves one line.
    EXPECT_EQ(SplitSourceLines(disk), std::vector<std::string>{"old"});
}

TEST_F(Documents, SwitchingInnerTabsActivatesAndDeactivates) {
    CPage& page = AddAfterProject("flow", dkModel);
    // Switching to the script tab sets the cursor, the context menu and the host's selected tab to
    // match it.
    page.TabChange(1);
    EXPECT_EQ(page.Current(), 1);
    EXPECT_TRUE(page.Script()->IsCurrent());
    EXPECT_FALSE(page.Model()->IsCurrent());
    EXPECT_EQ(host.cursor, crEdit);
    EXPECT_EQ(host.contextMenu, pmScript);
    EXPECT_EQ(host.selectedTab, 1);

    page.TabChange(0);  // leaving the script tab hides the error list
    EXPECT_EQ(host.errorListHidden, 1);
    EXPECT_EQ(host.contextMenu, pmNone);
    EXPECT_EQ(page.Current(), 0);
    EXPECT_TRUE(page.IsModelDocument());
}

TEST_F(Documents, ClearFreesTheProjectTabAndEveryDocument) {
    pages.Add(Folder() + "Project 1", dkMain);
    pages.Add(Folder() + "s", dkScript);
    // Clear drops the project tab as well, so a later main document becomes the project document
    // again.
    pages.Clear();
    EXPECT_EQ(pages.Count(), 0);
    EXPECT_EQ(pages.ProjectTab(), nullptr);
    CPage& again = pages.Add(Folder() + "Project 2", dkMain);
    EXPECT_TRUE(again.IsProjectDocument());
}

}  // namespace
}  // namespace vqz::ide
