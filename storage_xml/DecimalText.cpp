/*
 * Reads an optional sign and then decimal digits from the start of a text into a 64-bit value held
 * within the 32-bit range. It also records the digit count, where the digits ended and whether the
 * value had to be held. The three readers differ only in which of these facts they insist on.
 */
#include "storage_xml/DecimalText.h"

#include <limits>

namespace vqz::storage {
namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

struct Parsed {
    std::int64_t value = 0;  // held at the 32-bit limits
    bool fits = true;        // false when the value had to be held
    std::size_t digits = 0;
    std::size_t end = 0;     // index after the last digit
};

Parsed ParseDigits(std::string_view text) {
    Parsed p;
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++p.digits) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Capping at kMax + 1 keeps the multiply from overflowing and keeps "-2147483648" exact:
        // its magnitude 2147483648 negates to kMin with fits still true. "2147483648" is held to
        // kMax below, with fits false.
        if (magnitude > kMax + 1) {
            magnitude = kMax + 1;
            p.fits = false;
        }
    }
    p.end = i;
    p.value = negative ? -magnitude : magnitude;
    if (p.value < kMin) { p.value = kMin; p.fits = false; }
    if (p.value > kMax) { p.value = kMax; p.fits = false; }
    return p;
}

}  // namespace

std::int32_t LeadingInt(std::string_view text) {
    return static_cast<std::int32_t>(ParseDigits(text).value);
}

std::optional<std::int32_t> LeadingIntThatFits(std::string_view text) {
    const Parsed p = ParseDigits(text);
    if (p.digits == 0 || !p.fits) return std::nullopt;
    return static_cast<std::int32_t>(p.value);
}

std::optional<std::int32_t> WholeInt(std::string_view text) {
    const Parsed p = ParseDigits(text);
    if (p.digits == 0 || p.end != text.size() || !p.fits) return std::nullopt;
    return static_cast<std::int32_t>(p.value);
}

}  // namespace vqz::storage
