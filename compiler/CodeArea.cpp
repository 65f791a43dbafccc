/*
 * Fills the fixed code area. Every append first asks Reserve for room, and Reserve takes the
 * buffer on first use. An append that would not fit marks the area overflowed and throws before
 * writing, so the bytes stay as they were. From then on Reserve returns false, and later appends
 * and patches change nothing. Operands are stored most significant byte first through
 * PutBigEndian32.
 */
#include "compiler/CodeArea.h"

#include <stdexcept>

#include "compiler/LimitErrors.h"

namespace vqz {

void PutBigEndian32(std::uint8_t* out, std::uint32_t value)
{
    out[0] = static_cast<std::uint8_t>(value >> 24);
    out[1] = static_cast<std::uint8_t>(value >> 16);
    out[2] = static_cast<std::uint8_t>(value >> 8);
    out[3] = static_cast<std::uint8_t>(value);
}

bool CodeArea::Reserve(std::size_t count)
{
    if (overflowed_)
        return false;
    // Testing against the room left avoids computing length_ + count, which could overflow;
    // length_ never exceeds CodeAreaSize.
    if (count > CodeAreaSize - length_) {
        overflowed_ = true;
        throw ECodeOverflowErr();
    }
    if (!bytes_) bytes_ = std::make_unique_for_overwrite<std::uint8_t[]>(CodeAreaSize);
    return true;
}

std::int32_t CodeArea::Append(Opcode op)
{
    if (!Reserve(1))
        return Length();
    bytes_[length_++] = static_cast<std::uint8_t>(op);
    return Length();
}

std::int32_t CodeArea::AppendPush(OperandKind kind, std::int32_t operand)
{
    if (!Reserve(kPushSize))
        return Length();
    bytes_[length_] = static_cast<std::uint8_t>(Opcode::PUSH);
    bytes_[length_ + 1] = static_cast<std::uint8_t>(kind);
    PutBigEndian32(&bytes_[length_ + kPushOperandOffset], static_cast<std::uint32_t>(operand));
    length_ += kPushSize;
    return Length();
}

void CodeArea::Patch(std::int32_t operandPosition, std::int32_t value)
{
    if (overflowed_)
        return;
    // The four operand bytes starting at the position must all lie within the code already
    // emitted.
    if (operandPosition < 0 || static_cast<std::size_t>(operandPosition) + 4 > length_)
        throw std::out_of_range("code patch outside the emitted code");
    PutBigEndian32(&bytes_[static_cast<std::size_t>(operandPosition)], static_cast<std::uint32_t>(value));
}

}  // namespace vqz
