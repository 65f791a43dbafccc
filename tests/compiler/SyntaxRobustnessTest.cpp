#include <gtest/gtest.h>

#include <random>

#include "CompileFixture.h"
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

TEST(SyntaxRobustness, NestingBeyondTheLimitIsOneSyntaxRow) {
    const std::string head = "int $x;\nvoid main(void) { $x = ";  // 23 characters on line 2
    const int limit = CSyntax::kMaxNesting;

    // The function body is one level, the statement's expression another; each "(" opens one.
    const Compiled within = CompileSource(head + Repeat("(", limit - 2) + "1" + Repeat(")", limit - 2) + "; }");
    EXPECT_TRUE(within.rows.empty());

    const Compiled beyond = CompileSource(head + Repeat("(", limit) + "1" + Repeat(")", limit) + "; }");
    EXPECT_EQ(beyond.rows, Rows{Row(2, 24 + limit - 1, kSyntax)});
    EXPECT_TRUE(beyond.failed);

    const Compiled deep = CompileSource(head + Repeat("(", 100000) + "1; }");
    EXPECT_EQ(deep.rows, Rows{Row(2, 24 + limit - 1, kSyntax)});

    // Each if opens a block; the condition of the innermost one is the first level too many.
    const std::string ifs = Repeat("if (1) {\n", limit) + Repeat("}\n", limit);
    const Compiled nested = CompileSource("void main(void) {\n" + ifs + "}");
    EXPECT_EQ(nested.rows, Rows{Row(limit + 1, 5, kSyntax)});
    const Compiled fits = CompileSource("void main(void) {\n" + Repeat("if (1) {\n", limit - 1) +
                                        Repeat("}\n", limit - 1) + "}");
    EXPECT_TRUE(fits.rows.empty());
}

// A 10 KB macro used 8,000 times: the preprocessor stops at its bound with the overflow row, and
// the compile adds no row of its own and no code.
TEST(SyntaxRobustness, MacroAmplificationEndsInOneOverflowRow) {
    std::string source = "#define M " + std::string(10000, 'x') + "\nvoid main(void) {\n";
    source += Repeat("M ", 8000) + "\n}";
    const Compiled compiled = CompileSource(source);
    ASSERT_EQ(compiled.rows.size(), 1u);
    EXPECT_NE(compiled.rows[0].find("Код программы длиннее 65536 байт"), std::string::npos) << compiled.rows[0];
    EXPECT_TRUE(compiled.failed);
    EXPECT_EQ(compiled.length, 0);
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
