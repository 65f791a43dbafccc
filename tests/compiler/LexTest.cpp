/*
 * Runs the lexer over in-memory documents and checks each token as its kind number, text and
 * place, together with the error rows and whether the compile failed. A token read directly from
 * the text carries the line and column of its last character, so "int" at the start of a line is
 * at column 3 and a string literal is placed at its closing quote. Illegal characters give skip
 * tokens of kind 35 and one row each, and rows from the preprocessor come before rows from the
 * lexer.
 */
#include <gtest/gtest.h>

#include "SourceFixture.h"
#include "TestLanguage.h"
#include "compiler/Lex.h"

namespace vqz {
namespace {

using Rows = std::vector<std::string>;
using test::Cp;

struct Lexed {
    std::string tokens;  // "kind:text@line:column" separated by blanks; "@file" where not m.mv
    ErrorRowList rows;
    bool failed = false;
};

// Drains GetToken until it returns nothing, then checks that a further call also returns nothing.
// A token from a file other than main gets that file's name appended.
Lexed LexAll(const SourceFiles& files, const std::string& main = "m.mv") {
    Lexed result;
    ErrorReporter reporter(result.rows, test::TestTexts());
    CLex lex(main, files, reporter);
    while (const auto token = lex.GetToken()) {
        if (!result.tokens.empty()) result.tokens += ' ';
        result.tokens += std::to_string(static_cast<int>(token->kind)) + ':' + std::string(token->text) + '@' +
                         std::to_string(token->line) + ':' + std::to_string(token->column);
        if (token->File() != main) result.tokens += '@' + token->File();
    }
    EXPECT_FALSE(lex.GetToken()) << "no token after the end";
    result.failed = reporter.Failed();
    return result;
}

// Lexes a single document named m as the main file m.mv.
Lexed LexText(const std::string& text) { return LexAll(test::Documents({{"m", text}})); }

// No case here may add an error row. "true" and "false" become number tokens while "True" stays an
// identifier. Keywords other than the type names carry no text, and a line end does not split
// "else" from the "x" that follows it.
TEST(Lex, TokensKindsTextsAndPlaces) {
    test::UseTestLanguage();
    const struct {
        std::string text;
        std::string tokens;
    } cases[] = {
        {"int $x;\n\n  $x = 5; // five",
         "32:int@1:3 3:$x@1:6 23:@1:7 3:$x@3:4 21:@3:6 0:5@3:8 23:@3:9"},
        {"$a1_b=12;", "3:$a1_b@1:5 21:@1:6 0:12@1:8 23:@1:9"},
        {"a<=b", "22:a@1:1 20:@1:3 22:b@1:4"},
        {"true True false", "0:0@1:4 22:True@1:9 0:1@1:15"},
        {"\"\" \"a b\"", "2:@1:2 2:a b@1:8"},
        {"12ab $ _x9", "0:12@1:2 22:ab@1:4 3:$@1:6 22:_x9@1:10"},
        {"else\nx else\n{", "22:elsex@2:1 28:@2:6 6:@3:1"},  // line ends separate nothing
        {"if else label goto return int string bool void",
         "26:@1:2 28:@1:7 29:@1:13 30:@1:18 31:@1:25 32:int@1:29 32:string@1:36 32:bool@1:41 32:void@1:46"},
        {"(){}+-*/;,:", "4:@1:1 5:@1:2 6:@1:3 7:@1:4 8:@1:5 9:@1:6 10:@1:7 11:@1:8 23:@1:9 24:@1:10 25:@1:11"},
        {"&&||! ==!=<>>=<==", "12:@1:2 13:@1:4 14:@1:5 15:@1:8 16:@1:10 17:@1:11 18:@1:12 19:@1:14 20:@1:16 21:@1:17"},
        {"\t$x\r", "3:$x@1:3"},
        {"x 12", "22:x@1:1 0:12@1:4"},
        {"x \"abc", "22:x@1:1"},  // a literal cut by the end of the source is dropped
        {"#define MAX 10\nx=MAX;", "22:x@2:1 21:@2:2 0:10@2:0 23:@2:6"},
        {"", ""},
        // Each kind of token as the last characters of the source.
        {"a<", "22:a@1:1 17:@1:2"},
        {"x=$", "22:x@1:1 21:@1:2 3:$@1:3"},
        {"7", "0:7@1:1"},
        {"if", "26:@1:2"},
        {"\"ab\"", "2:ab@1:4"},
        {"  \t ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Lexed lexed = LexText(c.text);
        EXPECT_EQ(lexed.tokens, c.tokens);
        EXPECT_TRUE(lexed.rows.rows.empty());
    }
}

// A single '&' or '|' takes the next character along, reports that character at its column and
// yields one skip token. At the end of the text that character reads as a blank at the operator's
// own column. Every case marks the compile failed.
TEST(Lex, IllegalCharactersBecomeSkipTokensAndRows) {
    test::UseTestLanguage();
    const struct {
        std::string text;
        std::string tokens;
        Rows rows;
    } cases[] = {
        {"x & y", "22:x@1:1 35:@1:4 22:y@1:5", {"1:4;m.mv | [ERRORSTR] m.mv(1:4): Неверный символ ' '"}},
        {"a.b", "22:a@1:1 35:@1:2 22:b@1:3", {"1:2;m.mv | [ERRORSTR] m.mv(1:2): Неверный символ '.'"}},
        {"a |", "22:a@1:1 35:@1:3", {"1:3;m.mv | [ERRORSTR] m.mv(1:3): Неверный символ ' '"}},
        // "&" as the very last character: the end reads as a blank, reported at the "&".
        {"a&", "22:a@1:1 35:@1:2", {"1:2;m.mv | [ERRORSTR] m.mv(1:2): Неверный символ ' '"}},
        {"&", "35:@1:1", {"1:1;m.mv | [ERRORSTR] m.mv(1:1): Неверный символ ' '"}},
        {Cp("$s = \"Привет\";\nж"), Cp("3:$s@1:2 21:@1:4 2:Привет@1:13 23:@1:14 35:@2:1"),
         {"2:1;m.mv | [ERRORSTR] m.mv(2:1): Неверный символ 'ж'"}},
        {std::string("a\0b", 3), "22:a@1:1 35:@1:2 22:b@1:3",
         {"1:2;m.mv | [ERRORSTR] m.mv(1:2): Неверный символ '" + std::string(1, '\0') + "'"}},
        // Inside a string the NUL is reported and left out; the closing quote still ends it.
        {std::string("\"a\0b\" x", 7), "2:ab@1:5 22:x@1:7",
         {"1:3;m.mv | [ERRORSTR] m.mv(1:3): Неверный символ '" + std::string(1, '\0') + "'"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Lexed lexed = LexText(c.text);
        EXPECT_EQ(lexed.tokens, c.tokens);
        EXPECT_EQ(test::RowTexts(lexed.rows), c.rows);
        EXPECT_TRUE(lexed.failed);
    }
}

TEST(Lex, RowsNameTheMainFileWithoutFolderAndTheIncludedLine) {
    test::UseTestLanguage();
    const Lexed main = LexAll(test::Documents({{"calls", "int $x;\n$x = 5 % 2;"}}), "/p/calls.mv");
    ASSERT_EQ(main.rows.rows.size(), 1u);
    EXPECT_EQ(main.rows.rows[0].key, "2:8;/p/calls.mv");
    EXPECT_EQ(main.rows.rows[0].value, Cp("[ERRORSTR] calls.mv(2:8): Неверный символ '%'"));
    EXPECT_TRUE(main.failed);

    const Lexed included = LexAll(test::Documents({{"m", "#include \"lib\"\nx"}, {"lib", "\n  %"}}));
    EXPECT_EQ(test::RowTexts(included.rows), Rows{"2:3;m.mv | [ERRORSTR] m.mv(2:3): Неверный символ '%'"});
}

TEST(Lex, PreprocessorRowsComeBeforeLexerRows) {
    test::UseTestLanguage();
    const Lexed lexed = LexText("#pragma once\n%\n#define A\n#define A");
    EXPECT_EQ(test::RowTexts(lexed.rows),
              (Rows{"1:1;m.mv | [ERRORSTR] m.mv(1:1): Синтаксическая ошибка в объявлении",
                    "4:1;m.mv | [ERRORSTR] m.mv(4:1): Повторное объявление макроса",
                    "2:1;m.mv | [ERRORSTR] m.mv(2:1): Неверный символ '%'"}));
}

}  // namespace
}  // namespace vqz
