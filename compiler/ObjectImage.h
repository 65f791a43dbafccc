#pragma once
// The bytes of an object file: the code area, the data cells and the entry address.
//
//   00 01 00 00                 the code area's size, 65,536
//   65,536 bytes                the code, then RET (0x0E) up to the end of the area
//   N                           the number of cells
//   one entry per cell          a variable: 00; a string: its length byte, then its bytes
//   entry address               the position of main's prologue
//
// Every multi-byte number is 32 bits, most significant byte first.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/CSymbol.h"

namespace vqz {

// The image of a finished compilation as parts that follow one another, to be written without
// joining them: the size, the code as the compilation holds it, RET up to the end of the area
// (from one shared block), then the cells and the entry address. The code must outlive the
// parts. Throws std::invalid_argument for what the format cannot express (more than 65,536 code
// bytes, a string cell longer than 255 bytes, a negative entry address or one outside the code
// area); the compiler reports those limits as errors first.
class ObjectImageParts {
public:
    ObjectImageParts(std::span<const std::uint8_t> code, std::int32_t entryAddress,
                     const std::vector<std::unique_ptr<CSymbol>>& cells);
    ObjectImageParts(const ObjectImageParts&) = delete;
    ObjectImageParts& operator=(const ObjectImageParts&) = delete;

    std::span<const std::string_view> Parts() const { return parts_; }

private:
    std::string head_;
    std::string tail_;
    std::vector<std::string_view> parts_;
};

// The same image in one string.
std::string BuildObjectImage(std::span<const std::uint8_t> code, std::int32_t entryAddress,
                             const std::vector<std::unique_ptr<CSymbol>>& cells);

}  // namespace vqz
