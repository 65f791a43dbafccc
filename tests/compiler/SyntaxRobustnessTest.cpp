#include <gtest/gtest.h>

#include <random>

#include "CompileFixture.h"
#include "compiler/PreProcessor.h"
#include "compiler/Syntax.h"

namespace vqz {
namespace {

using namespace vqz::test;
using Rows = std::vector<std::string>;

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Each limit the compiler sets: just within it the source compiles; past it there is one row
// that names the limit, where the reading stands. An empty macro name is no limit and no fault.
TEST(SyntaxRobustness, EachLimitPassedIsOneRowThatNamesIt) {
    const int blocks = CSyntax::kMaxBlockNesting;
    const int levels = CSyntax::kMaxExpressionNesting;
    const std::size_t characters = CPreProcessor::kMaxOutputSize;
    const std::string tooManyBlocks =
        "Слишком глубокая вложенность блоков (наибольшая глубина: " + std::to_string(blocks) + ")";
    const std::string tooManyLevels =
        "Слишком глубокая вложенность выражения (наибольшая глубина: " + std::to_string(levels) + ")";
    const std::string tooLong =
        "Текст программы после препроцессора длиннее " + std::to_string(characters) + " символов";

    // The function body is the first block and each if's block one more; the row stands at the
    // "{" (column 8) of the first block too many.
    const auto ifs = [](int count, const std::string& inner) {
        return "int $x;\nvoid main(void) {\n" + Repeat("if (1) {\n", count) + inner + Repeat("}\n", count) + "}";
    };
    // The statement's expression is the first level and each "(" one more; the row stands at
    // the first token of the level too many (line 2 holds 23 characters before the first "(").
    const std::string assign = "int $x;\nvoid main(void) { $x = ";
    const auto parentheses = [&](int count) { return Repeat("(", count) + "1" + Repeat(")", count); };
    // Each call's argument is one level more; the row stands at the innermost argument.
    const auto calls = [](int pairs) {
        return "string $s;\nvoid main(void) { $s = " + Repeat("IntToStr(StrToInt(", pairs) + "\"1\"" +
               Repeat("))", pairs) + "; }";
    };
    // A line of blanks: every character is a record; the first record too many stands in the
    // column after the limit and the row at the character read after it.
    const std::string blanks = "void main(void) {" + std::string(17 << 20, ' ') + "}";
    // Each use of the macro adds its value and a blank after the 17 characters of line 2; the
    // row stands at the character read after the first use that passes the limit.
    const std::size_t value = 60000;
    const std::size_t passing = (characters - 17) / (value + 1) + 1;
    const std::string macro = "#define M " + std::string(value, 'x') + "\nvoid main(void) {\n" + Repeat("M ", 400) + "\n}";

    const struct {
        const char* what;
        std::string source;
        Rows rows;
    } cases[] = {
        {"blocks within", ifs(blocks - 1, ""), {}},
        {"blocks beyond", ifs(blocks, ""), {Row(blocks + 2, 8, tooManyBlocks)}},
        {"the deepest expression in the deepest block: each counted on its own",
         ifs(blocks - 1, "$x = " + parentheses(levels - 1) + ";\n"), {}},
        {"parentheses within", assign + parentheses(levels - 1) + "; }", {}},
        {"parentheses beyond", assign + parentheses(levels) + "; }", {Row(2, 24 + levels, tooManyLevels)}},
        {"parentheses without end", assign + Repeat("(", 100000) + "1; }", {Row(2, 24 + levels, tooManyLevels)}},
        {"calls within", calls((levels - 1) / 2), {}},
        {"calls beyond", calls(levels / 2), {Row(2, 23 + 18 * (levels / 2) + 3, tooManyLevels)}},
        {"a line of 17 MiB of blanks", blanks, {Row(1, static_cast<int>(characters) + 2, tooLong)}},
        {"a 60,000-character macro used 400 times", macro, {Row(3, static_cast<int>(2 * passing + 1), tooLong)}},
        {"an empty macro name", "#define  X\nvoid main(void) { }", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Compiled compiled = CompileSource(c.source);
        EXPECT_EQ(compiled.rows, c.rows);
        EXPECT_EQ(compiled.failed, !c.rows.empty());
    }
}

// Sources made of random tokens, directives and faults: each compile ends in rows or success.
TEST(SyntaxRobustness, TokenSoupEndsInRowsOrSuccess) {
    static const char* const vocabulary[] = {
        "int", "void", "string", "bool", "main", "f", "StrCat", "PlayMessage", "CallHangoff", "$x", "$y", "(",
        ")", "{", "}", ";", ",", ":", "=", "==", "!=", "<=", "+", "-", "*", "/", "&&", "||", "<", ">", "!",
        "if", "else", "label", "goto", "return", "1", "99999999999", "true", "\"s\"", "\"", "&", "%", "\n",
        "//", "\n#define X 1\n", "\n#include \"m\"\n", "\n#ifdef X\n", "\n#endif \n", "X", "\t", "\0"};
    std::mt19937 random(20261213);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(vocabulary) - 1);
    std::uniform_int_distribution<int> length(1, 80);
    for (int run = 0; run < 400; ++run) {
        std::string source = "void main(void) {";
        for (int n = length(random); n > 0; --n) {
            const char* token = vocabulary[pick(random)];
            source += *token ? std::string(token) : std::string(1, '\0');
            source += ' ';
        }
        const Compiled compiled = CompileSource(source);
        if (compiled.failed)
            EXPECT_FALSE(compiled.rows.empty()) << source;
        else
            EXPECT_GE(compiled.entry, 0) << source;
    }
}

TEST(SyntaxRobustness, CodeAreaOverflowIsOneRow) {
    // Each statement appends 13 bytes; 6,000 of them overflow the 65,536-byte area.
    const Compiled compiled = CompileSource("int $x;\nvoid main(void) {\n" + Repeat("$x = 1;\n", 6000) + "}");
    ASSERT_EQ(compiled.rows.size(), 1u);
    EXPECT_NE(compiled.rows[0].find("65536"), std::string::npos) << compiled.rows[0];
    EXPECT_TRUE(compiled.failed);
}

}  // namespace
}  // namespace vqz
