/*
 * Builds in-memory documents from test texts and renders reporter rows as UTF-8 strings that tests
 * can compare.
 */
#include "SourceFixture.h"

#include "platform/Cp1251.h"

namespace vqz::test {

SourceFiles Documents(std::initializer_list<std::pair<std::string, std::string>> documents,
                      const std::string& folder) {
    SourceFiles files(folder);
    for (const auto& [name, text] : documents) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        // Each line feed ends a line. Carriage returns stay in the text here, unlike in
        // SplitSourceLines.
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        // The text after the last line feed is always kept, so "a\n" gives {"a", ""} and "" gives
        // {""}.
        lines.push_back(text.substr(start));
        files.AddDocument({name, lines});
    }
    return files;
}

std::vector<std::string> RowTexts(const ErrorRowList& rows) {
    std::vector<std::string> texts;
    // Key and value are joined first and converted as one string.
    for (const ErrorRow& row : rows.rows) texts.push_back(Cp1251ToUtf8(row.key + " | " + row.value));
    return texts;
}

}  // namespace vqz::test
