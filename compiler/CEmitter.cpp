#include "compiler/CEmitter.h"

#include <charconv>
#include <optional>

#include "compiler/CDataMemory.h"
#include "compiler/CFunc.h"
#include "compiler/CompileErrors.h"
#include "compiler/ErrorReporter.h"
#include "compiler/TokenKinds.h"

namespace vqz {

namespace {

std::optional<Opcode> OperatorOpcode(std::uint8_t kind)
{
    switch (kind) {
    case TokenKind::Plus: return Opcode::ADD;
    case TokenKind::Minus: return Opcode::SUB;
    case TokenKind::Star: return Opcode::MUL;
    case TokenKind::Slash: return Opcode::DIV;
    case TokenKind::And: return Opcode::AND;
    case TokenKind::Or: return Opcode::OR;
    case TokenKind::Equal: return Opcode::EQ;
    case TokenKind::NotEqual: return Opcode::NE;
    case TokenKind::Less: return Opcode::LT;
    case TokenKind::Greater: return Opcode::GT;
    case TokenKind::GreaterEqual: return Opcode::GE;
    case TokenKind::LessEqual: return Opcode::LE;
    case TokenKind::Assign: return Opcode::ASSIGN;
    case TokenKind::Return: return Opcode::RET;
    case TokenKind::Identifier: return Opcode::SYSCALL;
    default: return std::nullopt;
    }
}

std::int32_t NumberValue(const std::string& text)
{
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        throw ESyntaxErr();
    return value;
}

}  // namespace

CEmitter::Result CEmitter::Emit(std::uint8_t kind, const std::string& text, const std::string& file)
{
    switch (kind) {
    case TokenKind::Number:
        return {code_.AppendPush(OperandKind::Immediate, NumberValue(text)), "int"};
    case TokenKind::String:
        return {code_.AppendPush(OperandKind::DataCell, data_.InternString(text)), "string"};
    case TokenKind::Variable: {
        const std::int32_t cell = data_.FindVariable(text);
        if (cell < 0)
            throw EUndefIdent();
        return {code_.AppendPush(OperandKind::DataCell, cell), data_.TypeOf(cell)};
    }
    case TokenKind::If:
        EmitJumpSequence(Opcode::JF);
        return {Length(), {}};
    case TokenKind::Jump:
        EmitJumpSequence(Opcode::JMP);
        return {Length(), {}};
    default:
        break;
    }
    if (const auto op = OperatorOpcode(kind))
        return {code_.Append(*op), {}};
    ReportCompileError(errors_, file, 1, 1, "Compile error", "");
    return {Length(), {}};
}

std::int32_t CEmitter::EmitJumpSequence(Opcode jump)
{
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
    code_.AppendPush(OperandKind::Immediate, static_cast<std::int32_t>(parameterCells.size()));
    code_.Append(Opcode::ENTER);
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
    code_.AppendPush(OperandKind::Immediate, function.ParameterCount() - 1);
    code_.AppendPush(OperandKind::Immediate, Length() + kReturnPositionOffset);
    code_.AppendPush(OperandKind::Immediate, function.Number());
    code_.Append(Opcode::CALL);
}

}  // namespace vqz
