#pragma once
// Windows-1251, the code page of every text on disk and on the wire.
// Every byte round-trips: 0x98, which has no character, maps to U+0098.
#include <stdexcept>
#include <string>
#include <string_view>

namespace vqz {

// Raised when a text holds a character that Windows-1251 cannot represent.
class EncodingError : public std::runtime_error {
public:
    EncodingError(char32_t cp, const std::string& what) : std::runtime_error(what), codePoint(cp) {}
    char32_t codePoint;
};

// Windows-1251 bytes to UTF-8. Never fails.
std::string Cp1251ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1251 bytes. Throws EncodingError for a character without a code
// (and for malformed UTF-8); never substitutes "?".
std::string Utf8ToCp1251(std::string_view utf8);

// The same conversion without throwing; false and the offending code point on failure.
bool TryUtf8ToCp1251(std::string_view utf8, std::string& out, char32_t* badCodePoint = nullptr);

// One code point to its byte, or -1 when it has none.
int CodePointToCp1251(char32_t cp);
char32_t Cp1251ToCodePoint(unsigned char byte);

}  // namespace vqz
