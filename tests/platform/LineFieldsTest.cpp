#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/LineFields.h"

namespace vqz {
namespace {

// SplitFields gives, field for field, what FindField finds.
TEST(LineFields, SplitFieldsGivesEachFieldThatFindFieldFinds) {
    const char* const lines[] = {"", "|", "||", "WORD", "WORD|", "WORD|a|b|", "WORD|a|unclosed", "|lead", "W||b||"};
    for (const std::string_view line : lines) {
        const std::vector<FieldSpan> fields = SplitFields(line, '|');
        ASSERT_FALSE(fields.empty()) << line;
        for (int n = 1; n <= static_cast<int>(fields.size()) + 1; ++n) {
            const FieldSpan found = FindField(line, n, '|');
            const FieldSpan split = n <= static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(n - 1)] : FieldSpan{};
            EXPECT_EQ(split.start, found.start) << line << " field " << n;
            EXPECT_EQ(split.length, found.length) << line << " field " << n;
        }
    }
}

// A line of many fields is split reading each character once, however many fields it has: a
// reply of ten thousand names is not walked again from its start for each.
TEST(LineFields, SplitFieldsReadsEachCharacterOnce) {
    struct CountingLine {
        std::string text;
        mutable std::size_t reads = 0;
        std::size_t size() const { return text.size(); }
        char operator[](std::ptrdiff_t i) const {
            ++reads;
            return text[static_cast<std::size_t>(i)];
        }
    } line;
    line.text = "GET_BASE_PLUGINS|10000|";
    for (int i = 1; i <= 10000; ++i) line.text += "Plugin " + std::to_string(i) + "|";
    const std::vector<FieldSpan> fields = SplitFields(line, '|');
    EXPECT_EQ(fields.size(), 10003u);
    EXPECT_EQ(line.reads, line.text.size());
}

}  // namespace
}  // namespace vqz
