#pragma once
// Code emission: what the parser appends to the code area for each token it hands over and for
// each construct (prologue, jumps, calls), and the patching of jump operands.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "compiler/CodeArea.h"
#include "compiler/Token.h"

namespace vqz {

class CDataMemory;
class CFunc;
class ErrorReporter;

class CEmitter {
public:
    // What Emit appended and which type the operand leaves on the type stack.
    struct Result {
        std::int32_t length;  // the code length after the append
        std::optional<ValueType> type;  // int, string or a variable's type; none for no operand
    };

    // All three belong to the compilation and must outlive the emitter.
    CEmitter(CodeArea& code, CDataMemory& data, ErrorReporter& errors) : code_(code), data_(data), errors_(errors) {}

    // The instruction a token stands for:
    //   number              PUSH immediate (beyond a signed 32-bit value: ENumberTooLargeErr)
    //   string literal      PUSH of its string cell, made on first use (over 255 bytes: EStringTooLongErr)
    //   variable            PUSH of its visible cell (none: EUndefIdent, nothing appended)
    //   operator, "="       its opcode
    //   "return"            RET
    //   "if"                PUSH 0, JF   (the operand to patch is at the returned length - 5)
    //   jump kind           PUSH 0, JMP  (likewise)
    //   identifier          SYSCALL
    // Any other kind appends nothing and is reported as "Compile error" at line 1, column 1 of
    // file, without setting the compile-error flag. Every append may raise ECodeOverflowErr.
    Result Emit(TokenKind kind, std::string_view text, const std::string& file);
    Result Emit(const CToken& token);

    // PUSH of each parameter's cell, PUSH of their count, ENTER. Returns the function's address.
    std::int32_t EmitPrologue(std::span<const std::int32_t> parameterCells);
    // PUSH 0 and JF / JMP; each returns the position of the operand to patch.
    std::int32_t EmitJumpIfFalse();
    std::int32_t EmitJump();
    void Patch(std::int32_t operandPosition, std::int32_t target) { code_.Patch(operandPosition, target); }
    // PUSH id, SYSCALL.
    void EmitBuiltinCall(const CFunc& builtin);
    // A user function called as a statement: PUSH address, CALL.
    void EmitCallStatement(const CFunc& function);
    // A user function called in an expression: PUSH (parameter count - 1), PUSH R, PUSH address,
    // CALL, where R is the position of the PUSH R itself plus 7.
    void EmitCallInExpression(const CFunc& function);
    // RET: a return, or the end of a void function.
    void EmitReturn() { code_.Append(Opcode::RET); }

    std::int32_t Length() const { return code_.Length(); }

private:
    std::int32_t EmitJumpSequence(Opcode jump);

    CodeArea& code_;
    CDataMemory& data_;
    ErrorReporter& errors_;
};

}  // namespace vqz
