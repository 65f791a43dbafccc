// The filter's search finds a text wherever the standard search does: beginnings that repeat
// inside the wanted text, matches at either end, texts shorter than what is wanted.
#include "storage_xml/TextSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vqz::storage::test {
namespace {

TEST(TextSearchTest, FindsWhatTheStandardSearchFinds) {
    const struct {
        std::string wanted, text;
    } cases[] = {
        {"", ""},         {"", "abc"},          {"a", ""},           {"abc", "ab"},        {"aab", "aaab"},
        {"abab", "abaabab"}, {"abab", "abaaba"}, {"aaab", "aaaaaaa"}, {"xyz", "xyzabc"},  {"abc", "zzabc"},
        {"\xc6\xd0", "\xd0\xc6\xd0"}, {"ab", "AB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text.find(c.wanted) != std::string::npos, TextSearch(c.wanted).FoundIn(c.text))
            << '"' << c.wanted << "\" in \"" << c.text << '"';

    // Texts over two letters, where partial matches overlap most.
    std::mt19937 random(7);
    const auto textOf = [&](std::size_t size) {
        std::string s;
        for (std::size_t i = 0; i < size; ++i) s += static_cast<char>('a' + random() % 2);
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::string wanted = textOf(1 + random() % 6), text = textOf(random() % 24);
        ASSERT_EQ(text.find(wanted) != std::string::npos, TextSearch(wanted).FoundIn(text))
            << '"' << wanted << "\" in \"" << text << '"';
    }
}

}  // namespace
}  // namespace vqz::storage::test
