// The new and rename dialog's checks and captions, answered through scripted prompts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "tests/ide/FakeWindow.h"

namespace vqz::ide {
namespace {

using test::WriteFile;

class NewDialog : public test::CommandFixture {
protected:
    CNewDialog& d = commands.NewDialog();
};

TEST_F(NewDialog, ANewProjectGetsAFolderOfItsOwnMadeOnRequest) {
    d.Prepare(ndProject, d.RenameMode(), d.Name());
    EXPECT_EQ(d.Show().clientHeight, 137);
    EXPECT_EQ(d.DirectoryText(), Path("bin/Projects/"));  // beside the program without a project
    d.SetName("Alpha");
    d.SetDirectoryText(QString::fromStdString(tmp.path()) + "/Work");  // no trailing separator

    prompts.answers = {PromptAnswer::No};
    EXPECT_FALSE(d.Ok(prompts));
    EXPECT_EQ(prompts.shown.back().text, "Каталога с таким именем не существует! Создать каталог?");
    EXPECT_FALSE(DirectoryExists(tmp.file("Work/Alpha")));

    prompts.answers = {PromptAnswer::Yes};
    EXPECT_TRUE(d.Ok(prompts));
    EXPECT_TRUE(DirectoryExists(tmp.file("Work/Alpha")));
    EXPECT_EQ(d.Directory(), Folder() + "Work/Alpha/");
}

TEST_F(NewDialog, SavingUnderAnotherNameAsksBeforeOverwritingAProjectFile) {
    NewProject();
    WriteFile(tmp.file("Beta.fsprj"), "x");
    d.Prepare(ndProject, true, d.Name());
    const NewDialogLook look = d.Show();
    EXPECT_EQ(look.caption, "VQZ Flowsmith - Изменение имени проекта...");
    EXPECT_EQ(look.nameCaption, "Новое имя проекта");
    EXPECT_EQ(d.DirectoryText(), Folder());  // the project's own folder
    d.SetName("Beta");
    prompts.answers = {PromptAnswer::No, PromptAnswer::Yes};
    EXPECT_FALSE(d.Ok(prompts));
    EXPECT_EQ(prompts.shown.back().text,
              "Файл проекта с таким именем уже существует! Перезаписать проект?\n" + Folder() + "Beta.fsprj");
    EXPECT_TRUE(d.RenameMode());  // still renaming: no subfolder on the next try
    EXPECT_TRUE(d.Ok(prompts));
    EXPECT_EQ(d.Directory(), Folder());
    EXPECT_EQ(d.Agreed(), QStringList{Folder() + "Beta.fsprj"});
}

// A new model is empty: it never takes the name of a file that is there, model or script, and
// says which; a rename asks before its script replaces one, as it writes its own text there.
TEST_F(NewDialog, ModelAndScriptNamesAreCheckedAgainstTheProjectFolder) {
    NewProject();
    WriteFile(tmp.file("Flow.mv"), "x");
    WriteFile(tmp.file("Chart.mmd"), "y");
    const QString there = "Файлы с таким именем уже существуют, новый документ не может их заменить. Введите другое имя:\n";
    const QString replace = "Файл с таким именем уже существует! Заменить его?";
    const struct {
        const char* name;
        bool rename;
        std::vector<PromptAnswer> answers;
        bool ok;
        QString message;
    } cases[] = {
        {"", false, {}, false, "Имя введено не верно!"},
        {"a/b", false, {}, false, "Имя введено не верно!"},
        {"..", false, {}, false, "Имя введено не верно!"},
        {"Flow", false, {}, false, there + Folder() + "Flow.mv"},
        {"Chart", false, {}, false, there + Folder() + "Chart.mmd"},
        {"Flow", true, {PromptAnswer::No}, false, replace},
        {"Flow", true, {PromptAnswer::Yes}, true, replace},
        {"Fresh", false, {}, true, {}},
        {"Приветствие №2", false, {}, true, {}},
    };
    for (const auto& c : cases) {
        d.Prepare(ndModel, c.rename, d.Name());
        prompts.shown.clear();
        prompts.answers.assign(c.answers.begin(), c.answers.end());
        d.SetName(QString::fromUtf8(c.name));
        EXPECT_EQ(d.Ok(prompts), c.ok) << c.name;
        if (!c.message.isEmpty()) {
            ASSERT_EQ(prompts.shown.size(), 1u) << c.name;
            EXPECT_EQ(prompts.shown[0].text, c.message) << c.name;
            EXPECT_EQ(prompts.shown[0].caption, "Внимание!") << c.name;
        } else {
            EXPECT_TRUE(prompts.shown.empty()) << c.name;
        }
    }
}

// Names go into the project file and to the compiler in Windows-1251: a name that code page
// cannot hold is refused before anything is asked or made.
TEST_F(NewDialog, ANameTheCodePageCannotHoldIsRefusedInEveryMode) {
    NewProject();
    for (const int kind : {ndProject, ndModel, ndScript}) {
        d.Prepare(kind, d.RenameMode(), d.Name());
        d.SetName(QString::fromUtf8("s✓"));
        d.SetDirectoryText(Folder() + "Work");
        prompts.shown.clear();
        prompts.answers = {PromptAnswer::Yes, PromptAnswer::Yes};
        EXPECT_FALSE(d.Ok(prompts)) << kind;
        ASSERT_EQ(prompts.shown.size(), 1u) << kind;
        EXPECT_EQ(prompts.shown[0].text, QString::fromUtf8("Символ нельзя записать в кодировке Windows-1251: '✓' (U+2713)"))
            << kind;
        EXPECT_EQ(prompts.shown[0].caption, "Внимание!") << kind;
    }
    EXPECT_FALSE(DirectoryExists(tmp.file("Work")));
}

// Every file of a document is named after it, the longest being the project file, the copy of a
// removed model ("N.~mmd") and the backup of a script ("N.~mv"): a name that makes any of them
// longer than the folder holds (counted in bytes, as the file system stores it) is refused with
// the reason, before anything is asked or made.
TEST_F(NewDialog, ANameWhoseFilesTheFolderCannotHoldIsRefused) {
    NewProject();
    const std::size_t longest = LongestFileName(tmp.path());
    ASSERT_GT(longest, 20u);
    const auto repeat = [](const char* part, std::size_t times) {
        QString text;
        for (std::size_t i = 0; i < times; ++i) text += QString::fromUtf8(part);
        return text;
    };
    const struct {
        int kind;
        QString name;
        const char* extension;  // of the file too long, or none
        std::size_t bytes;
    } cases[] = {
        {ndModel, repeat("m", longest - 5), nullptr, 0},
        {ndModel, repeat("m", longest - 5) + ".txt", nullptr, 0},  // the files drop its extension
        {ndModel, repeat("m", longest - 4), ".~mmd", longest + 1},
        {ndModel, repeat("ж", (longest - 5) / 2 + 1), ".~mmd", 2 * ((longest - 5) / 2 + 1) + 5},
        {ndScript, repeat("s", longest - 4), nullptr, 0},
        {ndScript, repeat("s", longest - 3), ".~mv", longest + 1},
        {ndProject, repeat("p", longest - 6), nullptr, 0},
        {ndProject, repeat("p", longest - 5), ".fsprj", longest + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.size());
        d.Prepare(c.kind, d.RenameMode(), d.Name());
        d.Show();
        d.SetName(c.name);
        d.SetDirectoryText(Folder() + "Work");
        prompts.shown.clear();
        prompts.answers = {PromptAnswer::Yes};  // make the project's folder
        EXPECT_EQ(d.Ok(prompts), c.extension == nullptr);
        if (!c.extension) {
            EXPECT_TRUE(c.kind == ndProject ? prompts.shown.size() == 1 : prompts.shown.empty());
            continue;
        }
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].text, QString::fromUtf8("Имя слишком длинное: имя файла с расширением %1 заняло бы %2 "
                                                           "байт, а каталог допускает не более %3.")
                                             .arg(c.extension)
                                             .arg(c.bytes)
                                             .arg(longest));
        EXPECT_EQ(prompts.shown[0].caption, "Внимание!");
    }
    EXPECT_FALSE(DirectoryExists(tmp.file("Work/" + std::string(longest - 5, 'p'))));
}

TEST_F(NewDialog, EachModeHasItsCaptionsAndCancellingARenameEndsIt) {
    d.Prepare(ndScript, true, d.Name());
    EXPECT_EQ(d.Show().caption, "VQZ Flowsmith - Изменение имени сценария...");
    d.Close();
    d.Prepare(ndModel, d.RenameMode(), d.Name());
    const NewDialogLook look = d.Show();
    EXPECT_EQ(look.caption, "VQZ Flowsmith - Новая модель ...");
    EXPECT_EQ(look.nameCaption, "Имя модели");
    EXPECT_FALSE(look.showDirectory);
    EXPECT_EQ(look.clientHeight, 89);
    EXPECT_EQ(CNewDialog::OkCaption(), "OK!");
    EXPECT_EQ(CNewDialog::CancelCaption(), "Отмена");
}

TEST_F(NewDialog, AFolderThatCannotBeMadeIsReportedAsAnError) {
    WriteFile(tmp.file("file"), "x");
    d.Prepare(ndProject, d.RenameMode(), d.Name());
    d.SetName("P");
    const struct {
        QString folder;
        const char* message;
    } cases[] = {{"", "Путь к каталогу введен не верно!"}, {Folder() + "file", "Невозможно создать каталог!"}};
    for (const auto& c : cases) {
        prompts.shown.clear();
        prompts.answers = {PromptAnswer::Yes};
        d.SetDirectoryText(c.folder);
        EXPECT_FALSE(d.Ok(prompts));
        EXPECT_EQ(prompts.shown.back().text, QString::fromUtf8(c.message));
    }
    EXPECT_EQ(prompts.shown.back().caption, "Ошибка!");
}

}  // namespace
}  // namespace vqz::ide
