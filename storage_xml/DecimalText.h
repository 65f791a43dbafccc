#pragma once
// Reading numbers out of element texts and file names.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vqz::storage {

// The text as a decimal integer: a whole number (optional sign, digits) gives its value; any
// other text gives the value of its leading digits (after an optional sign), 0 when it has
// none. Values beyond 32 bits are held at the nearest 32-bit limit.
std::int32_t LeadingInt(std::string_view text);

// The value of the text's leading digits (after an optional sign) when they fit 32 bits; nothing
// when there are none or they do not fit.
std::optional<std::int32_t> LeadingIntThatFits(std::string_view text);

// The value of a text that is exactly a whole decimal number that fits 32 bits, else nothing.
std::optional<std::int32_t> WholeInt(std::string_view text);

}  // namespace vqz::storage
