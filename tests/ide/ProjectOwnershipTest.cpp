// Files on disk after each step of the commands in the real main window: no save, rename,
// generation or copy writes a file that its document does not own, no save forgets a document,
// and no copy in "Deleted Files" is written over.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTabWidget>
#include <filesystem>
#include <map>

#include "ide/core/CIdeCommands.h"
#include "ide/model/CModelPage.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "qtsupport/LivePrompts.h"
#include "tests/ide/ProjectWindowFixture.h"
#include "tests/platform/TempDir.h"
#include "tests/qtsupport/ModalCloser.h"

#include <QTest>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include "tests/qtsupport/HangNet.h"

namespace vqz::ide {
namespace {

class ProjectOwnership : public ProjectWindow {
protected:
    std::string Demo(const std::string& name) const { return tmp.file("Demo/" + name); }
    std::string Read(const std::string& name) const { return test::ReadFile(Demo(name)); }
    void Write(const std::string& name, const std::string& bytes) const { test::WriteFile(Demo(name), bytes); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Demo(name)); }
    // Every file of the project's folder and its subfolders with its bytes.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tmp.file("Demo")))
            if (entry.is_regular_file())
                files[std::filesystem::relative(entry.path(), tmp.file("Demo")).string()] =
                    test::ReadFile(entry.path().string());
        return files;
    }
    void Open(const std::string& project) {
        prompts.fileNames = {QString::fromStdString(Demo(project))};
        Trigger("actOpenProject");
    }
    int IndexOf(const QString& name) {
        for (int i = 0; i < form.Pages().Count(); ++i)
            if (form.Pages()[i].Name() == name) return i;
        return -1;
    }
    CPage& Page(const QString& name) {
        const int i = IndexOf(name);
        EXPECT_GE(i, 0) << name.toStdString();
        return form.Pages()[i];
    }
    void NewScript(const char* name, const QString& text) {
        FillNewDialog(name);
        Trigger("actNewScript");
        Page(name).Script()->SetText(text);
    }
    // Renames the document's script (or model) through the dialog; answers go to the questions.
    void RenameTo(const QString& document, const char* name, std::vector<PromptAnswer> answers, bool model = false) {
        CPage& page = Page(document);
        form.ActivatePage(page.Number());
        (model ? page.Model() : static_cast<CSubPage*>(page.Script()))->Select();
        FillNewDialog(name);
        prompts.answers.assign(answers.begin(), answers.end());
        Trigger(model ? "actRenameModel" : "actRenameScript");
    }
    QString LastText() const { return prompts.shown.empty() ? QString() : prompts.shown.back().text; }
    static std::string PageEntry(const std::string& kind, const std::string& name, const std::string& model,
                                 const std::string& script) {
        std::string entry = "<Page type=\"" + kind + "\" filename=\"" + name +
                            "\">\n\r\n<Parameters>\n\r\n</Parameters>\n\r\n<Includes>\n\r\n</Includes>\n\r\n";
        if (!model.empty()) entry += "<ModelFileName name =\"" + model + "\">\r\n</ModelFileName>\r\n";
        if (!script.empty()) entry += "<ScriptFileName name =\"" + script + "\">\r\n</ScriptFileName>\r\n";
        return entry + "</Page>\n\r\n";
    }
    // The project file with one more entry before its end.
    void AddEntry(const std::string& entry, const std::string& project = "Demo.fsprj") {
        std::string text = Read(project);
        text.insert(text.find("</Pages>"), entry);
        Write(project, text);
    }
};

// Ctrl+S on the main document names every document of the project, its files written or not:
// after "No" at closing the project still holds the new model, kept as a member that did not
// read, and its entry stays.
TEST_F(ProjectOwnership, SavingTheMainDocumentNamesEveryDocumentWrittenOrNot) {
    MakeDemo({"M1"});
    FillNewDialog("flow");
    Trigger("actNewModel");
    ASSERT_FALSE(Exists("flow.mmd"));
    form.ActivatePage(0);
    static_cast<CModelPage&>(*form.Pages()[0].Model()).Model().MarkModified();
    Trigger("actSave");
    const std::string project = Read("Demo.fsprj");
    EXPECT_NE(PageBlock(project, "flow"), "") << project;
    EXPECT_NE(PageBlock(project, "M1"), "") << project;
    EXPECT_FALSE(Exists("flow.mmd"));
    prompts.answers = {PromptAnswer::No};
    Trigger("actCloseProject");

    prompts.answers = {PromptAnswer::Yes};  // keep it
    Open("Demo.fsprj");
    EXPECT_TRUE(LastText().contains("flow")) << LastText().toStdString();
    EXPECT_EQ(form.Pages().Count(), 2);
    Trigger("actSaveAll");
    EXPECT_EQ(Read("Demo.fsprj"), project);
}

// An entry without its model or script file element reads the document's own files: Save All
// then writes them back byte for byte, never an empty model or script over them.
TEST_F(ProjectOwnership, AnEntryWithoutAFileElementReadsTheDocumentsOwnFiles) {
    MakeDemo({"M1"});
    auto& model = static_cast<CModelPage&>(*form.Pages()[1].Model());
    model.Model().AddAction(300, 100, akPlayMessage).SetName("Second");
    model.Model().MarkModified();
    form.Pages()[1].Script()->SetText("int $x;\nreturn;");
    Trigger("actSaveAll");
    Trigger("actCloseProject");
    // The files as a load and save give them back.
    Open("Demo.fsprj");
    Trigger("actSaveAll");
    Trigger("actCloseProject");
    const std::string project = Read("Demo.fsprj");
    const std::string m1 = PageBlock(project, "M1");
    const std::map<std::string, std::string> before = Files();
    const std::string modelElement = "<ModelFileName name =\"M1.mmd\">\r\n</ModelFileName>\r\n";
    const std::string scriptElement = "<ScriptFileName name =\"M1.mv\">\r\n</ScriptFileName>\r\n";
    for (const std::vector<std::string>& cut :
         {std::vector<std::string>{modelElement}, {scriptElement}, {modelElement, scriptElement}}) {
        SCOPED_TRACE(cut.size() == 2 ? "neither" : cut[0]);
        std::string entry = m1;
        for (const std::string& element : cut) entry.erase(entry.find(element), element.size());
        std::string edited = project;
        edited.replace(edited.find(m1), m1.size(), entry);
        Write("Demo.fsprj", edited);
        Open("Demo.fsprj");
        ASSERT_EQ(form.Pages().Count(), 2);
        EXPECT_EQ(static_cast<CModelPage&>(*form.Pages()[1].Model()).Model().Actions().size(), 3u);
        EXPECT_EQ(form.Pages()[1].Script()->Lines(), (QStringList{"int $x;", "return;"}));
        Trigger("actSaveAll");
        std::map<std::string, std::string> after = Files();
        EXPECT_EQ(after.at("M1.mmd"), before.at("M1.mmd"));
        EXPECT_EQ(after.at("M1.mv"), before.at("M1.mv"));
        EXPECT_EQ(after.at("Demo.fsprj"), project);  // the document names its files again
        Trigger("actCloseProject");
    }
}

// The generator writes the script named after the model: where another document owns that
// file, it is refused with a message naming the owner, and nothing is written or renamed.
TEST_F(ProjectOwnership, GeneratingOverAnotherDocumentsScriptIsRefused) {
    MakeDemo({});
    Trigger("actCloseProject");
    Write("K.mmd", Read("Demo.mmd"));
    Write("Z.mv", "z text\r\n");
    Write("K.mv", "k text\r\n");
    AddEntry(PageEntry("1", "Z", "K.mmd", "Z.mv") + PageEntry("2", "K", "", "K.mv"));
    Open("Demo.fsprj");
    ASSERT_EQ(form.Pages().Count(), 3);
    const std::map<std::string, std::string> before = Files();
    CPage& z = Page("Z");
    form.ActivatePage(z.Number());
    z.Model()->Select();
    Trigger("actGenerate");
    EXPECT_TRUE(LastText().contains("\"K\"")) << LastText().toStdString();
    EXPECT_TRUE(LastText().contains("K.mv")) << LastText().toStdString();
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(z.Script()->FileName(), "Z.mv");
    EXPECT_FALSE(Page("K").IsModified());
    Trigger("actSaveAll");
    EXPECT_EQ(Read("K.mv"), "k text\r\n");
    EXPECT_EQ(Read("Z.mv"), "z text\r\n");
    Trigger("actCloseProject");

    // Shift+F7 on the real window: the refusal is a real box, and the files stay as they were.
    LiveWindow window(tmp.file("bin/flowsmith"));
    TMainForm& liveForm = window.form;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&liveForm, test::kHangNetMs));
    test::ModalCloser closer;
    liveForm.Commands().OpenProject(QString::fromStdString(Demo("Demo.fsprj")));
    ASSERT_EQ(closer.seen.size(), 0u);
    const std::map<std::string, std::string> saved = Files();
    for (int i = 0; i < liveForm.Pages().Count(); ++i) {
        if (liveForm.Pages()[i].Name() != "Z") continue;
        liveForm.ActivatePage(i);
        liveForm.Pages()[i].Model()->Select();
    }
    liveForm.UpdateActions();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &liveForm, Qt::Key_F7,
                    Qt::ShiftModifier);
    QTRY_COMPARE(closer.seen.size(), 1u);
    EXPECT_TRUE(closer.seen[0].text.contains("\"K\"")) << closer.seen[0].text.toStdString();
    EXPECT_EQ(Files(), saved);
}

// Two names of one file are one file: an entry whose model is a symbolic link to another
// document's model is dropped as a duplicate, and a save writes the linked file once.
TEST_F(ProjectOwnership, ASymbolicLinkToAnotherDocumentsFileIsADuplicate) {
    MakeDemo({"M1"});
    Trigger("actCloseProject");
    const std::string project = Read("Demo.fsprj");
    std::filesystem::create_symlink("M1.mmd", Demo("X.mmd"));
    Write("X.mv", "x\r\n");
    AddEntry(PageEntry("1", "X", "X.mmd", "X.mv"));
    Open("Demo.fsprj");
    EXPECT_TRUE(LastText().contains("X (")) << LastText().toStdString();
    EXPECT_EQ(form.Pages().Count(), 2);
    Trigger("actSaveAll");
    EXPECT_EQ(Read("Demo.fsprj"), project);
    EXPECT_TRUE(std::filesystem::is_symlink(Demo("X.mmd")));
}

// Documents that leave the project in turn under one name each keep their own copy in
// "Deleted Files": the second takes a free name, as a second delete of one name does.
TEST_F(ProjectOwnership, EveryDocumentThatLeavesKeepsACopyOfItsOwn) {
    MakeDemo({});
    NewScript("X1", "x1 text");
    NewScript("S1", "s1 text");
    NewScript("Z1", "z1 text");
    Trigger("actSaveAll");
    RenameTo("X1", "S1", {PromptAnswer::Yes, PromptAnswer::Yes});
    EXPECT_EQ(Read("Deleted Files/S1.~mv"), "s1 text\r\n");
    EXPECT_EQ(Read("S1.mv"), "x1 text\r\n");
    RenameTo("Z1", "S1", {PromptAnswer::Yes, PromptAnswer::Yes});
    EXPECT_EQ(Read("Deleted Files/S1.~mv"), "s1 text\r\n");
    EXPECT_EQ(Read("Deleted Files/S1 (2).~mv"), "x1 text\r\n");
    EXPECT_EQ(Read("S1.mv"), "z1 text\r\n");
    EXPECT_FALSE(Exists("X1.mv"));
    EXPECT_FALSE(Exists("Z1.mv"));

    NewScript("Q", "q one");
    form.ActivatePage(IndexOf("Q"));
    prompts.answers = {PromptAnswer::Yes};
    Trigger("actDeleteScript");
    NewScript("Q", "q two");
    form.ActivatePage(IndexOf("Q"));
    prompts.answers = {PromptAnswer::Yes};
    Trigger("actDeleteScript");
    EXPECT_EQ(Read("Deleted Files/Q.~mv"), "q one\r\n");
    EXPECT_EQ(Read("Deleted Files/Q (2).~mv"), "q two\r\n");
}

// A rename that fails leaves every document with the names it had: the document that would
// have left keeps its own script, its next save goes there, and the project file names it.
TEST_F(ProjectOwnership, ARenameThatFailsLeavesEveryDocumentItsNames) {
    MakeDemo({"M1"});
    NewScript("S1", "s1 text");
    Trigger("actSaveAll");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Demo("S1.mmd"))));  // a folder in the way
    const std::map<std::string, std::string> before = Files();
    RenameTo("M1", "S1", {PromptAnswer::Yes, PromptAnswer::Yes}, true);
    EXPECT_TRUE(LastText().contains("S1.mmd")) << LastText().toStdString();
    ASSERT_EQ(form.Pages().Count(), 3);
    CPage& s1 = Page("S1");
    EXPECT_EQ(s1.Script()->FileName(), "S1.mv");
    EXPECT_EQ(s1.Caption(), "S1");
    EXPECT_EQ(Page("M1").Model()->FileName(), "M1.mmd");
    auto* tabs = Find<QTabWidget>("PageControlScript");
    EXPECT_EQ(tabs->tabText(s1.Number()), "S1");
    EXPECT_EQ(tabs->tabText(1), "M1");
    std::map<std::string, std::string> after = Files();
    for (const auto& [file, bytes] : before) EXPECT_EQ(after.at(file), bytes) << file;

    s1.Script()->SetText("s1 edited");
    Trigger("actSaveAll");
    EXPECT_EQ(Read("S1.mv"), "s1 edited\r\n");
    EXPECT_EQ(Read("Deleted Files/S1.~mv"), "s1 text\r\n");
    EXPECT_EQ(Read("Demo.fsprj").find("Deleted Files"), std::string::npos);
    Trigger("actCloseProject");
    Open("Demo.fsprj");
    EXPECT_EQ(form.Pages().Count(), 3);
    EXPECT_GE(IndexOf("S1"), 0);
}

// Save All writes the project file that was opened, whatever its documents are named: a
// variant without one entry, or one whose first entry is not the main document.
TEST_F(ProjectOwnership, SaveAllWritesTheProjectFileThatWasOpened) {
    MakeDemo({"A", "B"});
    Trigger("actCloseProject");
    const std::string orig = Read("Demo.fsprj");
    const std::string a = PageBlock(orig, "A") + "\n\r\n";
    const std::string b = PageBlock(orig, "B") + "\n\r\n";
    std::string withoutB = orig;
    withoutB.erase(withoutB.find(b), b.size());
    std::string aFirst = withoutB;
    aFirst.erase(aFirst.find(a), a.size());
    aFirst.insert(aFirst.find("<Page "), a);
    for (const std::string& variant : {withoutB, aFirst}) {
        Write("Variant.fsprj", variant);
        Open("Variant.fsprj");
        ASSERT_EQ(form.Pages().Count(), 2);
        static_cast<CModelPage&>(*Page("Demo").Model()).Model().MarkModified();
        Trigger("actSaveAll");
        EXPECT_EQ(Read("Demo.fsprj"), orig);
        EXPECT_EQ(Read("Variant.fsprj"), variant);
        EXPECT_FALSE(Exists("A.fsprj"));
        Trigger("actCloseProject");
    }
}

// Entries that do not read are kept, not the whole project refused: a second main entry whose
// file is missing, an entry naming "./"; and a readable entry wins over an unreadable one of
// the same name, which the message names as the duplicate.
TEST_F(ProjectOwnership, UnreadableEntriesAreKeptAndAReadableOneWins) {
    MakeDemo({"M1"});
    Trigger("actCloseProject");
    const std::string project = Read("Demo.fsprj");
    const std::string m1 = PageBlock(project, "M1");
    struct Case {
        const char* what;
        std::string entry;
        bool before;  // put before M1's entry
        int documents;
    };
    const Case cases[] = {
        {"a second main entry whose file is missing", PageEntry("0", "Other", "Other.mmd", "Other.mv"), false, 2},
        {"an entry naming ./", PageEntry("2", "./M2", "", "./M2.mv"), false, 2},
        {"an unreadable entry of the same name before a readable one", PageEntry("1", "M1", "M1.mmd", "Gone.mv"),
         true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string edited = project;
        edited.insert(c.before ? edited.find(m1) : edited.find("</Pages>"), c.entry);
        Write("Demo.fsprj", edited);
        prompts.answers = {PromptAnswer::Yes};  // keep what did not open
        Open("Demo.fsprj");
        ASSERT_EQ(form.Pages().Count(), c.documents);
        EXPECT_GE(IndexOf("M1"), 0);
        EXPECT_EQ(static_cast<CModelPage&>(*Page("M1").Model()).Model().Actions().size(), 2u);
        Trigger("actSaveAll");
        if (c.before) {
            EXPECT_EQ(Read("Demo.fsprj"), project);  // the unreadable duplicate is gone
        } else {
            EXPECT_EQ(Read("Demo.fsprj"), edited);  // kept where it was, byte for byte
        }
        Trigger("actCloseProject");
    }
}

// The box about members that did not read gives the system's reason; a new model named like
// a kept entry is refused at once, with the caption of the other name refusals.
TEST_F(ProjectOwnership, TheReasonIsNamedAndAKeptEntrysNameIsRefusedFirst) {
    MakeDemo({"Flow"});
    Trigger("actCloseProject");
    ASSERT_TRUE(QFile::remove(QString::fromStdString(Demo("Flow.mmd"))));
    prompts.answers = {PromptAnswer::Yes};
    Open("Demo.fsprj");
    EXPECT_TRUE(LastText().contains(QString::fromStdString(Demo("Flow.mmd")) + "\": Нет такого файла или каталога"))
        << LastText().toStdString();
    const size_t shown = prompts.shown.size();
    FillNewDialog("Flow");
    prompts.answers = {PromptAnswer::Yes, PromptAnswer::Yes};
    Trigger("actNewModel");
    ASSERT_GE(prompts.shown.size(), shown + 2);
    const auto& refusal = prompts.shown[shown + 1];  // after the dialog itself
    EXPECT_EQ(refusal.caption, "Внимание!");
    EXPECT_TRUE(refusal.text.contains("\"Flow\"")) << refusal.text.toStdString();
    for (size_t i = shown; i < prompts.shown.size(); ++i)
        EXPECT_FALSE(prompts.shown[i].text.contains("Заменить его?")) << prompts.shown[i].text.toStdString();
    EXPECT_EQ(form.Pages().Count(), 1);
}

// A document leaves the project only once its copy in "Deleted Files" is written. Where the
// folder cannot be made (a file holds its name) or a copy cannot be written (its " (2)" name is
// longer than the folder holds), the removal says why and the document stays with its unsaved
// text, and no file of the folder changes, no half of the copies included.
TEST_F(ProjectOwnership, ADocumentWhoseCopyCannotBeWrittenStaysInTheProject) {
    MakeDemo({});
    const std::string longest(LongestFileName(Demo("")) - std::string(".~mmd").size(), 'M');
    struct Case {
        const char* what;
        std::string name;
        std::function<void()> prepare;
        QString reason;
    };
    const Case cases[] = {
        {"a file named Deleted Files", "S",
         [this] { Write("Deleted Files", "not a folder\r\n"); }, "Deleted Files/\": "},
        {"a copy name longer than the folder holds", longest,
         [&] {
             std::filesystem::create_directory(Demo("Deleted Files"));
             Write("Deleted Files/" + longest + ".~mmd", "an older copy\r\n");
         },
         QString::fromStdString(longest + " (2).~")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        FillNewDialog(QString::fromStdString(c.name));
        Trigger("actNewModel");
        ASSERT_EQ(form.Pages().Count(), 2);
        CPage& page = form.Pages()[1];
        page.Script()->SetText("unsaved text");
        const std::map<std::string, std::string> before = Files();
        page.Script()->Select();
        prompts.answers = {PromptAnswer::Yes};
        Trigger("actDeleteScript");
        ASSERT_EQ(form.Pages().Count(), 2);
        EXPECT_EQ(form.Pages()[1].Script()->Lines(), QStringList{"unsaved text"});
        EXPECT_TRUE(LastText().startsWith("Копию документа не удалось сохранить в папке \"Deleted Files\", документ "
                                          "остается в проекте:\n"))
            << LastText().toStdString();
        EXPECT_TRUE(LastText().contains(c.reason)) << LastText().toStdString();
        EXPECT_EQ(Files(), before);
        // Once the copy can be written the document goes.
        QFile::remove(QString::fromStdString(Demo("Deleted Files")));
        QDir(QString::fromStdString(Demo("Deleted Files"))).removeRecursively();
        prompts.answers = {PromptAnswer::Yes};
        Trigger("actDeleteScript");
        EXPECT_EQ(form.Pages().Count(), 1);
        EXPECT_EQ(Read("Deleted Files/" + c.name + ".~mv"), "unsaved text\r\n");
        QDir(QString::fromStdString(Demo("Deleted Files"))).removeRecursively();
    }
}

// The same refusal in a real box over the real window.
TEST_F(ProjectOwnership, TheRefusedRemovalIsSaidInARealBox) {
    MakeDemo({"M1"});
    Trigger("actCloseProject");
    Write("Deleted Files", "not a folder\r\n");
    const std::map<std::string, std::string> before = Files();
    LiveWindow window(tmp.file("bin/flowsmith"));
    TMainForm& live = window.form;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&live, test::kHangNetMs));
    live.Commands().OpenProject(QString::fromStdString(Demo("Demo.fsprj")));
    ASSERT_EQ(live.Pages().Count(), 2);
    live.ActivatePage(1);
    live.Pages()[1].Model()->Select();
    live.UpdateActions();
    test::ModalCloser closer([](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        if (QAbstractButton* yes = box ? box->button(QMessageBox::Yes) : nullptr) {
            yes->click();  // the user agrees to the removal
            return false;
        }
        return true;
    });
    live.Action("actDeleteModel")->trigger();
    // (QTRY_COMPARE would end the test without a failure that the test runner sees.)
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closer.seen.empty(); }, test::kHangNetMs));
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_TRUE(closer.seen[0].text.contains("документ остается в проекте")) << closer.seen[0].text.toStdString();
    EXPECT_EQ(live.Pages().Count(), 2);
    EXPECT_EQ(Files(), before);
}

// The project file as the program writes it, around the entries.
std::string ProjectText(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n<FlowsmithProject>\r\n<Pages>\n\r\n" + entries +
           "</Pages>\n\r\n</FlowsmithProject>\r\n";
}

// An entry that names none of its files, and whose files are not on disk either, opens as a
// new document of its kind; the next save writes its files and names them. Where only the
// script is named (the main document Acc, no Acc.mmd), the model opens new and the script as
// it was read. The project is then opened again and saved, and nothing changes.
TEST_F(ProjectOwnership, AnEntryWhoseFilesAreNotThereYetOpensNewAndIsWrittenAtTheNextSave) {
    std::filesystem::create_directories(Demo(""));
    Write("Acc.mv", "void main() {}\r\n");
    Write("Demo.fsprj", ProjectText(PageEntry("0", "Acc", "", "Acc.mv") + PageEntry("1", "Flow", "", "") +
                                    PageEntry("2", "Calc", "", "")));
    Open("Demo.fsprj");
    ASSERT_EQ(form.Pages().Count(), 3) << LastText().toStdString();
    EXPECT_EQ(form.windowTitle(), "VQZ - Flowsmith - Acc");
    for (const char* name : {"Acc", "Flow"}) {
        const auto& model = static_cast<CModelPage&>(*Page(name).Model()).Model();
        ASSERT_EQ(model.Actions().size(), 1u) << name;
        EXPECT_EQ(model.Actions()[0]->Name(), "Начало") << name;
    }
    EXPECT_EQ(Page("Acc").Script()->Lines(), QStringList{"void main() {}"});
    EXPECT_EQ(Page("Calc").Script()->Lines(), QStringList{});
    EXPECT_FALSE(Page("Acc").IsModified());
    Trigger("actSaveAll");
    const std::string project = Read("Demo.fsprj");
    EXPECT_EQ(project, ProjectText(PageEntry("0", "Acc", "Acc.mmd", "Acc.mv") +
                                   PageEntry("1", "Flow", "Flow.mmd", "Flow.mv") + PageEntry("2", "Calc", "", "Calc.mv")));
    EXPECT_EQ(Read("Acc.mv"), "void main() {}\r\n");
    for (const char* file : {"Acc.mmd", "Flow.mmd", "Flow.mv", "Calc.mv"}) EXPECT_TRUE(Exists(file)) << file;
    const std::map<std::string, std::string> saved = Files();
    Trigger("actCloseProject");

    Open("Demo.fsprj");
    ASSERT_EQ(form.Pages().Count(), 3) << LastText().toStdString();
    EXPECT_EQ(static_cast<CModelPage&>(*Page("Acc").Model()).Model().Actions().size(), 1u);
    Trigger("actSaveAll");
    EXPECT_EQ(Files(), saved);
}

// Two dots inside a name are part of the name: a project file v1..2.fsprj with an entry
// v1..2.mv opens and saves byte for byte. ".." as a whole name, or a name holding a folder,
// is no document's: such an entry other than the main one is kept unopened, with the box that
// names it, and written back as it was read; as the main entry it keeps the project closed.
TEST_F(ProjectOwnership, TwoDotsInsideANameAreANameAndABadNameIsKeptUnopened) {
    MakeDemo({});
    Trigger("actCloseProject");
    Write("v1..2.mv", "int $v;\r\n");
    const std::string main = PageBlock(Read("Demo.fsprj"), "Demo") + "\n\r\n";
    const std::string dotted = PageEntry("2", "v1..2.mv", "", "v1..2.mv");
    const std::string bad = PageEntry("2", "..", "", "") + PageEntry("2", "../Out", "", "Out.mv");
    const std::string project = ProjectText(main + dotted + bad);
    Write("v1..2.fsprj", project);
    const std::map<std::string, std::string> before = Files();
    prompts.answers = {PromptAnswer::Yes};  // keep what did not open
    Open("v1..2.fsprj");
    ASSERT_EQ(form.Pages().Count(), 2) << LastText().toStdString();
    EXPECT_EQ(Page("v1..2.mv").Script()->Lines(), QStringList{"int $v;"});
    EXPECT_TRUE(LastText().startsWith("Не удалось открыть документы проекта:\n")) << LastText().toStdString();
    EXPECT_TRUE(LastText().contains("..: Недопустимое имя документа: \"..\"")) << LastText().toStdString();
    EXPECT_TRUE(LastText().contains("../Out: Недопустимое имя документа: \"../Out\"")) << LastText().toStdString();
    Trigger("actSaveAll");
    EXPECT_EQ(Read("v1..2.fsprj"), project);
    EXPECT_EQ(Files(), before);
    Trigger("actCloseProject");

    std::string badMain = main;
    badMain.replace(badMain.find("filename=\"Demo\""), 15, "filename=\"../Demo\"");
    Write("Bad.fsprj", ProjectText(badMain + dotted));
    Open("Bad.fsprj");
    EXPECT_TRUE(form.Pages().Empty());
    EXPECT_TRUE(LastText().contains("Недопустимое имя документа: \"../Demo\"")) << LastText().toStdString();
}

// Status panel 1 shows the state of the document in front, whichever document's mark changed
// last: after a Save All that could not write the active document (a folder holds its model
// file's name) while it wrote the others, the active one is still shown unsaved.
TEST_F(ProjectOwnership, TheStatusBarShowsTheActiveDocumentsState) {
    MakeDemo({"M1", "M2"});
    for (const char* name : {"M1", "M2"}) static_cast<CModelPage&>(*Page(name).Model()).Model().MarkModified();
    ASSERT_TRUE(QFile::remove(QString::fromStdString(Demo("M1.mmd"))));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Demo("M1.mmd"))));
    form.ActivatePage(Page("M1").Number());
    Trigger("actSaveAll");
    EXPECT_TRUE(LastText().contains("M1.mmd")) << LastText().toStdString();
    EXPECT_TRUE(Page("M1").IsModified());
    EXPECT_FALSE(Page("M2").IsModified());
    EXPECT_EQ(form.StatusPanel(1), "Изменен");
    form.ActivatePage(Page("M2").Number());
    EXPECT_EQ(form.StatusPanel(1), "");
    form.ActivatePage(Page("M1").Number());
    EXPECT_EQ(form.StatusPanel(1), "Изменен");
}

// A save killed on its way leaves its temporary beside the file; the next save of the file
// takes it away, as the settings files' saves do. A temporary that a save holds stays, and so
// does one of a file that nobody saves.
TEST_F(ProjectOwnership, TheNextSaveRemovesWhatAKilledSaveLeft) {
    MakeDemo({"T13"});
    const std::vector<std::string> stale = {"T13.mmd.tmpAb12Cd", "T13.mv.tmpXy34Zw", "Demo.fsprj.tmpQq11Ww"};
    for (const std::string& name : stale) Write(name, "<Model>\r\n<Act");
    Write("T13.mmd.tmpHeld01", "a save in progress");
    Write("Other.mmd.tmpAb12Cd", "not this project's");
    const int held = ::open(Demo("T13.mmd.tmpHeld01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    static_cast<CModelPage&>(*Page("T13").Model()).Model().MarkModified();
    Trigger("actSaveAll");
    ::close(held);
    for (const std::string& name : stale) EXPECT_FALSE(Exists(name)) << name;
    EXPECT_TRUE(Exists("T13.mmd.tmpHeld01"));
    EXPECT_TRUE(Exists("Other.mmd.tmpAb12Cd"));
}

// A model that was read and not changed is written back as it was read, byte for byte, before
// and after its tab was shown: sizes the program would compute otherwise, line ends of another
// form. A change writes the model as the program writes it.
TEST_F(ProjectOwnership, AModelReadAndNotChangedIsWrittenBackAsItWasRead) {
    MakeDemo({"M1"});
    Trigger("actCloseProject");
    std::string model = Read("M1.mmd");
    for (size_t at = model.find(" width=\""); at != std::string::npos; at = model.find(" width=\"", at + 1))
        model.replace(at + 8, model.find('"', at + 8) - (at + 8), "7");
    for (size_t at = model.find("\r\n"); at != std::string::npos; at = model.find("\r\n", at)) model.erase(at, 1);
    Write("M1.mmd", model);
    const std::map<std::string, std::string> before = Files();
    Open("Demo.fsprj");
    ASSERT_EQ(form.Pages().Count(), 2);
    Trigger("actSaveAll");
    EXPECT_EQ(Files(), before);
    form.ActivatePage(Page("M1").Number());
    Page("M1").Model()->Select();
    QCoreApplication::processEvents();
    Trigger("actSaveAll");
    EXPECT_EQ(Read("M1.mmd"), model);

    auto& tab = static_cast<CModelPage&>(*Page("M1").Model());
    tab.Model().AddAction(300, 100, akHangOff);
    tab.Model().MarkModified();
    Trigger("actSaveAll");
    const std::string changed = Read("M1.mmd");
    EXPECT_NE(changed.find("\r\n"), std::string::npos);
    EXPECT_EQ(changed.find(" width=\"7\""), std::string::npos);
}

}  // namespace
}  // namespace vqz::ide
