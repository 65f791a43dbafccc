/*
 * Tests for the line protocol helpers: splitting a request into bar-separated fields, strict
 * parsing of 32-bit decimal numbers, masking the password field of a logged CONNECT_DB request,
 * removing line breaks, and writing booleans as digits. Each test compares the exact output for
 * literal inputs.
 */
#include <gtest/gtest.h>

#include "adapter_service/LineProtocol.h"

namespace vqz::adapter {
namespace {

// Fields count from 1. A trailing bar adds no field. Field 0, a field past the last, and an empty
// field between two bars (field 3 of "A|b||d|") all come back as an empty string.
TEST(LineProtocol, GetFieldSplitsAtEveryBar) {
    struct Case { const char* text; int n; const char* field; };
    const Case cases[] = {
        {"CHECK_SRV|", 1, "CHECK_SRV"}, {"CHECK_SRV", 1, "CHECK_SRV"}, {"CHECK_SRV|", 2, ""},
        {"A|b||d|", 3, ""},             {"A|b||d|", 4, "d"},           {"A|b||d", 4, "d"},
        {"A|b|", 7, ""},                {"", 1, ""},                   {"A|b", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(GetField(c.text, c.n), c.field) << c.text << " field " << c.n;
}

// A single leading sign is accepted. Whitespace, hex, fractions, trailing letters, a lone or
// doubled sign, and 2147483648 (one past the maximum) give no value, while both ends of the range
// parse.
TEST(LineProtocol, ToInt32TakesOnlyWholeDecimalNumbersInRange) {
    EXPECT_EQ(ToInt32("17"), 17);
    EXPECT_EQ(ToInt32("-5"), -5);
    EXPECT_EQ(ToInt32("+5"), 5);
    EXPECT_EQ(ToInt32("2147483647"), 2147483647);
    EXPECT_EQ(ToInt32("-2147483648"), INT32_MIN);
    for (const char* bad : {"", "abc", "12a", " 1", "1 ", "2147483648", "+", "-", "++1", "0x10", "1.5"})
        EXPECT_FALSE(ToInt32(bad).has_value()) << bad;
}

// Only the exact command CONNECT_DB has its fourth field replaced by ***, whether or not more
// fields follow. A line too short to reach that field, another command, or a longer name starting
// with CONNECT_DB passes unchanged.
TEST(LineProtocol, ConnectLineIsLoggedWithoutItsPassword) {
    EXPECT_EQ(LoggableRequest("CONNECT_DB|host|user|secret|db|3306|"), "CONNECT_DB|host|user|***|db|3306|");
    EXPECT_EQ(LoggableRequest("CONNECT_DB|host|user|secret"), "CONNECT_DB|host|user|***");
    EXPECT_EQ(LoggableRequest("CONNECT_DB|host|user"), "CONNECT_DB|host|user");
    EXPECT_EQ(LoggableRequest("SET_OPTIONS|a|b|c|d|"), "SET_OPTIONS|a|b|c|d|");
    EXPECT_EQ(LoggableRequest("CONNECT_DBX|h|u|p|"), "CONNECT_DBX|h|u|p|");
}

// Every CR and every LF is dropped, wherever it stands.
TEST(LineProtocol, LineBreaksAreRemovedAndBoolsAreDigits) {
    EXPECT_EQ(WithoutLineBreaks("a\r\nb\nc\r"), "abc");
    EXPECT_EQ(BoolToText(true), "1");
    EXPECT_EQ(BoolToText(false), "0");
}

}  // namespace
}  // namespace vqz::adapter
