/*
 * Translates tokens and constructs into bytes of the code area, resolving literals and variables
 * through the data memory. Each construct appends one or more PUSHes of an immediate or a data
 * cell followed by an opcode. Jumps go out with a zero operand and report where that operand lies,
 * so the parser patches it once the target is known. Lengths are read from the code area after
 * each append.
 */
#include "compiler/CEmitter.h"

#include <charconv>
#include <optional>

#include "compiler/CDataMemory.h"
#include "compiler/CFunc.h"
#include "compiler/CompileErrors.h"
#include "compiler/ErrorReporter.h"
#include "compiler/LimitErrors.h"
#include "compiler/Token.h"

namespace vqz {

namespace {

std::optional<Opcode> OperatorOpcode(TokenKind kind)
{
    switch (kind) {
    case tkPlus: return Opcode::ADD;
    case tkMinus: return Opcode::SUB;
    case tkStar: return Opcode::MUL;
    case tkSlash: return Opcode::DIV;
    case tkAnd: return Opcode::AND;
    case tkOr: return Opcode::OR;
    case tkEqual: return Opcode::EQ;
    case tkNotEqual: return Opcode::NE;
    case tkLess: return Opcode::LT;
    case tkGreater: return Opcode::GT;
    case tkGreaterEqual: return Opcode::GE;
    case tkLessEqual: return Opcode::LE;
    case tkAssign: return Opcode::ASSIGN;
    case tkReturn: return Opcode::RET;
    case tkIdent: return Opcode::SYSCALL;
    default: return std::nullopt;
    }
}

std::int32_t NumberValue(std::string_view text)
{
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars accepts a leading minus but no plus sign or spaces.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Leftover characters are checked before range, so "99999999999x" is a syntax error rather
    // than a number too large; an empty text or a lone "-" is a syntax error too.
    if (text.empty() || stop != end)
        throw ESyntaxErr();
    // A text such as "2147483648" parses to its end but does not fit, giving ENumberTooLargeErr.
    if (error == std::errc::result_out_of_range)
        throw ENumberTooLargeErr();
    if (error != std::errc())
        throw ESyntaxErr();
    return value;
}

}  // namespace

CEmitter::Result CEmitter::Emit(TokenKind kind, std::string_view text, const std::string& file)
{
    switch (kind) {
    case tkNumber:
        return {code_.AppendPush(OperandKind::Immediate, NumberValue(text)), ValueType::Int};
    case tkString:
        return {code_.AppendPush(OperandKind::DataCell, data_.InternString(std::string(text))), ValueType::String};
    case tkVariable: {
        // The lookup comes before any append, so an undefined variable leaves the code unchanged.
        const std::int32_t cell = data_.FindVariable(text);
        if (cell < 0)
            throw EUndefIdent();
        return {code_.AppendPush(OperandKind::DataCell, cell), data_.TypeOf(cell)};
    }
    case tkIf:
        // The operand position from EmitJumpSequence is dropped here; callers derive it from the
        // returned length.
        EmitJumpSequence(Opcode::JF);
        return {Length(), {}};
    case tkJump:
        EmitJumpSequence(Opcode::JMP);
        return {Length(), {}};
    default:
        break;
    }
    // Every kind not handled above goes through the operator table; only kinds with no opcode
    // reach the error report.
    if (const auto op = OperatorOpcode(kind))
        return {code_.Append(*op), {}};
    // Reported without throwing, so compilation goes on with nothing appended for this token.
    errors_.ReportText(file, 1, 1, "Compile error", false);
    return {Length(), {}};
}

CEmitter::Result CEmitter::Emit(const CToken& token)
{
    return Emit(token.kind, token.text, token.File());
}

std::int32_t CEmitter::EmitJumpSequence(Opcode jump)
{
    // Read before the PUSH is appended, so the position lands inside that PUSH, at its start plus
    // the operand offset.
    const std::int32_t operand = Length() + static_cast<std::int32_t>(kPushOperandOffset);
    code_.AppendPush(OperandKind::Immediate, 0);
    code_.Append(jump);
    return operand;
}

std::int32_t CEmitter::EmitJumpIfFalse()
{
    return EmitJumpSequence(Opcode::JF);
}

std::int32_t CEmitter::EmitJump()
{
    return EmitJumpSequence(Opcode::JMP);
}

std::int32_t CEmitter::EmitPrologue(std::span<const std::int32_t> parameterCells)
{
    const std::int32_t address = Length();
    for (const std::int32_t cell : parameterCells)
        code_.AppendPush(OperandKind::DataCell, cell);
    // The count is the last value pushed before ENTER; a function with no parameters pushes just
    // 0.
    code_.AppendPush(OperandKind::Immediate, static_cast<std::int32_t>(parameterCells.size()));
    code_.Append(Opcode::ENTER);
    // The address is where the first parameter PUSH starts, so a call enters before the parameter
    // pushes.
    return address;
}

void CEmitter::EmitBuiltinCall(const CFunc& builtin)
{
    code_.AppendPush(OperandKind::Immediate, builtin.Number());
    code_.Append(Opcode::SYSCALL);
}

void CEmitter::EmitCallStatement(const CFunc& function)
{
    code_.AppendPush(OperandKind::Immediate, function.Number());
    code_.Append(Opcode::CALL);
}

void CEmitter::EmitCallInExpression(const CFunc& function)
{
    // The return position points 7 bytes past the start of its own PUSH, which is inside the
    // address PUSH that follows; the instruction after CALL starts 13 bytes past it. Which of
    // the two the core expects is not settled, so the emitted value stays as it always was.
    constexpr std::int32_t kReturnPositionOffset = 7;
    // A function with no parameters pushes -1 here.
    code_.AppendPush(OperandKind::Immediate, function.ParameterCount() - 1);
    code_.AppendPush(OperandKind::Immediate, Length() + kReturnPositionOffset);
    code_.AppendPush(OperandKind::Immediate, function.Number());
    code_.Append(Opcode::CALL);
}

}  // namespace vqz
