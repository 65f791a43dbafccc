#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "CompileFixture.h"
#include "TestLanguage.h"
#include "compiler/ParserStack.h"
#include "compiler/PreProcessor.h"
#include "compiler/SourceProvider.h"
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
// that names the limit as a figure the user can write, where the reading stands, and the
// compilation ends there: the valid text after it gives no rows, nor do the end checks.
TEST(SyntaxRobustness, EachLimitPassedIsOneRowThatNamesItAndEndsTheCompilation) {
    const int blocks = CSyntax::kMaxBlockNesting;
    const int levels = CSyntax::kMaxExpressionNesting;
    const std::size_t characters = CPreProcessor::kMaxOutputSize;
    const std::string tooManyBlocks =
        "Слишком глубокая вложенность блоков (наибольшая глубина: " + std::to_string(blocks) + ")";
    const std::string tooManyLevels =
        "Слишком глубокая вложенность выражения (наибольшая глубина: " + std::to_string(levels) + ")";
    const std::string tooLong =
        "Текст программы после препроцессора длиннее " + std::to_string(characters) + " символов";

    // Blocks inside the function's body: each if's block is one. The deepest the code area can
    // hold (20 bytes each) compiles; one more is refused at the "{" (column 8) of that block.
    const auto ifs = [](int count, const std::string& inner) {
        return "int $x;\nvoid main(void) {\n" + Repeat("if (1) {\n", count) + inner + Repeat("}\n", count) + "}";
    };
    // The statement's expression is the first level; each "(" one more. The row stands at the
    // first token inside the "(" too many (line 2 holds 23 characters before the first "(").
    const std::string assign = "int $x;\nvoid main(void) { $x = ";
    const auto parentheses = [&](int count) { return Repeat("(", count) + "1" + Repeat(")", count); };
    // Each call's argument list is one level more; the row stands at the innermost argument.
    const auto calls = [](int pairs) {
        return "string $s;\nvoid main(void) { $s = " + Repeat("IntToStr(StrToInt(", pairs) + "\"1\"" +
               Repeat("))", pairs) + "; }";
    };
    // A line of blanks: every character is a record; the row stands at the first one beyond
    // the limit.
    const std::string blanks = "void main(void) {" + std::string(17 << 20, ' ') + "}";
    // The first character beyond the limit comes from the macro's value: the row stands where
    // that text stands, the line after the definition and column 0.
    const std::string macro =
        "#define M " + std::string(60000, 'x') + "\nvoid main(void) {\n" + Repeat("M ", 400) + "\n}";
    // 5,040 assignments of 13 bytes after the 7 of the prologue leave 9 bytes of the code area.
    // The statement after them overflows it; the row stands at the token being compiled.
    const auto overflowing = [](const std::string& tail) {
        return "int $x;\nvoid main(void) {\n" + Repeat("$x = 1;\n", 5040) + tail + "\n}";
    };
    const std::string longLiteral = "\"" + std::string(256, 'a') + "\"";

    const struct {
        const char* what;
        std::string source;
        Rows rows;
    } cases[] = {
        {"blocks within", ifs(blocks, ""), {}},
        {"blocks beyond", ifs(blocks + 1, ""), {Row(blocks + 3, 8, tooManyBlocks)}},
        {"the deepest expression in the deepest block: each counted on its own",
         ifs(blocks - 1, "$x = " + parentheses(levels) + ";\n"), {}},
        {"parentheses within", assign + parentheses(levels) + "; }", {}},
        {"parentheses beyond", assign + parentheses(levels + 1) + "; }", {Row(2, 25 + levels, tooManyLevels)}},
        {"parentheses without end", assign + Repeat("(", 100000) + "1; }", {Row(2, 25 + levels, tooManyLevels)}},
        {"calls within", calls(levels / 2), {}},
        {"calls beyond", calls(levels / 2 + 1), {Row(2, 23 + 18 * (levels / 2 + 1) + 3, tooManyLevels)}},
        {"a line of 17 MiB of blanks", blanks, {Row(1, static_cast<int>(characters) + 1, tooLong)}},
        {"a 60,000-character macro used 400 times", macro, {Row(2, 0, tooLong)}},
        {"an empty macro name", "#define  X\nvoid main(void) { }", {}},
        {"the code area full to its last byte",
         "int $x;\nvoid main(void) {\n" + Repeat("$x = 1;\n", 5039) + "goto L; goto L; goto L; label L:\n}", {}},
        {"the code area overflowing in an assignment", overflowing("$x = 0;"), {Row(5043, 6, kCodeTooLong)}},
        {"the code area overflowing in a call's arguments", overflowing("PlayParams(1, 2, 3);"),
         {Row(5043, 15, kCodeTooLong)}},
        {"the code area overflowing at an if", overflowing("if (1) { }"), {Row(5043, 6, kCodeTooLong)}},
        {"the code area overflowing in a nested call", overflowing("StrPrint(StrCat(\"a\", \"b\"));"),
         {Row(5043, 24, kCodeTooLong)}},
        {"the code area overflowing before a goto's label", overflowing("goto L;\n$x = 1;\nlabel L:"),
         {Row(5044, 2, kCodeTooLong)}},
        {"the code area overflowing in a function before main",
         "int $x;\nvoid f(void) {\n" + Repeat("$x = 1;\n", 5041) + "}\nvoid main(void) { }",
         {Row(5043, 6, kCodeTooLong)}},
        {"a 255-byte literal as an argument", "void main(void) {\nStrPrint(\"" + std::string(255, 'a') + "\");\n}",
         {}},
        {"a 256-byte literal as an argument", "void main(void) {\nStrPrint(" + longLiteral + ");\n}",
         {Row(2, 267, kStringTooLong)}},
        {"a 256-byte literal in a nested call", "void main(void) {\nStrPrint(StrCat(" + longLiteral + ", \"b\"));\n}",
         {Row(2, 274, kStringTooLong)}},
        {"the largest number", "int $x;\nvoid main(void) {\n$x = 2147483647;\n}", {}},
        {"a number beyond 32 bits", "int $x;\nvoid main(void) {\n$x = 2147483648;\n$y = 1;\n}",
         {Row(3, 15, kNumberTooLarge)}},
        {"a number beyond 32 bits in an if", "int $x;\nvoid main(void) {\nif (2147483648) { }\n}",
         {Row(3, 14, kNumberTooLarge)}},
        {"a number beyond 32 bits deep in a condition",
         "int $x;\nvoid main(void) {\nif (($x + 99999999999) == 1) { }\n}", {Row(3, 21, kNumberTooLarge)}},
        {"a number beyond 32 bits as an argument", "void main(void) {\nStrPrint(IntToStr(4294967296));\n}",
         {Row(2, 28, kNumberTooLarge)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Compiled compiled = CompileSource(c.source);
        EXPECT_EQ(compiled.rows, c.rows);
        EXPECT_EQ(compiled.failed, !c.rows.empty());
    }
}

// Call flows as the model's generator writes them: each action declares $Result, calls its
// built-in and opens the block of its successor, so a chain nests a block per action. What
// the code area holds compiles at any depth; what it does not is the overflow row alone.
TEST(SyntaxRobustness, GeneratedFlowsCompileAsDeepAsTheCodeAreaHolds) {
    const auto flow = [](const std::string& action, int chain, const std::string& condition, int conditions) {
        const std::string open = "\tif ( $Result == 0 )\n\t{\n";
        std::string text = "void main( void )\n{\n";
        for (int i = 0; i < chain; ++i) text += "\tint $Result;\n" + action + "\n" + open;
        for (int i = 0; i < conditions; ++i) text += condition;
        return text + Repeat("\t}\n", chain + conditions) + "}\n";
    };
    // 47 bytes each: 1,394 fill the code area but for 10 bytes.
    const std::string record = "\t$Result = RecordMessage( 5 );\n";
    // 78 bytes each.
    const std::string play = "\tPlayParams( 1, 2, 3 );\n\t$Result = PlayMessage( \"hello\", 1 );\n";
    // 27 bytes each.
    const std::string condition = "\tif ( $Result == 2 )\n\t{\n";

    const struct {
        const char* what;
        std::string source;
        bool overflows;
    } cases[] = {
        {"1,394 record actions", flow(record, 1394, "", 0), false},
        {"1,395 record actions", flow(record, 1395, "", 0), true},
        {"a record action and 2,400 conditions", flow(record, 1, condition, 2400), false},
        {"1,023 play actions", flow(play, 1023, "", 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Compiled compiled = CompileSource(c.source);
        if (c.overflows) {
            ASSERT_EQ(compiled.rows.size(), 1u);
            EXPECT_TRUE(compiled.rows[0].ends_with(kCodeTooLong)) << compiled.rows[0];
        } else {
            EXPECT_EQ(compiled.rows, Rows{});
        }
        EXPECT_EQ(compiled.failed, c.overflows);
    }
}

// The parser runs on a stack of its own, and what it built is taken apart without recursion:
// the deepest program compiles, and one block deeper is refused, from a thread whose stack is
// far too small for either.
TEST(SyntaxRobustness, TheDeepestProgramCompilesFromASmallStack) {
    const int blocks = CSyntax::kMaxBlockNesting;
    const std::string condition = Repeat("(", CSyntax::kMaxExpressionNesting) + "1" +
                                  Repeat(")", CSyntax::kMaxExpressionNesting);
    const auto deepest = [&](int count) {
        return "void main(void) {\n" + Repeat("if (1) {\n", count - 1) + "if (" + condition + ") {\n" +
               Repeat("}\n", count) + "}";
    };
    const std::string tooDeep =
        "Слишком глубокая вложенность блоков (наибольшая глубина: " + std::to_string(blocks) + ")";
    Compiled within, beyond;
    RunOnThread(256 << 10, [&] {
        within = CompileSource(deepest(blocks));
        beyond = CompileSource(deepest(blocks + 1));
    });
    EXPECT_EQ(within.rows, Rows{});
    EXPECT_EQ(within.length, 7 + 20 * blocks + 1);
    // At the "{" after the condition of the innermost if.
    EXPECT_EQ(beyond.rows, Rows{Row(blocks + 2, 2 * CSyntax::kMaxExpressionNesting + 8, tooDeep)});
}

// The sink belongs to the thread that compiles (a window's list): every row reaches it there,
// in the order of the faults, the parser's rows too, also when the parser runs on a thread of
// its own (here: the compiling thread's stack is too small for it).
TEST(SyntaxRobustness, RowsReachTheSinkOnTheCompilingThread) {
    struct ThreadSink : IErrorSink {
        void AppendRow(const ErrorRow& row) override {
            rows.push_back(row.key);
            threads.push_back(std::this_thread::get_id());
        }
        std::vector<std::string> rows;
        std::vector<std::thread::id> threads;
    } sink;
    std::thread::id compiling;
    bool failed = false;
    // A preprocessor row, then the parser's and the lexer's.
    const SourceFiles sources({}, {{"m", SplitSourceLines("#unknown x\nvoid main(void) {\n$y = 1 %;\n$z = 2;\n}")}});
    RunOnThread(256 << 10, [&] {
        compiling = std::this_thread::get_id();
        CSyntax syntax("m.mv", sources, sink, test::TestTexts());
        syntax.Compile();
        failed = syntax.Failed();
    });
    EXPECT_EQ(sink.rows, (Rows{"1:1;m.mv", "3:2;m.mv", "3:8;m.mv", "4:2;m.mv"}));
    EXPECT_EQ(sink.threads, std::vector<std::thread::id>(4, compiling));
    EXPECT_NE(compiling, std::this_thread::get_id());
    EXPECT_TRUE(failed);
}

// Thousands of labels and macros keep the rules of a few: a goto before its label and one after
// it both jump to it, a label or macro defined again is refused and the first stays, an
// undefined macro can be defined anew, a goto to no label is found after the program.
TEST(SyntaxRobustness, ManyLabelsAndMacrosKeepTheirRules) {
    const int count = 3000;
    std::string labels = "void main(void) {\n";
    std::string jumps = "P0 ENTER";
    for (int i = 0; i < count; ++i) {
        const std::string name = "L" + std::to_string(i);
        labels += "goto " + name + ";\nlabel " + name + ":\ngoto " + name + ";\n";
        const std::string target = " P" + std::to_string(7 + 14 * i + 7) + " JMP";
        jumps += target + target;
    }
    std::string macros;
    std::string uses = "int $x;\nvoid main(void) {\n";
    std::string values = "P0 ENTER";
    for (int i = 0; i < count; ++i) {
        macros += "#define D" + std::to_string(i) + " " + std::to_string(i) + "\n";
        uses += "$x = D" + std::to_string(i) + ";\n";
        values += " C0 P" + std::to_string(i == 9 ? 99 : i) + " ASSIGN";
    }
    macros += "#define D7 7000\n#undef D9\n#define D9 99\n";

    const struct {
        const char* what;
        std::string source;
        Rows rows;
        std::string code;
    } cases[] = {
        {"labels", labels + "}", {}, jumps + " RET"},
        {"a label defined again", labels + "label L5:\n}", {Row(2 + 3 * count, 8, kRepeatLabel)}, jumps + " RET"},
        {"a goto to no label", labels + "goto L" + std::to_string(count) + ";\n}", {Row(1, 1, kNoLabel)},
         jumps + " P0 JMP RET"},
        {"macros", macros + uses + "}", {Row(count + 2, 1, kRedefineMacro)}, values + " RET"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Compiled compiled = CompileSource(c.source);
        EXPECT_EQ(compiled.rows, c.rows);
        EXPECT_EQ(compiled.code, c.code);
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
