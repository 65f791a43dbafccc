#pragma once
// The fixed code area of one compilation and the appends and patches that fill it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "compiler/Opcodes.h"

namespace vqz {

inline constexpr std::size_t CodeAreaSize = 65536;

// Appends never write past the area. The first append that does not fit throws
// ECodeOverflowErr and leaves the area as it was; that ends the compilation with its one row.
// Should anything append or patch after it, that is dropped without a further error.
class CodeArea {
public:
    // The bytes are left as they are: only the used code is ever read, and the object file pads
    // the rest of the area with RET (touching 64 KiB here would cost every compile its pages).
    // They are taken on the first append, when the compiler has let go of the source text it
    // read, so a large program can fill memory the process has touched already.
    CodeArea() {}

    // The code position of the next instruction (the number of bytes used).
    std::int32_t Length() const { return static_cast<std::int32_t>(length_); }
    std::span<const std::uint8_t> Code() const { return {bytes_.get(), length_}; }
    bool Overflowed() const { return overflowed_; }

    // Each returns the code length after the append.
    std::int32_t Append(Opcode op);
    std::int32_t AppendPush(OperandKind kind, std::int32_t operand);

    // Writes value over the four operand bytes of the PUSH whose operand starts at position.
    // A position outside the used code is a fault of the caller (std::out_of_range).
    void Patch(std::int32_t operandPosition, std::int32_t value);

private:
    // False when the bytes are to be dropped after an overflow.
    bool Reserve(std::size_t count);

    std::unique_ptr<std::uint8_t[]> bytes_;  // CodeAreaSize bytes once anything was appended
    std::size_t length_ = 0;
    bool overflowed_ = false;
};

// A 32-bit value as four bytes, most significant first, written at out.
void PutBigEndian32(std::uint8_t* out, std::uint32_t value);

}  // namespace vqz
