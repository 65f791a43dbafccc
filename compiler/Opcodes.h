#pragma once
// The instruction set of the IVR core's stack machine. Every instruction is one opcode byte;
// PUSH alone carries an operand: a kind byte and a 32-bit value, most significant byte first.
#include <cstddef>
#include <cstdint>

namespace vqz {

enum class Opcode : std::uint8_t {
    PUSH = 0x00,
    ADD = 0x01,
    SUB = 0x02,
    MUL = 0x03,
    DIV = 0x04,
    JMP = 0x05,
    // 0x06 is never emitted.
    JF = 0x07,
    ASSIGN = 0x08,
    EQ = 0x09,
    GT = 0x0A,
    LT = 0x0B,
    CALL = 0x0C,
    SYSCALL = 0x0D,
    RET = 0x0E,
    NE = 0x0F,
    GE = 0x10,
    LE = 0x11,
    AND = 0x12,
    OR = 0x13,
    ENTER = 0x14,
};

// What the operand of a PUSH names.
enum class OperandKind : std::uint8_t {
    Immediate = 0,  // a number, jump target, count, built-in id, address or return position
    DataCell = 1,   // the index of a data cell
};

inline constexpr std::size_t kPushSize = 6;
// The operand of a PUSH starts this many bytes after the PUSH itself.
inline constexpr std::size_t kPushOperandOffset = 2;

}  // namespace vqz
