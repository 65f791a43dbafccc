/*
 * Checks conversion between single-byte CP1251 text and UTF-8 in both directions. All 256 byte
 * values survive a round trip, and sample bytes map to known characters. Text with a character
 * CP1251 lacks, or bytes that are not valid UTF-8, raises EncodingError, or makes TryUtf8ToCp1251
 * return false, rather than being written as '?'.
 */
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

using namespace vqz;

TEST(Cp1251, EveryByteRoundTrips) {
    std::string all;
    // Byte values 0 to 255 in order, NUL included, so the round trip covers every code.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = Cp1251ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1251(utf8), all);
}

TEST(Cp1251, KnownCharacters) {
    struct Case { unsigned char byte; const char* utf8; };
    const Case cases[] = {
        {0x41, "A"},        {0xC0, "А"}, {0xFF, "я"}, {0xA8, "Ё"}, {0xB8, "ё"},
        {0xB9, "№"},        {0x88, "€"}, {0x96, "–"}, {0x98, "\xC2\x98"}, {0xA0, "\xC2\xA0"},
        {0xAB, "«"},        {0xBB, "»"}, {0x85, "…"}, {0xA5, "Ґ"}, {0xB3, "і"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(Cp1251ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
        EXPECT_EQ(Utf8ToCp1251(c.utf8), std::string(1, static_cast<char>(c.byte)));
    }
}

TEST(Cp1251, CharacterWithoutCodeIsRefusedNotReplaced) {
    const char* refused[] = {"é", "日本", "ok 😀", "Привет ü", "\xFF\xFE", "\xD0"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Utf8ToCp1251(text), EncodingError);
        std::string out;
        EXPECT_FALSE(TryUtf8ToCp1251(text, out));
        EXPECT_EQ(out.find('?'), std::string::npos);
    }
    try {
        // The refused character follows an encodable "a", so the error must report that
        // character's code point, not the first byte's.
        Utf8ToCp1251("a\xC3\xA9");
        FAIL();
    } catch (const EncodingError& e) {
        EXPECT_EQ(e.codePoint, U'\u00E9');
        EXPECT_NE(std::string(e.what()).find("U+00E9"), std::string::npos);
    }
}
