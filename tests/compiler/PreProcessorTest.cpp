#include <gtest/gtest.h>

#include "../platform/TempDir.h"
#include "SourceFixture.h"
#include "TestLanguage.h"
#include "compiler/PreProcessor.h"

namespace vqz {
namespace {

using Rows = std::vector<std::string>;

// The records as "[c]line:column" separated by blanks; the file only where it is not "m.mv".
std::string Render(const CPreProcessor& pp) {
    std::string out;
    for (const CPrepare& r : pp.Output()) {
        if (!out.empty()) out += ' ';
        out += '[' + std::string(1, r.character) + ']' + std::to_string(r.line) + ':' + std::to_string(r.column);
        if (r.File() != "m.mv") out += '@' + r.File();
    }
    return out;
}

// The emitted characters only.
std::string Chars(const CPreProcessor& pp) {
    std::string out;
    for (const CPrepare& r : pp.Output()) out += r.character;
    return out;
}

struct Preprocessed {
    explicit Preprocessed(const SourceFiles& files, const std::string& main = "m.mv") : pp(main, files, reporter) {
        pp.Process();
    }
    ErrorRowList rows;
    ErrorReporter reporter{rows, test::TestTexts()};
    CPreProcessor pp;
};

TEST(PreProcessor, RecordsCarryLineAndColumn) {
    test::UseTestLanguage();
    const struct {
        const char* text;
        const char* records;
    } cases[] = {
        {"int $x;\n\n  $x = 5; // five",
         "[i]0:1 [n]0:2 [t]0:3 [ ]0:4 [$]0:5 [x]0:6 [;]0:7 [ ]2:1 [ ]2:2 [$]2:3 [x]2:4 [ ]2:5 "
         "[=]2:6 [ ]2:7 [5]2:8 [;]2:9 [ ]2:10"},
        {"a/b", "[a]0:1 [/]0:2 [b]0:3"},
        {"a//b\nc", "[a]0:1 [c]1:1"},
        {"a/\n/b\nc", "[a]0:1 [c]2:1"},                  // a comment may start across a line end
        {"x/#y", "[x]0:1 [/]0:2 [#]0:3 [y]0:4"},          // "#" right after "/" is plain text
        {"int\n$x;", "[i]0:1 [n]0:2 [t]0:3 [$]1:1 [x]1:2 [;]1:3"},
        // A macro's characters carry the line where the reading stood after its definition...
        {"#define MAX 10\nx = MAX; MAXIMUM;",
         "[x]1:1 [ ]1:2 [=]1:3 [ ]1:4 [1]1:0 [0]1:0 [;]1:8 [ ]1:9 [M]1:10 [A]1:11 [X]1:12 [I]1:13 "
         "[M]1:14 [U]1:15 [M]1:16 [;]1:17"},
        // ...which is the directive's own line when a comment ends the argument, whose
        // trailing blank then belongs to the value.
        {"#define MAX 10 // max\nx=MAX;", "[x]1:1 [=]1:2 [1]0:0 [0]0:0 [ ]0:0 [;]1:6"},
        {"#define DEBUG\nDEBUG;", "[D]1:0 [E]1:0 [B]1:0 [U]1:0 [G]1:0 [;]1:6"},
        {"#define T 1\nT\tT;", "[T]1:1 [\t]1:2 [T]1:3 [;]1:4"},  // a tab is no delimiter
        {"#define N 5", ""},
        {"#define X 1\n\"a X b\" \"X\"",
         "[\"]1:1 [a]1:2 [ ]1:3 [1]1:0 [ ]1:5 [b]1:6 [\"]1:7 [ ]1:8 [\"]1:9 [X]1:10 [\"]1:11"},
        {"s = \"a//b\";\nx", "[s]0:1 [ ]0:2 [=]0:3 [ ]0:4 [\"]0:5 [a]0:6 [x]1:1"},
        {"a\n#ifdef X\nb\n#define Y 2\n#endif \nY;", "[a]0:1 [2]4:0 [;]5:2"},
        {"#define X\n#ifdef X // c\na\n#endif \nb", "[b]4:1"},  // the argument is "X "
        {"#define X\n#ifdef X\na\n#endif", "[a]2:1"},     // "#endif" as the last characters
        {"#define X\n#undef X\nX;", "[X]2:1 [;]2:2"},
        {"#ifndef X\na\n#endif \n#define X\n#ifndef X\nb\n#endif \nc", "[a]1:1 [c]7:1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Preprocessed run(test::Documents({{"m", c.text}}));
        EXPECT_EQ(Render(run.pp), c.records);
        EXPECT_TRUE(run.rows.rows.empty());
    }
}

TEST(PreProcessor, NulBytesAndLongLinesAreReadOn) {
    test::UseTestLanguage();
    const std::string longLine(70000, 'a');
    Preprocessed run(test::Documents({{"m", std::string("a\0b\n", 4) + longLine + "\nz"}}));
    EXPECT_EQ(Chars(run.pp), std::string("a\0b", 3) + longLine + "z");
    EXPECT_EQ(run.pp.Output().back().line, 2);
}

TEST(PreProcessor, IncludeTakesOpenDocumentsOnly) {
    test::UseTestLanguage();
    test::TempDir dir;
    test::WriteFile(dir.file("disk.mv"), "d");
    const SourceFiles files = test::Documents(
        {{"m", "a\n#include \"lib.mv\"\nb\n#include \"disk.mv\"\n#include \"lib\"\nc"},
         {"lib", "x\ny"}},
        dir.path());
    Preprocessed run(files);
    // "lib" is another name than "lib.mv", so the document comes in twice.
    EXPECT_EQ(Render(run.pp), "[a]0:1 [x]0:1 [y]1:1 [b]2:1 [x]0:1 [y]1:1 [c]5:1");
    EXPECT_EQ(run.pp.IncludedNames(), (std::vector<std::string>{"m.mv", "lib.mv", "disk.mv", "lib"}));
    EXPECT_TRUE(run.rows.rows.empty());
}

TEST(PreProcessor, IncludeEndsAtTheQuoteOrKeepsTheBlankBeforeAComment) {
    test::UseTestLanguage();
    const SourceFiles files = test::Documents(
        {{"m", "#include \"lib\"// c\na\n#include \"lib\" // c\nb\n#include \"lib.mv\" // c\nd"},
         {"lib", "x"}});
    Preprocessed run(files);
    // With the blank the name keeps its quote and matches no document, extension or not.
    EXPECT_EQ(Render(run.pp), "[x]0:1 [a]1:1 [b]3:1 [d]5:1");
    EXPECT_EQ(run.pp.IncludedNames().back(), "lib.mv\"");
}

TEST(PreProcessor, IncludeOnTheLastLineAndEndifAtTheEndOfAnInclude) {
    test::UseTestLanguage();
    Preprocessed run(test::Documents({{"m", "a\n#include \"lib\""}, {"lib", "#define Z\n#ifdef Q\nx\n#endif"}}));
    EXPECT_EQ(Chars(run.pp), "a");
    Preprocessed after(test::Documents({{"m", "#include \"lib\"\nb"}, {"lib", "#ifdef Q\nx\n#endif"}}));
    EXPECT_EQ(Chars(after.pp), "");  // the output stays off: "#endif" without blank is dropped
}

TEST(PreProcessor, FaultsBecomeRowsAndTheReadingGoesOn) {
    test::UseTestLanguage();
    const struct {
        std::string text;
        std::string chars;
        Rows rows;
    } cases[] = {
        {"#define A 1\n#define A 2\n\nA;", "1;",
         {"4:1;m.mv | [ERRORSTR] m.mv(4:1): Повторное объявление макроса"}},
        {"#include \"lib\"\n#include \"lib\"\nz", "xz",
         {"3:1;m.mv | [ERRORSTR] m.mv(3:1): Перекрёстная ссылка"}},
        {"a\n#pragma once\nb", "ab",
         {"2:1;m.mv | [ERRORSTR] m.mv(2:1): Синтаксическая ошибка в объявлении"}},
        // A blank right after "define" defines the empty name with the value "X": no fault, and
        // nothing is ever replaced by it; a second such definition is a redefinition.
        {"#define  X\n(a) X", "(a) X", {}},
        {"#define  X\n#define  Y\n\n(a)", "(a)",
         {"4:1;m.mv | [ERRORSTR] m.mv(4:1): Повторное объявление макроса"}},
        // An include argument too short to hold a name, and directives without argument.
        {"#include \"\n#include \nb", "b",
         {"2:1;m.mv | [ERRORSTR] m.mv(2:1): Синтаксическая ошибка в объявлении",
          "3:1;m.mv | [ERRORSTR] m.mv(3:1): Синтаксическая ошибка в объявлении"}},
        {"#ifdef// c\nb", "b", {"1:1;m.mv | [ERRORSTR] m.mv(1:1): Синтаксическая ошибка в объявлении"}},
        {"a\n#define", "a", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Preprocessed run(test::Documents({{"m", c.text}, {"lib", "x"}}));
        EXPECT_EQ(Chars(run.pp), c.chars);
        EXPECT_EQ(test::RowTexts(run.rows), c.rows);
        EXPECT_EQ(run.reporter.Failed(), !c.rows.empty());
    }
}

// A macro used over and over can make far more text than the preprocessor keeps: once the
// output passes the bound, one row and nothing more.
TEST(PreProcessor, OutputPastTheBoundIsOneRowThatNamesItAndNoText) {
    test::UseTestLanguage();
    const std::size_t value = 10000;  // each use below adds the value and a blank
    const std::string define = "#define M " + std::string(value, 'x') + "\n";
    std::string uses;
    for (int i = 0; i < 2000; ++i) uses += "M ";

    Preprocessed within(test::Documents({{"m", define + uses.substr(0, 2 * 100)}}));
    EXPECT_TRUE(within.rows.rows.empty());
    EXPECT_FALSE(within.pp.Overflowed());
    EXPECT_EQ(within.pp.Output().size(), 100 * (value + 1));

    Preprocessed beyond(test::Documents({{"m", define + uses}}));
    // The first character beyond the bound is one of the macro's value: the row stands where
    // that text stands (the line after the definition, column 0) and names the preprocessor's
    // limit, not the code area's.
    EXPECT_EQ(test::RowTexts(beyond.rows),
              Rows{"2:0;m.mv | [ERRORSTR] m.mv(2:0): Текст программы после препроцессора длиннее 16777216 символов"});
    EXPECT_TRUE(beyond.reporter.Failed());
    EXPECT_TRUE(beyond.pp.Overflowed());
    EXPECT_TRUE(beyond.pp.Output().empty());
}

TEST(PreProcessor, MainFileFromDiskInTheNamedFolderOrOneRow) {
    test::UseTestLanguage();
    test::TempDir dir;
    test::WriteFile(dir.file("m.mv"), "a;\r\nb");
    Preprocessed fromDisk(SourceFiles(dir.path()));
    EXPECT_EQ(Render(fromDisk.pp), "[a]0:1 [;]0:2 [b]1:1");

    // An open document wins over the disk, also when it has no editor lines.
    SourceFiles open(dir.path());
    open.AddDocument({"/other/folder/m", std::nullopt});
    Preprocessed fromDocument(open);
    EXPECT_EQ(Render(fromDocument.pp), "");
    EXPECT_TRUE(fromDocument.rows.rows.empty());

    Preprocessed missing(SourceFiles(dir.path()), "gone/x.mv");
    EXPECT_EQ(test::RowTexts(missing.rows),
              Rows{"1:1;gone/x.mv | [ERRORSTR] x.mv(1:1): Невозможно открыть подключаемый файл"});
    EXPECT_TRUE(missing.reporter.Failed());
    EXPECT_TRUE(missing.pp.Output().empty());
}

}  // namespace
}  // namespace vqz
