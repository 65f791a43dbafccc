// The project tab: the project file's exact bytes, reading it back, and taking a document out.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <map>

#include "ide/core/CProjectPage.h"
#include "ide/core/XmlFile.h"
#include "platform/AtomicFile.h"
#include "tests/ide/FakeWindow.h"

namespace vqz::ide {
namespace {

using test::ReadFile;
using test::WriteFile;

// Fixture over test::CommandFixture whose helpers read raw bytes from the temporary folder, so the
// tests compare whole files byte for byte rather than parsed content.
class ProjectFile : public test::CommandFixture {
protected:
    // The fixed name matches the project that NewProject creates in these tests, whose main page
    // is named Project 1.
    std::string ProjectBytes() const { return ReadFile(tmp.file("Project 1.fsprj")); }
    // Every file below the project's folder with its bytes.
    std::map<QString, std::string> FolderContents() const {
        std::map<QString, std::string> files;
        // Only files are listed, but subfolders such as "Deleted Files" are walked too, so a copy
        // written there also changes a snapshot.
        QDirIterator it(QString::fromStdString(tmp.path()), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Keys are full paths in a std::map, so two snapshots are equal only when the same
            // files hold the same bytes.
            files[path] = ReadFile(path.toStdString());
        }
        return files;
    }
};

// The expected bytes are spelled out because the writer mixes line ends: opening and closing tags
// of containers end in "\n\r\n", while Include, ModelFileName and ScriptFileName lines end in
// "\r\n" only.
TEST_F(ProjectFile, WritesEveryLineWithItsOwnLineEnds) {
    CPage& main = NewProject();
    // Restore gives the main page the single include lib, which becomes the one Include element
    // expected below.
    Restore(main, {"lib"});
    CPage& script = window.NewDocument(Folder() + "S", dkScript);
    script.SaveAll();  // the project file names a document once its files are written
    // Saving the project page after the script's SaveAll writes S as a second Page entry with type
    // 2.
    pages.ProjectPage()->Save();
    const std::string p =
        "<Page type=\"0\" filename=\"Project 1\">\n\r\n"
        "<Parameters>\n\r\n"
        "<Parametr name=\"ANumber\" type=\"string\" comment=\"\xCD\xEE\xEC\xE5\xF0 \xE7\xE2\xEE\xED\xFF\xF9\xE5\xE3\xEE "
        "\xE0\xE1\xEE\xED\xE5\xED\xF2\xE0\">\n\r\n</Parametr>\n\r\n"
        "<Parametr name=\"BNumber\" type=\"string\" comment=\"\xCD\xEE\xEC\xE5\xF0 \xED\xE0\xE1\xF0\xE0\xED\xED\xFB\xE9 "
        "\xE0\xE1\xEE\xED\xE5\xED\xF2\xEE\xEC\">\n\r\n</Parametr>\n\r\n"
        "</Parameters>\n\r\n"
        "<Includes>\n\r\n"
        "<Include >\r\nlib\r\n</Include>\r\n"
        "</Includes>\n\r\n"
        "<ModelFileName name =\"Project 1.mmd\">\r\n</ModelFileName>\r\n"
        "<ScriptFileName name =\"Project 1.mv\">\r\n</ScriptFileName>\r\n"
        "</Page>\n\r\n"
        "<Page type=\"2\" filename=\"S\">\n\r\n"
        "<Parameters>\n\r\n</Parameters>\n\r\n"
        "<Includes>\n\r\n</Includes>\n\r\n"
        "<ScriptFileName name =\"S.mv\">\r\n</ScriptFileName>\r\n"
        "</Page>\n\r\n";
    // The declaration and root lines end in "\r\n", while Pages and its closing tag end in
    // "\n\r\n" like the page entries.
    EXPECT_EQ(ProjectBytes(), "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n"
                              "<FlowsmithProject>\r\n"
                              "<Pages>\n\r\n" +
                                  p + "</Pages>\n\r\n</FlowsmithProject>\r\n");
    // The project page's Save is expected to leave the main page without its modified mark.
    EXPECT_FALSE(main.IsModified());
    (void)script;
}

// Round trip: an include and a parameter comment holding quotes, angle brackets and ampersands
// must be escaped on write and restored on read, and a Cyrillic document name must survive.
TEST_F(ProjectFile, ReadsBackWhatItWroteWithTextsThatNeedEscaping) {
    CPage& main = NewProject();
    std::vector<Parametr> more = main.Parameters();
    more.push_back({"CNumber", "int", "a \"quoted\" <comment> & more"});
    Restore(main, {"one", "two & <three>", "four"}, more);
    main.Script()->SetText("void main() {}");
    CPage& flow = window.NewDocument(Folder() + "flow", dkModel);
    flow.Script()->SetText("int x;");
    CPage& script = window.NewDocument(Folder() + "Скрипт", dkScript);
    script.Script()->SetText("// привет");
    WriteFile(tmp.file("flow.mmd"), "<model/>\r\n");  // the placeholder model tab writes nothing of its own
    pages.ProjectPage()->SaveAll();
    // Parameters are taken after the save, so the comparison after reopening covers the defaults
    // and the added CNumber together.
    const auto parameters = main.Parameters();

    // The page list must be empty before reopening, or the count of three below could include
    // pages left over from before.
    ASSERT_TRUE(commands.CloseProject());
    ASSERT_TRUE(pages.Empty());
    commands.OpenProject(Folder() + "Project 1.fsprj");

    ASSERT_EQ(pages.Count(), 3);
    EXPECT_EQ(pages[0].Includes(), (QStringList{"one", "two & <three>", "four"}));
    EXPECT_EQ(pages[0].Parameters(), parameters);
    EXPECT_EQ(pages[0].Script()->Lines(), QStringList{"void main() {}"});
    EXPECT_EQ(pages[1].Name(), "flow");
    EXPECT_EQ(pages[1].Kind(), dkModel);
    EXPECT_EQ(pages[1].Script()->Lines(), QStringList{"int x;"});
    EXPECT_EQ(pages[2].Name(), "Скрипт");
    EXPECT_EQ(pages[2].Script()->Lines(), QStringList{"// привет"});
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(pages[i].IsModified()) << i;
    EXPECT_EQ(window.caption, "VQZ - Flowsmith - Project 1");
    // After opening, the main document at index 0 is the active one.
    EXPECT_EQ(window.active, 0);
    // Saved again, the file is the same.
    const std::string before = ProjectBytes();
    // A save straight after a load must give the same bytes, so the reader keeps everything the
    // writer puts out.
    pages.ProjectPage()->Save();
    EXPECT_EQ(ProjectBytes(), before);
}

// The file uses an x: prefix and an unknown Other element; the reader is expected to match local
// names and skip what it does not know.
TEST_F(ProjectFile, APageWithoutParametersKeepsTheDefaultsAndPrefixesDoNotMatter) {
    WriteFile(tmp.file("P.mv"), "main text\r\n");  // the document's own script, read without a file element
    WriteFile(tmp.file("P.fsprj"),
              "<?xml version=\"1.0\"?><x:Any xmlns:x=\"urn:x\"><x:Pages>"
              "<x:Page type=\"0\" filename=\"P\"><Includes><Include>\r\n  a  \r\n</Include></Includes></x:Page>"
              "<Other/></x:Pages></x:Any>");
    // With no Parameters element the page keeps its two defaults, the first being ANumber, and the
    // include text "\r\n  a  \r\n" is trimmed to a.
    commands.OpenProject(Folder() + "P.fsprj");
    ASSERT_EQ(pages.Count(), 1);
    EXPECT_EQ(pages[0].Parameters().size(), 2u);
    EXPECT_EQ(pages[0].Parameters()[0].name, "ANumber");
    EXPECT_EQ(pages[0].Includes(), QStringList{"a"});
}

// A project that does not open whole is not kept half open: the error is shown, then every
// document read so far goes, and no file of the project changes.
TEST_F(ProjectFile, AProjectThatFailsToOpenIsShownAsAnErrorAndClosedWhole) {
    WriteFile(tmp.file("P.mv"), "main text\r\n");
    WriteFile(tmp.file("Q.mv"), "q text\r\n");
    // A valid main entry, used in the third case so that only the second page there is at fault.
    const char* main = "<Page type=\"0\" filename=\"P\"><ScriptFileName name=\"P.mv\"/></Page>";
    const struct {
        std::string text;
        const char* what;
    } cases[] = {
        {"<FlowsmithProject><Pages><Page type=\"0\" filename=\"P\"></Pages>", "not well-formed"},
        {"<FlowsmithProject><Pages><Page filename=\"P\"/></Pages></FlowsmithProject>", "no type"},
        {std::string("<FlowsmithProject><Pages>") + main + "<Page type=\"x1\" filename=\"Q\"/></Pages></FlowsmithProject>",
         "a bad second document"},
        {"<FlowsmithProject><Pages><Page type=\"0\" filename=\"../P\"><ScriptFileName name=\"P.mv\"/></Page>"
         "</Pages></FlowsmithProject>",
         "a main document's name that would leave the project's folder"},
        {"<FlowsmithProject><Pages><Page type=\"0\" filename=\"P\"><ScriptFileName name=\"missing.mv\"/></Page>"
         "</Pages></FlowsmithProject>",
         "a missing script"},
    };
    // Each case starts with no pages and a snapshot of the folder, so a failed open must leave
    // every file as it was, the bad project file included.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pages.Clear();
        WriteFile(tmp.file("bad.fsprj"), c.text);
        const auto before = FolderContents();
        // Counting prompts before the open lets the assertion below require exactly one error box
        // per case.
        const size_t shown = prompts.shown.size();
        // The failure must be reported through a prompt, not as an exception escaping OpenProject.
        EXPECT_NO_THROW(commands.OpenProject(Folder() + "bad.fsprj"));
        ASSERT_EQ(prompts.shown.size(), shown + 1);  // the error
        EXPECT_EQ(pages.Count(), 0);
        EXPECT_EQ(window.caption, "VQZ - Flowsmith");
        // Saving now has nothing to write, and the folder is as it was.
        commands.Execute("actSaveAll");
        // If a document had stayed half open, this Save All could write it; an unchanged snapshot
        // shows nothing was kept.
        EXPECT_EQ(FolderContents(), before);
    }
}

TEST_F(ProjectFile, RemovingAScriptCopiesItToDeletedFilesAndRenumbersTheRest) {
    NewProject();
    CPage& s = window.NewDocument(Folder() + "S", dkScript);
    s.Script()->SetText("saved text");
    s.SaveAll();
    s.Script()->SetText("unsaved text");
    window.NewDocument(Folder() + "T", dkScript);

    // Answering No to the confirmation must leave all three pages in place.
    prompts.answers = {PromptAnswer::No};
    EXPECT_FALSE(pages.ProjectPage()->RemovePage(s, prompts, [](CPage&) {}));
    EXPECT_EQ(pages.Count(), 3);

    prompts.answers = {PromptAnswer::Yes};
    QStringList dropped;
    // pages[1] is S here, and the callback receives each page as it is dropped.
    EXPECT_TRUE(pages.ProjectPage()->RemovePage(pages[1], prompts, [&](CPage& p) { dropped << p.Name(); }));
    EXPECT_EQ(prompts.shown.back().text, "Вы действительно желаете удалить страницу из проекта?");
    EXPECT_EQ(prompts.shown.back().caption, "Внимание!");
    EXPECT_EQ(dropped, QStringList{"S"});
    // The copy in "Deleted Files" takes the extension ~mv and holds the unsaved editor text, while
    // S.mv keeps the text of the last save.
    EXPECT_EQ(ReadFile(tmp.file("Deleted Files/S.~mv")), "unsaved text\r\n");
    EXPECT_EQ(ReadFile(tmp.file("S.mv")), "saved text\r\n");
    ASSERT_EQ(pages.Count(), 2);
    EXPECT_EQ(pages[1].Name(), "T");
    // T moves from index 2 to 1, and its number and its sheet and editor names (TSS1_0, OTH1_0)
    // are renumbered with it.
    EXPECT_EQ(pages[1].Number(), 1);
    EXPECT_EQ(pages[1].Script()->SheetName(), "TSS1_0");
    EXPECT_EQ(pages[1].Script()->EditorName(), "OTH1_0");
    // The project page must still belong to the first page after the removal.
    EXPECT_EQ(pages.ProjectPage()->Owner(), &pages[0]);
}

TEST_F(ProjectFile, RemovingAModelCopiesItsModelThroughTheModelTab) {
    NewProject();
    // FakeModelTab records the calls made on it, so the test can see how the model copy is
    // written.
    auto& model = test::FakeModelTab::Make(pages, window, Folder() + "flow", dkModel);
    CPage& flow = *model.Owner();
    prompts.answers = {PromptAnswer::Yes};
    QStringList calls;
    // The callback snapshots the record at the moment the page is dropped, so calls holds only
    // what happened before the removal.
    EXPECT_TRUE(pages.ProjectPage()->RemovePage(flow, prompts, [&](CPage&) { calls = model.calls; }));
    // The copy is written beside its name, then takes it without replacing anything.
    ASSERT_EQ(calls.size(), 1);
    // The single call writes to a name ending in .tmp beside the copy's final name, flow.~mmd,
    // which must exist afterwards.
    EXPECT_TRUE(calls[0].startsWith("WriteFile " + Folder() + "Deleted Files/flow.~mmd.tmp")) << calls[0].toStdString();
    EXPECT_TRUE(FileExists(tmp.file("Deleted Files/flow.~mmd")));
    EXPECT_EQ(pages.Count(), 1);
}

}  // namespace
}  // namespace vqz::ide
