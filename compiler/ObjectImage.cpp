/*
 * Builds the bytes of an object file: a size header, the code padded with RET to the full area,
 * the cell table and the entry address. The constructor checks every limit before writing
 * anything. It then fills head_ and tail_ and lists views into them, the caller's code and one
 * shared padding block. BuildObjectImage joins those views into one string.
 */
#include "compiler/ObjectImage.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "compiler/CDataMemory.h"
#include "compiler/CodeArea.h"

namespace vqz {

namespace {

void AppendBigEndian32(std::string& out, std::uint32_t value)
{
    std::uint8_t bytes[4];
    PutBigEndian32(bytes, value);
    out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The unused rest of the code area is written from this one block, as often as it takes.
constexpr auto kReturns = [] {
    std::array<char, 4096> block{};
    block.fill(static_cast<char>(Opcode::RET));
    return block;
}();

}  // namespace

ObjectImageParts::ObjectImageParts(std::span<const std::uint8_t> code, std::int32_t entryAddress,
                                   const std::vector<std::unique_ptr<CSymbol>>& cells)
{
    if (code.size() > CodeAreaSize)
        throw std::invalid_argument("the code is longer than the code area");
    if (entryAddress < 0 || static_cast<std::size_t>(entryAddress) >= CodeAreaSize)
        throw std::invalid_argument("the entry address lies outside the code area");

    // The tail's exact size is a 4-byte count, one length or zero byte per cell, each string's
    // bytes and the 4-byte entry address. Two cells, a variable and "ab", give 4+2+2+4 = 12.
    std::size_t tailSize = 4 + cells.size() + 4;
    for (const auto& cell : cells) {
        if (cell->IsString()) {
            if (cell->Name().size() > kMaxStringCellLength)
                throw std::invalid_argument("a string cell is longer than 255 bytes");
            tailSize += cell->Name().size();
        }
    }

    AppendBigEndian32(head_, CodeAreaSize);
    tail_.reserve(tailSize);
    AppendBigEndian32(tail_, static_cast<std::uint32_t>(cells.size()));
    for (const auto& cell : cells) {
        if (cell->IsString()) {
            tail_.push_back(static_cast<char>(cell->Name().size()));
            tail_ += cell->Name();
        } else {
            tail_.push_back('\0');
        }
    }
    AppendBigEndian32(tail_, static_cast<std::uint32_t>(entryAddress));

    // head_ and tail_ are final before views into them are taken, because later appends could move
    // their buffers.
    parts_.push_back(head_);
    parts_.emplace_back(reinterpret_cast<const char*>(code.data()), code.size());
    // With a 65,536-byte area, 100 code bytes leave 65,436 to pad: fifteen 4096-byte views and one
    // of 3,996.
    for (std::size_t left = CodeAreaSize - code.size(); left > 0;) {
        const std::size_t n = std::min(left, kReturns.size());
        parts_.emplace_back(kReturns.data(), n);
        left -= n;
    }
    parts_.push_back(tail_);
}

std::string BuildObjectImage(std::span<const std::uint8_t> code, std::int32_t entryAddress,
                             const std::vector<std::unique_ptr<CSymbol>>& cells)
{
    const ObjectImageParts image(code, entryAddress, cells);
    // The part sizes are summed first so the string is allocated once.
    std::size_t size = 0;
    for (const std::string_view part : image.Parts())
        size += part.size();
    std::string bytes;
    bytes.reserve(size);
    for (const std::string_view part : image.Parts())
        bytes += part;
    return bytes;
}

}  // namespace vqz
