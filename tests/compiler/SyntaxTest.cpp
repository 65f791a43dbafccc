/*
 * Compiles fixed sources and compares their fault rows, rendered code and cell lists with the
 * expectations in kGolden. The same table drives a prefix test, in which every truncated source
 * must either fail with rows or succeed with an entry address. It also drives a two-thread test
 * that compares concurrent compilations with sequential ones. Further tests check the raw bytes of
 * one program, main's entry address after another function, and a fault inside an included
 * document.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "CompileFixture.h"
#include "tests/platform/TestThread.h"

namespace vqz {
namespace {

using namespace vqz::test;
using Rows = std::vector<std::string>;
using Cells = std::vector<std::string>;

struct Golden {
    const char* title;
    std::string source;
    Rows rows;          // exact rows; empty for a successful compile
    // In the rendering, Cn names entry n of cells and Pn an immediate value. The == case shows
    // this, with C1 for $x and C0 for $s.
    std::string code;   // checked when not empty
    // Because cells are compared only together with code, a failing case can leave them empty.
    Cells cells;        // checked when code is checked
};

// The number after @@ in a cell is 0 for a global, 1 for a function's own variables and 2 inside
// an if block, as the shadowed-global case shows. Jump operands are byte addresses. In the goto
// case, the 7-byte prologue puts label top at 7, and two 7-byte gotos put label end at 21.
const Golden kGolden[] = {
    {"minimal program", "void main(void) {}", {}, "P0 ENTER RET", {}},
    {"precedence and left association",
     "int $x;\nvoid main(void) { $x = 1 + 2 * 3; $x = 1 - 2 - 3; }", {},
     "P0 ENTER C0 P1 P2 P3 MUL ADD ASSIGN C0 P1 P2 SUB P3 SUB ASSIGN RET", {"$x@@0:int"}},
    {"comparisons in parentheses joined by &&, if without else",
     "int $x;\nvoid main(void) { if (($x < 1) && ($x > 2)) { } }", {},
     "P0 ENTER C0 P1 LT C0 P2 GT AND P48 JF P48 JMP RET", {"$x@@0:int"}},
    {"comparisons joined by && without parentheses",
     "int $x;\nvoid main(void)\n{\n  if ($x < 1 && $x > 2) { $x = 1; }\n}",
     {Row(4, 20, kSyntax), Row(5, 1, kDeclaration)}, "", {}},
    {"string added to an int; the skipping passes over the next statement",
     "int $x;\nstring $s;\nvoid main(void)\n{\n  $x = $x + \"a\";\n  $s = \"b\";\n  $s = \"c\";\n}",
     {Row(5, 16, kConvert)}, "", {}},
    {"strings compared with ==",
     "string $s;\nint $x;\nvoid main(void) { $x = $s == \"a\"; }", {},
     "P0 ENTER C1 C0 C2 EQ ASSIGN RET", {"$s@@0:string", "$x@@0:int", "\"a\""}},
    {"string literal assigned to an int",
     "int $x;\nvoid main(void)\n{\n  $x = \"a\";\n  $x = 1;\n  $x = 2;\n}", {Row(4, 11, kConvert)}, "", {}},
    {"bool operand", "bool $b;\nint $x;\nvoid main(void)\n{\n  $x = $b + 1;\n}", {Row(5, 14, kConvert)}, "", {}},
    {"return without value in int function, with value in void function",
     "int f(void)\n{\n  return;\n}\nvoid main(void)\n{\n  return 1;\n}",
     {Row(3, 9, kConvert), Row(7, 11, kConvert)}, "", {}},
    {"void built-in as operand", "int $x;\nvoid main(void)\n{\n  $x = StrPrint(\"a\");\n}",
     {Row(4, 15, kReturnVoid)}, "", {}},
    {"built-in with too few and too many arguments",
     "string $s;\nvoid main(void)\n{\n  $s = SubStr(\"abc\", 1);\n  $s = SubStr(\"abc\", 1, 2, 3);\n}",
     {Row(4, 23, kFewArg), Row(5, 26, kManyArg)}, "", {}},
    {"leading minus", "int $x;\nvoid main(void)\n{\n  $x = -1;\n}", {Row(4, 8, kSyntax)}, "", {}},
    {"int function returning only inside an if",
     "int f(int $a)\n{\n  if ($a) { return 1; }\n}\nvoid main(void) { }",
     {Row(5, 4, kReturnNotVoid), Row(1, 1, kNoMain)}, "", {}},
    {"missing return", "int f(void) { }\nvoid main(void) { }", {Row(2, 4, kReturnNotVoid), Row(1, 1, kNoMain)}, "", {}},
    {"user function call statement",
     "void f(int $a, string $b) { }\nvoid main(void)\n{\n  f(1, \"a\");\n}", {},
     "C0 C1 P2 ENTER RET P0 ENTER P1 C2 P0 CALL RET", {"$a@@1:int", "$b@@1:string", "\"a\""}},
    {"arguments in the wrong order",
     "void f(int $a, string $b) { }\nvoid main(void)\n{\n  f(1, \"a\");\n  f(\"a\", 1);\n}",
     {Row(5, 11, kBadArg), Row(5, 11, kSyntax)}, "", {}},
    {"argument counts and a function defined further down",
     "void f(int $a, int $b) { }\nvoid g(int $a) { }\nvoid main(void)\n{\n  f(1);\n  g(1, 2);\n  h();\n}\nvoid h(void) { }",
     {Row(5, 6, kFewArg), Row(6, 6, kManyArg), Row(7, 3, kUndefFunc)}, "", {}},
    {"main() with empty parentheses", "void main() { }", {Row(1, 11, kDeclaration)}, "", {}},
    {"empty parentheses after main", "void main(void) { }\nvoid g() { }", {Row(2, 8, kDeclaration)}, "", {}},
    {"gotos backward and forward",
     "void main(void)\n{\n  label top:\n  goto end;\n  goto top;\n  label end:\n}", {},
     "P0 ENTER P21 JMP P7 JMP RET", {}},
    {"goto to an undefined label, no missing-main check", "void f(void) { goto nowhere; }", {Row(1, 1, kNoLabel)}, "", {}},
    {"one label in two functions", "void f(void)\n{\n  label a:\n}\nvoid main(void)\n{\n  label a:\n}",
     {Row(7, 9, kRepeatLabel)}, "", {}},
    {"label and goto syntax", "void main(void) { label a; }", {Row(1, 26, kLabelSyntax)}, "", {}},
    {"goto without a name", "void main(void) { goto 5; }", {Row(1, 24, kGotoSyntax)}, "", {}},
    {"local after a closed if block",
     "void main(void)\n{\n  if (1) { int $a; $a = 1; }\n  int $b;\n  $b = 2;\n}", {},
     "P0 ENTER P1 P40 JF C0 P1 ASSIGN P40 JMP C1 P2 ASSIGN RET", {"$a@@2:int", "$b@@1:int"}},
    {"then part without braces", "int $x;\nvoid main(void)\n{\n  if ($x) $x = 1;\n  $x = 2;\n}",
     {Row(4, 12, kDeclaration), Row(4, 12, kSyntax)}, "", {}},
    {"assignment followed by }", "int $x;\nvoid main(void) { $x = 1 }", {Row(2, 26, kMissing)}, "", {}},
    {"non-void built-in as statement",
     "int $r;\nvoid main(void)\n{\n  PlayMessage(\"hello\", 1);\n  $r = PlayMessage(\"hello\", 1);\n}",
     {Row(4, 13, kReturnNotVoid)}, "", {}},
    {"non-void built-in as value", "int $r;\nvoid main(void) { $r = PlayMessage(\"hello\", 1); }", {},
     "P0 ENTER C0 C1 P1 P17 SYSCALL ASSIGN RET", {"$r@@0:int", "\"hello\""}},
    {"comments only", "// only a comment\n// another", {Row(1, 1, kNoMain)}, "", {}},
    {"empty source", "", {Row(1, 1, kNoMain)}, "", {}},
    {"user function called inside an expression",
     "int add(int $a, int $b) { return $a + $b; }\nint $x;\nvoid main(void) { $x = add(1, 2); }", {},
     "C0 C1 P2 ENTER C0 C1 ADD RET P0 ENTER C2 P1 P2 P1 P71 P0 CALL ASSIGN RET",
     {"$a@@1:int", "$b@@1:int", "$x@@0:int"}},
    {"shadowed global",
     "int $x;\nvoid main(void)\n{\n  string $x;\n  $x = \"s\";\n  if (1) { int $x; $x = 1; }\n  $x = \"t\";\n}", {},
     "P0 ENTER C1 C2 ASSIGN P1 P53 JF C3 P1 ASSIGN P53 JMP C1 C4 ASSIGN RET",
     {"$x@@0:int", "$x@@1:string", "\"s\"", "$x@@2:int", "\"t\""}},
    {"macro and string cells",
     "#define GREETING \"hi\"\nvoid main(void)\n{\n  StrPrint(GREETING);\n  StrPrint(\"hi\");\n}", {},
     "P0 ENTER C0 P0 SYSCALL C0 P0 SYSCALL RET", {"\"hi\""}},
    {"too many arguments to a built-in", "void main(void) { CallHangoff(1, 2); }", {Row(1, 32, kManyArg)}, "", {}},
    {"built-in call statement", "void main(void) { CallHangoff(0); }", {}, "P0 ENTER P0 P33 SYSCALL RET", {}},
    {"built-in in an assignment", "string $s;\nvoid main(void) { $s = StrCat(\"a\", \"b\"); }", {},
     "P0 ENTER C0 C1 C2 P3 SYSCALL ASSIGN RET", {"$s@@0:string", "\"a\"", "\"b\""}},
    {"function named like a built-in", "string StrCat(string $a) { }\nvoid main(void) { }",
     {Row(1, 13, kDeclaration), Row(1, 1, kNoMain)}, "", {}},
    {"built-in argument of the wrong type", "string $s;\nvoid main(void)\n{\n  $s = IntToStr(\"a\");\n}",
     {Row(4, 20, kBadArg), Row(4, 20, kSyntax)}, "", {}},
    {"preprocessor, parser and lexer rows in their order",
     "#pragma once\nvoid main(void)\n{\n  int $a;\n  $a = -1;\n  $a = 5 % 2;\n}",
     {Row(1, 1, kDeclaration), Row(5, 8, kSyntax), Row(6, 10, kIllegal + " '%'"), Row(6, 12, kMissing),
      Row(6, 13, kDeclaration)}, "", {}},
    {"number beyond 32 bits", "int $x;\nvoid main(void)\n{\n  $x = 4294967296;\n  $x = 2147483647;\n}",
     {Row(4, 17, kNumberTooLarge)}, "", {}},
    {"undeclared variable", "void main(void) { $y = 1; }", {Row(1, 20, kUndefIdent)}, "", {}},
    {"doubled type keyword declares one global", "int int $x;\nvoid main(void) { $x = 1; }", {},
     "P0 ENTER C0 P1 ASSIGN RET", {"$x@@0:int"}},
};

TEST(Syntax, GoldenSources) {
    for (const Golden& golden : kGolden) {
        SCOPED_TRACE(golden.title);
        const Compiled compiled = CompileSource(golden.source);
        // Rows must match exactly, in order, including the rows that follow a first fault.
        EXPECT_EQ(compiled.rows, golden.rows);
        // A compile counts as failed exactly when it produced rows; no row is a mere warning.
        EXPECT_EQ(compiled.failed, !golden.rows.empty());
        if (!golden.code.empty()) {
            EXPECT_EQ(compiled.code, golden.code);
            EXPECT_EQ(compiled.cells, golden.cells);
        }
    }
}

// Every prefix of every golden source ends in rows or in a compile that an object file can be
// made of.
TEST(Syntax, EveryPrefixOfTheGoldenSourcesEndsInRowsOrSuccess) {
    for (const Golden& golden : kGolden) {
        // Lengths run from 0 to the full size inclusive, so the empty source and the whole source
        // are both tried. Cuts fall anywhere, including mid-token or inside a string literal.
        for (std::size_t length = 0; length <= golden.source.size(); ++length) {
            const std::string prefix = golden.source.substr(0, length);
            const Compiled compiled = CompileSource(prefix);
            if (compiled.failed) {
                EXPECT_FALSE(compiled.rows.empty()) << prefix;
            } else {
                // A successful prefix must also be free of rows, and its entry must not be
                // negative, which is the entry address written into an object image.
                EXPECT_TRUE(compiled.rows.empty()) << prefix;
                EXPECT_GE(compiled.entry, 0) << prefix;
            }
        }
    }
}

// Each compilation keeps its own fault flag and message texts: the golden sources compiled on two
// threads at once, in opposite orders, give the rows and bytes they give one after another.
TEST(Syntax, CompilationsOnTwoThreadsMatchOneAfterAnother) {
    std::vector<Compiled> alone;
    // The reference results are computed on this thread before either worker starts, so the
    // workers only read alone.
    for (const Golden& golden : kGolden) alone.push_back(CompileSource(golden.source));
    const auto same = [](const Compiled& a, const Compiled& b) {
        // bytes is compared rather than code, so any difference in the emitted code area counts.
        return a.rows == b.rows && a.bytes == b.bytes && a.cells == b.cells && a.failed == b.failed &&
               a.entry == b.entry;
    };
    // Both threads increment the counter, so it is atomic.
    std::atomic<int> mismatches{0};
    const auto compileAll = [&](bool backwards) {
        // Thirty rounds, with one thread running backwards, make the two threads compile different
        // sources at the same moment.
        for (int round = 0; round < 30; ++round) {
            for (std::size_t n = 0; n < std::size(kGolden); ++n) {
                const std::size_t i = backwards ? std::size(kGolden) - 1 - n : n;
                if (!same(CompileSource(kGolden[i].source), alone[i])) ++mismatches;
            }
        }
    };
    vqz::test::TestThread forwards([&] { compileAll(false); });
    vqz::test::TestThread backwards([&] { compileAll(true); });
    // Both threads are joined before the counter is read, so every increment is visible.
    forwards.join();
    backwards.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(Syntax, WorkedExampleBytes) {
    const Compiled compiled = CompileSource(
        "int $g;\nvoid main(void)\n{\n  if ($g == 1) { $g = 2; } else { $g = 3; }\n}");
    EXPECT_TRUE(compiled.rows.empty());
    // main is the only function, so its prologue starts the code area at address 0.
    EXPECT_EQ(compiled.entry, 0);
    // The 61 bytes cover the prologue, the comparison, both branches with their jumps, and the
    // final return.
    EXPECT_EQ(compiled.length, 61);
    EXPECT_EQ(compiled.bytes,
              "00 00 00 00 00 00 14 00 01 00 00 00 00 00 00 00 00 00 01 09 00 00 00 00 00 2F 07 "
              "00 01 00 00 00 00 00 00 00 00 00 02 08 00 00 00 00 00 3C 05 "
              "00 01 00 00 00 00 00 00 00 00 00 03 08 0E");
}

TEST(Syntax, EntryAddressIsMainsPrologue) {
    // A function taking void is called with empty parentheses; writing void as the argument is a
    // syntax fault.
    const Compiled compiled = CompileSource("void f(void) { }\nvoid main(void) { f(void); }");
    EXPECT_EQ(compiled.rows, Rows{Row(2, 24, kSyntax)});  // "void" is no argument
    const Compiled ok = CompileSource("void f(void) { }\nvoid main(void) { f(); }");
    EXPECT_TRUE(ok.rows.empty());
    // f compiles first to "P0 ENTER RET", which is 7 prologue bytes plus 1, so main's prologue and
    // the entry begin at 8.
    EXPECT_EQ(ok.entry, 8);
    EXPECT_EQ(ok.code, "P0 ENTER RET P0 ENTER P0 CALL RET");
}

TEST(Syntax, IncludedFaultIsReportedUnderTheMainFile) {
    // The included document's second line holds a statement outside any function. The expected row
    // carries that line and column, and the missing-main row follows it.
    const Compiled compiled = CompileSource("#include \"lib\"\nvoid main(void) { }", {{"lib", "int $a;\n$a = 1;"}});
    // A statement outside a function, on the include's second line, ends the compile there.
    EXPECT_EQ(compiled.rows, (Rows{Row(2, 2, kDeclaration), Row(1, 1, kNoMain)}));
}

}  // namespace
}  // namespace vqz
