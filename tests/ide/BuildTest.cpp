// The compile command's build of the main document and the error list's navigation.
#include <gtest/gtest.h>

#include <QTextCursor>

#include "ide/core/ProjectBuild.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "tests/ide/FakeWindow.h"

namespace vqz::ide {
namespace {

using test::ReadFile;
using test::WriteFile;

class Build : public test::CommandFixture {
protected:
    Build() {
        main = &NewProject();
        main->Script()->SetText("int $x;\nvoid main(void)\n{\n  $x = ;\n}\n");
        main->Script()->Select();
    }
    std::string ObjectPath() const { return tmp.file("Project 1.obj"); }
    CPage* main = nullptr;
};

TEST_F(Build, ErrorsFillTheListAndWriteNoObjectFileAFixedScriptWritesIt) {
    WriteFile(ObjectPath(), "older");
    BuildProject(*main, window);
    // A build resets the error list once before filling it.
    EXPECT_EQ(window.resets, 1);
    ASSERT_FALSE(window.errors.rows.empty());
    // Error keys read "line:column;file", as ParseErrorKey takes them, so "4:" names the failing
    // fourth line.
    EXPECT_EQ(window.errors.rows[0].key.substr(0, 2), "4:");
    EXPECT_TRUE(window.errors.rows[0].key.ends_with(";Project 1.mv")) << window.errors.rows[0].key;
    // A failed build leaves any existing object file untouched rather than removing it.
    EXPECT_EQ(ReadFile(ObjectPath()), "older");  // an older object file stays as it was

    main->Script()->SetText("int $x;\nvoid main(void)\n{\n  $x = 1;\n}\n");
    BuildProject(*main, window);
    EXPECT_TRUE(window.errors.rows.empty());
    // The object file is 65548 bytes plus one for the single variable $x.
    EXPECT_EQ(ReadFile(ObjectPath()).size(), 65548u + 1u);  // one variable cell
    EXPECT_FALSE(FileExists(tmp.file("Project 1.mv")));  // a build saves nothing
}

TEST_F(Build, ObjectFileSizeFollowsTheDataCells) {
    const std::pair<const char*, size_t> cases[] = {
        {"void main(void) {}", 65548},
        {"int $a;\nstring $s;\nvoid main(void) { $s = \"Hello\"; }", 65548 + 1 + 1 + 1 + 5},
    };
    for (const auto& [text, size] : cases) {
        main->Script()->SetText(QString::fromUtf8(text));
        BuildProject(*main, window);
        // The streamed message is built only when the assertion fails, that is when rows has an
        // entry, so rows[0] is read only then.
        ASSERT_TRUE(window.errors.rows.empty()) << text << ": " << window.errors.rows[0].value;
        EXPECT_EQ(ReadFile(ObjectPath()).size(), size) << text;
    }
}

TEST_F(Build, AnotherActiveDocumentBuildsTheMainOneAndIncludesComeFromTheEditors) {
    CPage& lib = window.NewDocument(Folder() + "lib", dkScript);
    lib.Script()->SetText("int $fromLib;\n");  // never saved
    main->Script()->SetText("#include \"lib\"\nvoid main(void) { $fromLib = 2; }\n");
    // The newly opened lib is tab 1; building from it must switch to the main document at tab 0
    // and use lib's unsaved editor text.
    ASSERT_EQ(window.active, 1);
    BuildProject(lib, window);
    EXPECT_EQ(window.active, 0);
    EXPECT_TRUE(window.errors.rows.empty()) << window.errors.rows[0].value;
    EXPECT_TRUE(FileExists(ObjectPath()));
}

TEST_F(Build, ABlankScriptEndsTheBuildAndLeavesTheListAlone) {
    // The first build fails and fills the list; the blank second one must neither reset it nor
    // write an object file.
    BuildProject(*main, window);
    const auto rows = window.errors.rows;
    main->Script()->SetText(" \n\t\n");
    BuildProject(*main, window);
    EXPECT_EQ(window.resets, 1);
    EXPECT_EQ(window.errors.rows, rows);
    EXPECT_FALSE(FileExists(ObjectPath()));
}

TEST_F(Build, WithTheModelTabCurrentTheScriptIsRegeneratedFirst) {
    const QStringList text = main->Script()->Lines();
    pages.Clear();
    // The pages are replaced by a fake model tab whose generated script compiles, while the script
    // tab keeps the failing text.
    auto& model = test::FakeModelTab::Make(pages, window, Folder() + "Project 1", dkMain);
    main = model.Owner();
    main->Script()->SetText(text.join(QLatin1Char('\n')));
    model.generated = "void main(void) {}\n";
    main->Script()->Select();
    BuildProject(*main, window);  // the script tab is current: the old text is compiled
    EXPECT_TRUE(model.calls.isEmpty());
    EXPECT_FALSE(window.errors.rows.empty());

    // With the model tab current, the build first calls GenerateScript and compiles the generated
    // text.
    model.Select();
    BuildProject(*main, window);
    EXPECT_EQ(model.calls, QStringList{"GenerateScript"});
    EXPECT_TRUE(window.errors.rows.empty());
    EXPECT_TRUE(FileExists(ObjectPath()));
}

TEST_F(Build, ACharacterTheCodePageCannotHoldIsToldInTheTablesWordsWithItsPlace) {
    // A generated script may hold what no editor would take.
    CPage& lib = window.NewDocument(Folder() + "lib", dkScript);
    lib.Script()->SetText(QStringLiteral("int $a;\n// \u2713\n"));
    main->Script()->SetText("#include \"lib\"\nvoid main(void) {}\n");
    try {
        BuildProject(*main, window);
        ADD_FAILURE() << "built";
    } catch (const std::exception& e) {
        // The message names the character, its code point, the document and its line, 2.
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Символ нельзя записать в кодировке Windows-1251: '\u2713' (U+2713), lib, строка 2"));
    }
    EXPECT_FALSE(FileExists(ObjectPath()));
}

TEST_F(Build, AnObjectFileThatCannotBeWrittenIsReported) {
    main->Script()->SetText("void main(void) {}\n");
    // A directory standing at the object file's path makes the write fail.
    MakeDirectories(ObjectPath() + "/x");  // a folder where the file should go
    EXPECT_THROW(BuildProject(*main, window), std::runtime_error);
}

TEST_F(Build, ADoubleClickedRowSelectsItsLineInTheLastMatchingDocument) {
    CPage& other = window.NewDocument(Folder() + "other", dkScript);
    other.Script()->SetText("a\nbb\nccc\n");
    window.active = 1;
    commands.GoToError("3:2;Project 1.mv");
    EXPECT_EQ(window.active, 0);
    EXPECT_EQ(main->Script()->TextCursor().selectedText(), "{");
    EXPECT_EQ(main->CurrentSubPage(), main->Script());
    EXPECT_EQ(window.focused, 0);

    // This tab has the same file name in a subfolder; as the later tab it wins the match.
    CPage& twin = window.NewDocument(Folder() + "sub/other", dkScript);  // same name, later tab
    twin.Script()->SetText("x\nsecond line\n");
    commands.GoToError("2:1;other.mv");
    EXPECT_EQ(window.active, 2);
    EXPECT_EQ(twin.Script()->TextCursor().selectedText(), "second line");

    // A row naming no open document, or a key that does not read, leads nowhere.
    window.focused = -1;
    for (const char* key : {"1:1;gone.mv", "x:1;other.mv", "", "0:0;other.mv"}) commands.GoToError(key);
    EXPECT_EQ(window.focused, -1);
    EXPECT_EQ(window.active, 2);
}

TEST(ErrorKey, ReadsLineAndFile) {
    EXPECT_EQ(ParseErrorKey("12:5;dir/a.mv").line, 12);
    EXPECT_EQ(ParseErrorKey("12:5;dir/a.mv").file, "dir/a.mv");
    // The file is everything after the first semicolon, colons and semicolons included.
    EXPECT_EQ(ParseErrorKey("12:5;a:b;c").file, "a:b;c");
    // The text before the first colon, "12;5", is not a number, so the line reads 0.
    EXPECT_EQ(ParseErrorKey("12;5:a").line, 0);
}

}  // namespace
}  // namespace vqz::ide
