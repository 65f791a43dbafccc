/*
 * Converts between Windows-1251 bytes and Unicode code points, and between Windows-1251 text and
 * UTF-8. Cp1251ToCodePoint maps a byte by one of three cases: below 0x80 unchanged, 0xC0..0xFF by
 * a fixed offset, and the rest through kUpper. CodePointToCp1251 undoes those same three cases.
 * Cp1251ToUtf8 encodes each byte's code point with AppendUtf8. TryUtf8ToCp1251 decodes with
 * DecodeUtf8 and stops at the first malformed sequence or unmappable character, and Utf8ToCp1251
 * turns that stop into an EncodingError.
 */
#include "platform/Cp1251.h"

#include <array>
#include <cstdio>

namespace vqz {
namespace {

// Upper half of the code page, 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char16_t, 64> kUpper = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

void AppendUtf8(std::string& out, char32_t cp) {
    // Only code points from Cp1251ToCodePoint arrive here, all below 0x10000, so three bytes are
    // enough; for example U+0410 gives 0xD0 0x90.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at pos; returns false for a malformed one.
bool DecodeUtf8(std::string_view s, size_t& pos, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    int extra = 0;
    if (b0 < 0x80) { cp = b0; extra = 0; }
    else if ((b0 & 0xE0) == 0xC0) { cp = b0 & 0x1F; extra = 1; }
    else if ((b0 & 0xF0) == 0xE0) { cp = b0 & 0x0F; extra = 2; }
    else if ((b0 & 0xF8) == 0xF0) { cp = b0 & 0x07; extra = 3; }
    else return false;
    // The last continuation byte sits at pos + extra, so that index must exist; a lone 0xD0 ending
    // the text (pos 0, extra 1, size 1) is rejected here.
    if (pos + extra >= s.size()) return false;
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += extra + 1;
    return true;
}

}  // namespace

char32_t Cp1251ToCodePoint(unsigned char byte) {
    if (byte < 0x80) return byte;
    // 0xC0 gives U+0410 and 0xFF gives U+044F.
    if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
    return kUpper[byte - 0x80];
}

int CodePointToCp1251(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(0xC0 + (cp - 0x0410));
    // A linear search over the 64 table entries; a match at index i is byte 0x80 + i.
    for (size_t i = 0; i < kUpper.size(); ++i)
        if (kUpper[i] == cp) return static_cast<int>(0x80 + i);
    return -1;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    // Only an estimate, since a byte mapped above U+07FF takes three UTF-8 bytes.
    out.reserve(bytes.size() * 2);
    for (char c : bytes) AppendUtf8(out, Cp1251ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

bool TryUtf8ToCp1251(std::string_view utf8, std::string& out, char32_t* badCodePoint) {
    out.clear();
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = 0;
        if (!DecodeUtf8(utf8, pos, cp)) {
            // Utf8ToCp1251 reads 0xFFFD as the sign of malformed input when it picks its message.
            if (badCodePoint) *badCodePoint = 0xFFFD;
            return false;
        }
        // DecodeUtf8 has already moved pos past the sequence, so the loop advances even though
        // nothing here changes pos.
        const int byte = CodePointToCp1251(cp);
        if (byte < 0) {
            if (badCodePoint) *badCodePoint = cp;
            return false;
        }
        out += static_cast<char>(byte);
    }
    return true;
}

std::string Utf8ToCp1251(std::string_view utf8) {
    std::string out;
    char32_t bad = 0;
    if (!TryUtf8ToCp1251(utf8, out, &bad)) {
        char buf[80];
        if (bad == 0xFFFD)
            std::snprintf(buf, sizeof buf, "malformed UTF-8 text");
        else
            std::snprintf(buf, sizeof buf, "character U+%04X has no Windows-1251 code",
                          static_cast<unsigned>(bad));
        throw EncodingError(bad, buf);
    }
    return out;
}

}  // namespace vqz
