// Files on disk before and after the commands that write under new names, through the real main
// window: Save Project As leaves the project as it was whole, writes nothing over a file it did
// not list and ask about, and writes all of its files or none; a new project, a new model and an
// added file never take the name of a file that is there.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QTest>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "ide/core/CIdeCommands.h"
#include "ide/model/CModelPage.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "tests/ide/ProjectWindowFixture.h"
#include "tests/platform/TempDir.h"
#include "tests/qtsupport/ModalCloser.h"
#include "tests/qtsupport/HangNet.h"

namespace vqz::ide {
namespace {

using Files = std::map<std::string, std::string>;

class NewNameFiles : public ProjectWindow {
protected:
    QString Dir(const std::string& folder) const { return QString::fromStdString(tmp.file(folder)) + "/"; }
    // Every file of the folder and its subfolders with its bytes.
    Files Snapshot(const std::string& folder) const {
        Files files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tmp.file(folder)))
            if (!entry.is_directory())
                files[std::filesystem::relative(entry.path(), tmp.file(folder)).string()] =
                    test::ReadFile(entry.path().string());
        return files;
    }
    static std::vector<std::string> Names(const Files& files) {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : files) names.push_back(name);
        return names;
    }
    // A saved project in a folder of its own named after it: its main document with one action
    // and a script, and script documents with their texts.
    void MakeProject(const QString& name, const QString& text,
                     const std::vector<std::pair<QString, QString>>& scripts = {}) {
        FillNewDialog(name, QString::fromStdString(tmp.path()));
        prompts.answers = {PromptAnswer::Yes};  // make the project's folder
        Trigger("actNewProject");
        auto& model = static_cast<CModelPage&>(*form.Pages()[0].Model());
        model.Model().AddAction(100, 100, akPlayMessage).SetName("Hello");
        model.Model().MarkModified();
        form.Pages()[0].Script()->SetText(text);
        for (const auto& [script, body] : scripts) {
            FillNewDialog(script);
            Trigger("actNewScript");
            form.Pages()[form.Pages().Count() - 1].Script()->SetText(body);
        }
        Trigger("actSaveAll");
    }
    // The messages shown since shown, the dialogs aside.
    QStringList ShownSince(size_t shown) const {
        QStringList texts;
        for (size_t i = shown; i < prompts.shown.size(); ++i)
            if (prompts.shown[i].kind == "message") texts << prompts.shown[i].text;
        return texts;
    }
    void SaveProjectAs(const QString& name, const QString& folder, std::vector<PromptAnswer> answers) {
        FillNewDialog(name, folder);
        prompts.answers.assign(answers.begin(), answers.end());
        Trigger("actRenameProject");
    }
    void Open(const std::string& project) {
        prompts.fileNames = {QString::fromStdString(tmp.file(project))};
        Trigger("actOpenProject");
    }
};

// Save Project As into the project's own folder under a new name: every file of the old project,
// its project file too, stays byte for byte, the new project's files are written beside them,
// and the old project opens again as it was.
TEST_F(NewNameFiles, SaveProjectAsInTheSameFolderLeavesTheOldProjectWhole) {
    MakeProject("T15", "main text", {{"S15", "s text"}});
    const Files before = Snapshot("T15");
    ASSERT_EQ(Names(before), (std::vector<std::string>{"S15.mv", "T15.fsprj", "T15.mmd", "T15.mv"}));

    const size_t shown = prompts.shown.size();
    SaveProjectAs("T15copy", QString(), {});  // the folder field keeps the project's folder
    EXPECT_EQ(ShownSince(shown), QStringList{});
    const Files after = Snapshot("T15");
    EXPECT_EQ(Names(after), (std::vector<std::string>{"S15.mv", "T15.fsprj", "T15.mmd", "T15.mv", "T15copy.fsprj",
                                                      "T15copy.mmd", "T15copy.mv"}));
    for (const auto& [file, bytes] : before) EXPECT_EQ(after.at(file), bytes) << file;
    EXPECT_EQ(after.at("T15copy.mv"), before.at("T15.mv"));
    EXPECT_EQ(after.at("T15copy.mmd"), before.at("T15.mmd"));
    EXPECT_NE(PageBlock(after.at("T15copy.fsprj"), "T15copy"), "");
    EXPECT_NE(PageBlock(after.at("T15copy.fsprj"), "S15"), "");
    EXPECT_EQ(PageBlock(after.at("T15copy.fsprj"), "T15"), "");
    EXPECT_EQ(form.Pages()[0].Name(), "T15copy");
    EXPECT_EQ(form.windowTitle(), "VQZ - Flowsmith - T15copy");

    Trigger("actCloseProject");
    const size_t opened = prompts.shown.size();
    Open("T15/T15.fsprj");
    EXPECT_EQ(ShownSince(opened), QStringList{});
    ASSERT_EQ(form.Pages().Count(), 2);
    EXPECT_EQ(form.Pages()[0].Name(), "T15");
    EXPECT_EQ(form.Pages()[0].Script()->Lines(), QStringList{"main text"});
    EXPECT_EQ(form.Pages()[1].Name(), "S15");
    EXPECT_EQ(form.Pages()[1].Script()->Lines(), QStringList{"s text"});
    EXPECT_EQ(Snapshot("T15"), after);
}

// Into a folder that holds files of another project with the new names: one question names the
// file that would be written over (this project's S.mv over the other's); No writes nothing,
// Yes writes this project's files and leaves the other project's T12.mv, which this save does
// not write.
TEST_F(NewNameFiles, SaveProjectAsIntoAnotherProjectsFolderAsksOnceNamingTheFiles) {
    MakeProject("T12", "main text", {{"S", "s text"}});
    MakeDirectories(tmp.file("TGT"));
    test::WriteFile(tmp.file("TGT/S.mv"), "other S\r\n");
    test::WriteFile(tmp.file("TGT/T12.mv"), "other T12\r\n");
    const Files source = Snapshot("T12");
    const Files target = Snapshot("TGT");
    const QString question = "Файлы с такими именами уже существуют! Заменить их?\n" + Dir("TGT") + "S.mv";

    size_t shown = prompts.shown.size();
    SaveProjectAs("New", Dir("TGT"), {PromptAnswer::No});
    EXPECT_EQ(ShownSince(shown), QStringList{question});
    EXPECT_EQ(Snapshot("T12"), source);
    EXPECT_EQ(Snapshot("TGT"), target);
    EXPECT_EQ(form.Pages()[0].Name(), "T12");
    EXPECT_EQ(form.Pages()[0].Dir(), Dir("T12"));

    shown = prompts.shown.size();
    SaveProjectAs("New", Dir("TGT"), {PromptAnswer::Yes});
    EXPECT_EQ(ShownSince(shown), QStringList{question});
    EXPECT_EQ(Snapshot("T12"), source);
    const Files after = Snapshot("TGT");
    EXPECT_EQ(Names(after), (std::vector<std::string>{"New.fsprj", "New.mmd", "New.mv", "S.mv", "T12.mv"}));
    EXPECT_EQ(after.at("T12.mv"), "other T12\r\n");
    EXPECT_EQ(after.at("S.mv"), source.at("S.mv"));
    EXPECT_EQ(after.at("New.mv"), source.at("T12.mv"));
    EXPECT_EQ(after.at("New.mmd"), source.at("T12.mmd"));
    EXPECT_EQ(form.Pages()[0].Dir(), Dir("TGT"));
    EXPECT_EQ(form.Pages()[1].Dir(), Dir("TGT"));
}

// Onto another project, after Yes to the one question that names its files: a document that
// cannot be written fails the save before any file takes its name, so both folders stay as they
// were and the window still shows the project as it was; once it can be written, every file is.
TEST_F(NewNameFiles, ASaveProjectAsThatFailsLeavesBothFoldersAsTheyWere) {
    MakeProject("Project 1", "main text", {{"S", "s text"}});
    MakeDirectories(tmp.file("TGT"));
    for (const char* file : {"Renamed.fsprj", "Renamed.mmd", "Renamed.mv", "Project 1.mv"})
        test::WriteFile(tmp.file(std::string("TGT/") + file), std::string("other ") + file);
    form.Pages()[1].Script()->SetText(QString::fromUtf8("\xE2\x98\x83"));  // no Windows-1251 code
    const Files source = Snapshot("Project 1");
    const Files target = Snapshot("TGT");
    const QString question = "Файл проекта с таким именем уже существует! Перезаписать проект?\n" + Dir("TGT") +
                             "Renamed.mmd\n" + Dir("TGT") + "Renamed.mv\n" + Dir("TGT") + "Renamed.fsprj";

    size_t shown = prompts.shown.size();
    SaveProjectAs("Renamed", Dir("TGT"), {PromptAnswer::Yes});
    const QStringList said = ShownSince(shown);
    ASSERT_EQ(said.size(), 2) << said.join("|").toStdString();
    EXPECT_EQ(said[0], question);
    EXPECT_TRUE(said[1].contains("U+2603")) << said[1].toStdString();  // the save's error
    EXPECT_EQ(Snapshot("Project 1"), source);
    EXPECT_EQ(Snapshot("TGT"), target);
    EXPECT_EQ(form.Pages()[0].Name(), "Project 1");
    EXPECT_EQ(form.Pages()[0].Dir(), Dir("Project 1"));
    EXPECT_EQ(form.Pages()[0].Model()->FileName(), "Project 1.mmd");
    EXPECT_EQ(form.Pages()[1].Dir(), Dir("Project 1"));
    EXPECT_EQ(form.windowTitle(), "VQZ - Flowsmith - Project 1");
    EXPECT_TRUE(form.Pages()[1].IsModified());

    form.Pages()[1].Script()->SetText("s text 2");
    shown = prompts.shown.size();
    SaveProjectAs("Renamed", Dir("TGT"), {PromptAnswer::Yes});
    EXPECT_EQ(ShownSince(shown), QStringList{question});
    EXPECT_EQ(Snapshot("Project 1"), source);
    const Files after = Snapshot("TGT");
    EXPECT_EQ(Names(after),
              (std::vector<std::string>{"Project 1.mv", "Renamed.fsprj", "Renamed.mmd", "Renamed.mv", "S.mv"}));
    EXPECT_EQ(after.at("Project 1.mv"), "other Project 1.mv");
    EXPECT_EQ(after.at("Renamed.mv"), source.at("Project 1.mv"));
    EXPECT_EQ(after.at("S.mv"), "s text 2\r\n");
    EXPECT_NE(PageBlock(after.at("Renamed.fsprj"), "Renamed"), "");
    EXPECT_FALSE(form.Pages()[1].IsModified());
}

// A new project, a new model and an added file whose files are there: refused, naming them,
// with every file as it was; only a project file alone is asked about, as before. A file added
// from the project's own folder is the one read, so it may be written back.
TEST_F(NewNameFiles, ANewNameWhoseFilesAreThereIsRefusedNamingThem) {
    MakeDirectories(tmp.file("NP"));
    test::WriteFile(tmp.file("NP/NP.mv"), "np script\r\n");
    test::WriteFile(tmp.file("NP/NP.mmd"), "<Model/>\r\n");
    const QString refused =
        "Файлы с таким именем уже существуют, новый документ не может их заменить. Введите другое имя:\n";
    size_t shown = prompts.shown.size();
    FillNewDialog("NP", QString::fromStdString(tmp.path()));
    Trigger("actNewProject");
    EXPECT_EQ(ShownSince(shown), QStringList{refused + Dir("NP") + "NP.mmd\n" + Dir("NP") + "NP.mv"});
    EXPECT_TRUE(form.Pages().Empty());

    MakeDirectories(tmp.file("Lone"));
    test::WriteFile(tmp.file("Lone/Lone.fsprj"), "other project");
    shown = prompts.shown.size();
    FillNewDialog("Lone", QString::fromStdString(tmp.path()));
    prompts.answers = {PromptAnswer::No};
    Trigger("actNewProject");
    EXPECT_EQ(ShownSince(shown), QStringList{"Файл проекта с таким именем уже существует! Перезаписать проект?\n" +
                                             Dir("Lone") + "Lone.fsprj"});
    EXPECT_TRUE(form.Pages().Empty());

    MakeProject("P", "main text");
    test::WriteFile(tmp.file("P/NM.mmd"), "nm model\r\n");
    test::WriteFile(tmp.file("P/Stray.mv"), "stray here\r\n");
    test::WriteFile(tmp.file("P/Own.mv"), "own\n");
    MakeDirectories(tmp.file("ext"));
    test::WriteFile(tmp.file("ext/Stray.mv"), "stray outside\r\n");
    const Files project = Snapshot("P");
    const Files outside = Snapshot("ext");

    shown = prompts.shown.size();
    FillNewDialog("NM");
    Trigger("actNewModel");
    EXPECT_EQ(ShownSince(shown), QStringList{refused + Dir("P") + "NM.mmd"});
    shown = prompts.shown.size();
    prompts.fileNames = {QString::fromStdString(tmp.file("ext/Stray.mv"))};
    Trigger("actAddFile");
    EXPECT_EQ(ShownSince(shown),
              QStringList{"В каталоге проекта уже есть файлы с таким именем, добавленный файл не может их заменить:\n" +
                          Dir("P") + "Stray.mv"});
    EXPECT_EQ(form.Pages().Count(), 1);
    Trigger("actSaveAll");
    EXPECT_EQ(Snapshot("P"), project);
    EXPECT_EQ(Snapshot("ext"), outside);

    prompts.fileNames = {QString::fromStdString(tmp.file("P/Own.mv"))};
    Trigger("actAddFile");
    ASSERT_EQ(form.Pages().Count(), 2);
    EXPECT_EQ(form.Pages()[1].Script()->Lines(), QStringList{"own"});
    Trigger("actSaveAll");
    const Files after = Snapshot("P");
    for (const auto& [file, bytes] : project) {
        if (file == "P.fsprj") continue;  // it names the added document now
        EXPECT_EQ(after.at(file), bytes) << file;
    }
}

// The refusal of an added file whose name a file in the project's folder holds is a real box,
// shown once the command's own file dialog has gone; the files stay as they were.
TEST_F(NewNameFiles, AnAddedFileOverAFileThereIsRefusedInARealBox) {
    MakeProject("P", "main text");
    Trigger("actCloseProject");
    test::WriteFile(tmp.file("P/Stray.mv"), "stray here\r\n");
    MakeDirectories(tmp.file("ext"));
    test::WriteFile(tmp.file("ext/Stray.mv"), "stray outside\r\n");
    const Files project = Snapshot("P");
    const Files outside = Snapshot("ext");

    LiveWindow window(tmp.file("bin/flowsmith"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.form, test::kHangNetMs));
    test::ModalCloser closer([this](QWidget& modal) {
        auto* files = qobject_cast<QFileDialog*>(&modal);
        if (!files) return true;
        files->selectFile(QString::fromStdString(tmp.file("ext/Stray.mv")));
        QMetaObject::invokeMethod(files, "accept");  // the user picks the file
        return false;
    });
    window.form.Commands().OpenProject(QString::fromStdString(tmp.file("P/P.fsprj")));
    ASSERT_EQ(window.form.Pages().Count(), 1);
    window.form.UpdateActions();
    window.form.Action("actAddFile")->trigger();
    QTRY_COMPARE(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].text,
              "В каталоге проекта уже есть файлы с таким именем, добавленный файл не может их заменить:\n" + Dir("P") +
                  "Stray.mv");
    EXPECT_EQ(window.form.Pages().Count(), 1);
    EXPECT_EQ(Snapshot("P"), project);
    EXPECT_EQ(Snapshot("ext"), outside);
}

}  // namespace
}  // namespace vqz::ide
