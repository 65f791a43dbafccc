#include "compiler/ObjectImage.h"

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

}  // namespace

std::string BuildObjectImage(std::span<const std::uint8_t> code, std::int32_t entryAddress,
                             const std::vector<std::unique_ptr<CSymbol>>& cells)
{
    if (code.size() > CodeAreaSize)
        throw std::invalid_argument("the code is longer than the code area");
    if (entryAddress < 0 || static_cast<std::size_t>(entryAddress) >= CodeAreaSize)
        throw std::invalid_argument("the entry address lies outside the code area");

    std::size_t size = 4 + CodeAreaSize + 4 + cells.size() + 4;
    for (const auto& cell : cells) {
        if (cell->IsString()) {
            if (cell->Name().size() > kMaxStringCellLength)
                throw std::invalid_argument("a string cell is longer than 255 bytes");
            size += cell->Name().size();
        }
    }

    std::string image;
    image.reserve(size);
    AppendBigEndian32(image, CodeAreaSize);
    image.append(reinterpret_cast<const char*>(code.data()), code.size());
    image.append(CodeAreaSize - code.size(), static_cast<char>(Opcode::RET));
    AppendBigEndian32(image, static_cast<std::uint32_t>(cells.size()));
    for (const auto& cell : cells) {
        if (cell->IsString()) {
            image.push_back(static_cast<char>(cell->Name().size()));
            image += cell->Name();
        } else {
            image.push_back('\0');
        }
    }
    AppendBigEndian32(image, static_cast<std::uint32_t>(entryAddress));
    return image;
}

}  // namespace vqz
