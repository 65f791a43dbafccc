// Code emission: the exact bytes of every token and construct, jump patching, and the bound of
// the code area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "compiler/BuiltinFunctions.h"
#include "compiler/CAreas.h"
#include "compiler/CDataMemory.h"
#include "compiler/CEmitter.h"
#include "compiler/CompileErrors.h"
#include "compiler/ErrorReporter.h"
#include "compiler/LimitErrors.h"
#include "compiler/Token.h"
#include "TestLanguage.h"

namespace vqz {
namespace {

// Formats bytes as uppercase two-digit hex pairs joined by single blanks, with no blank before the
// first, so an empty span gives an empty string.
std::string Hex(std::span<const std::uint8_t> bytes)
{
    std::string out;
    // Room for a blank, two hex digits and the terminating NUL.
    char buffer[4];
    for (const std::uint8_t byte : bytes) {
        std::snprintf(buffer, sizeof buffer, out.empty() ? "%02X" : " %02X", byte);
        out += buffer;
    }
    return out;
}

// The state a compilation shares with its emitter.
class EmitterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::UseTestLanguage();
        areas.Init();
    }
    std::string Code() const { return Hex(code.Code()); }
    std::string CodeFrom(std::int32_t start) const { return Hex(code.Code().subspan(start)); }
    // Every token is emitted as if it came from "calls.mv"; operator and control tokens use the
    // empty default text.
    CEmitter::Result Emit(TokenKind kind, const std::string& text = {}) { return emitter.Emit(kind, text, "calls.mv"); }

    // Members are constructed in this order, so each one exists before the members that hold a
    // reference to it: memory uses areas, reporter uses rows, and emitter uses code, memory and
    // reporter.
    CAreas areas;
    CDataMemory memory{areas};
    CodeArea code;
    ErrorRowList rows;
    ErrorReporter reporter{rows, test::TestTexts()};
    CEmitter emitter{code, memory, reporter};
};

// An operand is six bytes: a two-byte tag (00 00 for an integer value, 00 01 for a cell number),
// then the 32-bit value with its high byte first. So 256 gives 00 00 01 00 and -1 gives FF FF FF
// FF. $name is cell 0, "Hi" becomes cell 1 both times, and "hi" becomes cell 2.
TEST_F(EmitterTest, OperandTokensPushTheirValueOrCell)
{
    memory.Declare("$name", ValueType::String);
    struct Case {
        TokenKind kind;
        const char* text;
        const char* bytes;
        const char* type;
    };
    const Case cases[] = {
        {tkNumber, "1", "00 00 00 00 00 01", "int"},
        {tkNumber, "256", "00 00 00 00 01 00", "int"},
        {tkNumber, "2147483647", "00 00 7F FF FF FF", "int"},
        {tkNumber, "-1", "00 00 FF FF FF FF", "int"},  // counts the parser pushes
        {tkVariable, "$name", "00 01 00 00 00 00", "string"},
        {tkString, "Hi", "00 01 00 00 00 01", "string"},
        {tkString, "Hi", "00 01 00 00 00 01", "string"},  // the same cell again
        {tkString, "hi", "00 01 00 00 00 02", "string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::int32_t start = code.Length();
        const auto result = Emit(c.kind, c.text);
        // The returned length is the code length after the push.
        EXPECT_EQ(result.length, start + 6);
        EXPECT_EQ(CodeFrom(start), c.bytes);
        ASSERT_TRUE(result.type);
        EXPECT_EQ(TypeName(*result.type), c.type);
    }
    // Three cells: $name, one shared "Hi", and "hi".
    EXPECT_EQ(memory.Cells().size(), 3u);
}

// Each bad operand throws before any byte or cell is written. 2147483648 is one past the largest
// 32-bit int, and the 256-character literal is one longer than the 255 that InternString accepts.
TEST_F(EmitterTest, FaultyOperandAppendsNothing)
{
    EXPECT_THROW(Emit(tkVariable, "$missing"), EUndefIdent);
    EXPECT_THROW(Emit(tkNumber, "2147483648"), ENumberTooLargeErr);
    EXPECT_THROW(Emit(tkNumber, "99999999999999999999"), ENumberTooLargeErr);
    EXPECT_THROW(Emit(tkString, std::string(256, 'a')), EStringTooLongErr);
    EXPECT_EQ(code.Length(), 0);
    EXPECT_TRUE(memory.Cells().empty());
}

// Operators emit a single opcode byte. if and jump each emit a push of target 0 followed by their
// opcode, and Patch fills in that target later. None of these tokens yields a type.
TEST_F(EmitterTest, OperatorAndControlTokens)
{
    struct Case {
        TokenKind kind;
        const char* bytes;
    };
    const Case cases[] = {
        {tkPlus, "01"},
        {tkMinus, "02"},
        {tkStar, "03"},
        {tkSlash, "04"},
        {tkAssign, "08"},
        {tkEqual, "09"},
        {tkGreater, "0A"},
        {tkLess, "0B"},
        {tkReturn, "0E"},
        {tkNotEqual, "0F"},
        {tkGreaterEqual, "10"},
        {tkLessEqual, "11"},
        {tkAnd, "12"},
        {tkOr, "13"},
        {tkIdent, "0D"},
        {tkIf, "00 00 00 00 00 00 07"},
        {tkJump, "00 00 00 00 00 00 05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const std::int32_t start = code.Length();
        const auto result = Emit(c.kind);
        EXPECT_EQ(CodeFrom(start), c.bytes);
        // The returned length is the code length after the token's bytes.
        EXPECT_EQ(result.length, code.Length());
        EXPECT_FALSE(result.type);
    }
    EXPECT_TRUE(rows.rows.empty());
}

// A token with no instruction adds one row, but the code stays at the six bytes of the push of 5
// and the compile is not marked failed.
TEST_F(EmitterTest, TokenWithoutInstructionIsReportedWithoutFailingTheCompile)
{
    Emit(tkNumber, "5");
    const std::string file = "calls.mv";
    const TokenKind kinds[] = {tkLParen, tkNot, tkSemicolon, tkType, tkSkip};
    for (const TokenKind kind : kinds)
        EXPECT_EQ(emitter.Emit(CToken(kind, "", &file, 4, 9)).length, 6);
    ASSERT_EQ(rows.rows.size(), 5u);
    EXPECT_EQ(rows.rows[0], (ErrorRow{"1:1;calls.mv", "[ERRORSTR] calls.mv(1:1): Compile error"}));
    EXPECT_FALSE(reporter.Failed());
}

// Byte layout: prologue at 0..6, condition at 7..19, jump-if-false at 20..26, then-branch at
// 27..39, jump at 40..46, else-branch at 47..59 and the return at 60, making 61 bytes in all.
TEST_F(EmitterTest, IfThenElseOfTheWorkedExample)
{
    // int $v; void main(void) { if ($v == 1) { $v = 2; } else { $v = 3; } }
    memory.Declare("$v", ValueType::Int);
    areas.Enter();
    // With no parameters the prologue is only a push of count 0 and the byte 14, placed at
    // position 0.
    const std::int32_t entry = emitter.EmitPrologue({});
    Emit(tkVariable, "$v");
    Emit(tkNumber, "1");
    Emit(tkEqual);
    // After the if the length is 27. The 4-byte target of its push sits at 22..25, five bytes
    // before the end, and that position is what Patch takes.
    const std::int32_t jumpIfFalse = Emit(tkIf).length - 5;
    areas.Enter();
    Emit(tkVariable, "$v");
    Emit(tkNumber, "2");
    Emit(tkAssign);
    areas.Leave();
    // The length right after the jump, 47 (0x2F), is where the else branch starts.
    const std::int32_t elsePosition = Emit(tkJump).length;
    const std::int32_t jump = elsePosition - 5;
    areas.Enter();
    Emit(tkVariable, "$v");
    Emit(tkNumber, "3");
    Emit(tkAssign);
    areas.Leave();
    emitter.Patch(jumpIfFalse, elsePosition);
    // The jump over the else branch goes to 60 (0x3C), which is the return.
    emitter.Patch(jump, code.Length());
    emitter.EmitReturn();
    areas.Leave();

    EXPECT_EQ(entry, 0);
    EXPECT_EQ(code.Length(), 61);
    EXPECT_EQ(Code(),
              "00 00 00 00 00 00 14 "
              "00 01 00 00 00 00 00 00 00 00 00 01 09 "
              "00 00 00 00 00 2F 07 "
              "00 01 00 00 00 00 00 00 00 00 00 02 08 "
              "00 00 00 00 00 3C 05 "
              "00 01 00 00 00 00 00 00 00 00 00 03 08 "
              "0E");
}

TEST_F(EmitterTest, IfWithoutElseJumpsToRightAfterItsJump)
{
    Emit(tkNumber, "1");
    // EmitJumpIfFalse and EmitJump return the position of their target operand, just as length - 5
    // did above. With no else branch both targets become 20 (0x14), the end of the code.
    const std::int32_t jumpIfFalse = emitter.EmitJumpIfFalse();
    const std::int32_t jump = emitter.EmitJump();
    emitter.Patch(jumpIfFalse, code.Length());
    emitter.Patch(jump, code.Length());
    EXPECT_EQ(Code(), "00 00 00 00 00 01 00 00 00 00 00 14 07 00 00 00 00 00 14 05");
}

TEST_F(EmitterTest, GotoBackwardAndForward)
{
    const std::int32_t label = code.Length();  // label L:  (emits nothing)
    Emit(tkNumber, "1");
    // The jump's push occupies 6..11 with its target at 8; patching that target to 0 points back
    // at the label.
    const std::int32_t back = emitter.EmitJump();  // goto L; the label is known
    emitter.Patch(back, label);
    const std::int32_t forward = emitter.EmitJump();  // goto M; patched when M is defined
    // Two bytes before the operand position is the start of the push, which still holds target 0
    // until M is known.
    EXPECT_EQ(CodeFrom(forward - 2), "00 00 00 00 00 00 05");
    emitter.EmitReturn();
    // M is at 21 (0x15), right after the return byte at 20.
    emitter.Patch(forward, code.Length());  // label M:
    EXPECT_EQ(Code(), "00 00 00 00 00 01 00 00 00 00 00 00 05 00 00 00 00 00 15 05 0E");
}

// The return byte puts the prologue at 1, which EmitPrologue returns. $a and $b are cells 0 and 1,
// pushed with the cell tag, followed by the count 2 as an integer and the byte 14.
TEST_F(EmitterTest, ProloguePushesParameterCellsThenTheirCount)
{
    emitter.EmitReturn();
    areas.Enter();
    const std::int32_t a = memory.Declare("$a", ValueType::Int);
    const std::int32_t b = memory.Declare("$b", ValueType::String);
    const std::int32_t cells[] = {a, b};
    EXPECT_EQ(emitter.EmitPrologue(cells), 1);
    EXPECT_EQ(CodeFrom(1), "00 01 00 00 00 00 00 01 00 00 00 01 00 00 00 00 00 02 14");
}

// A builtin call pushes the number shown and then 0D. A user call in an expression pushes the
// arguments, then a further value (1 for Pair, -1 for the void Nothing), then the return position,
// the address and 0C. As a statement it pushes only the arguments and the address before 0C. For
// Nothing the return position is 113 (0x71): its push at 106, plus 7.
TEST_F(EmitterTest, CallsOfBuiltinsAndUserFunctions)
{
    const FuncList builtins = MakeBuiltinFuncs();
    const CFunc pair("Pair", {ValueType::String, ValueType::Int}, ValueType::Int, 0x1234);
    const CFunc none("Nothing", {}, ValueType::Void, 0x40);
    memory.Declare("$s", ValueType::String);
    struct Case {
        const char* what;
        std::function<void()> emit;
        const char* bytes;
    };
    const Case cases[] = {
        {"CallHangoff(0);",
         [&] {
             Emit(tkNumber, "0");
             emitter.EmitBuiltinCall(*FindFunc(builtins, "CallHangoff"));
         },
         "00 00 00 00 00 00 00 00 00 00 00 21 0D"},
        {"$s = StrCat(\"a\", \"b\");",
         [&] {
             Emit(tkVariable, "$s");
             Emit(tkString, "a");
             Emit(tkString, "b");
             emitter.EmitBuiltinCall(*FindFunc(builtins, "StrCat"));
             Emit(tkAssign);
         },
         "00 01 00 00 00 00 00 01 00 00 00 01 00 01 00 00 00 02 00 00 00 00 00 03 0D 08"},
        {"Pair(1, \"a\") in an expression, at 100",
         [&] {
             Emit(tkNumber, "1");
             Emit(tkString, "a");
             emitter.EmitCallInExpression(pair);
         },
         // return position: its own PUSH at 118, plus 7
         "00 00 00 00 00 01 00 01 00 00 00 01 00 00 00 00 00 01 00 00 00 00 00 7D 00 00 00 00 12 34 0C"},
        {"Pair(1, \"a\"); as a statement",
         [&] {
             Emit(tkNumber, "1");
             Emit(tkString, "a");
             emitter.EmitCallStatement(pair);
         },
         "00 00 00 00 00 01 00 01 00 00 00 01 00 00 00 00 12 34 0C"},
        {"Nothing() in an expression",
         [&] { emitter.EmitCallInExpression(none); },
         "00 00 FF FF FF FF 00 00 00 00 00 71 00 00 00 00 00 40 0C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The code restarts for each case with 100 RET bytes, so the checked bytes begin at 100.
        // Memory is not reset, so "a" keeps cell 1 from the StrCat case onward.
        code = CodeArea();
        for (int i = 0; i < 100; ++i)
            code.Append(Opcode::RET);
        c.emit();
        EXPECT_EQ(CodeFrom(100), c.bytes);
    }
}

// Integer pushes and then single return bytes fill the area to exactly CodeAreaSize (65536 bytes),
// which is not yet an overflow; only the next byte is.
TEST_F(EmitterTest, CodeAreaHoldsExactlyItsSizeAndReportsTheOverflowOnce)
{
    for (std::size_t i = 0; i < CodeAreaSize / kPushSize; ++i)
        Emit(tkNumber, "7");
    while (code.Length() < static_cast<std::int32_t>(CodeAreaSize))
        emitter.EmitReturn();
    EXPECT_FALSE(code.Overflowed());
    EXPECT_THROW(Emit(tkPlus), ECodeOverflowErr);
    EXPECT_TRUE(code.Overflowed());
    // The compile has failed: later code is dropped without a row per statement.
    EXPECT_NO_THROW(emitter.EmitJump());
    // Position 2 holds the value of the first push. The patch is dropped, so the first push still
    // reads 7.
    EXPECT_NO_THROW(emitter.Patch(2, 0x0A0B0C0D));
    EXPECT_EQ(code.Length(), 65536);
    EXPECT_EQ(CodeFrom(0).substr(0, 17), "00 00 00 00 00 07");
}

// The area is filled to 65531 bytes, leaving five. A 4-byte patch at 65528 would run past the
// written code, and a six-byte push does not fit; neither changes a byte.
TEST_F(EmitterTest, PushThatDoesNotFitWritesNothing)
{
    while (code.Length() < static_cast<std::int32_t>(CodeAreaSize) - 5)
        emitter.EmitReturn();
    const std::vector<std::uint8_t> before(code.Code().begin(), code.Code().end());
    EXPECT_THROW(code.Patch(code.Length() - 3, 0), std::out_of_range);
    EXPECT_THROW(Emit(tkNumber, "1"), ECodeOverflowErr);
    EXPECT_EQ(code.Length(), 65531);
    EXPECT_TRUE(std::ranges::equal(code.Code(), before));
}

}  // namespace
}  // namespace vqz
