#pragma once
// The lines of one source as the preprocessor reads them: an open document's lines, or a text
// read from disk split at its line ends. A text keeps where each line starts rather than a view
// of it, a quarter of the memory on a long script.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vqz {

class SourceLines {
public:
    SourceLines() = default;
    // The lines of text, split at LF or CR LF: every other byte is kept, NUL included, and a
    // final line end starts no further line. The text must outlive this.
    explicit SourceLines(std::string_view text);

    // An open document's lines, which must outlive this.
    explicit SourceLines(const std::vector<std::string>& lines) : views_(lines.begin(), lines.end()) {}
    void clear() { *this = SourceLines(); }

    std::size_t size() const { return views_.empty() ? starts_.size() : views_.size(); }
    bool empty() const { return size() == 0; }
    std::string_view operator[](std::size_t index) const {
        if (!views_.empty()) return views_[index];
        return Line(text_, starts_[index], index + 1 < starts_.size() ? starts_[index + 1] - 1 : lastEnd_);
    }

private:
    // The line of text from start to its line end at end (an LF, or the end of the text).
    static std::string_view Line(std::string_view text, std::size_t start, std::size_t end) {
        if (end != text.size() && end > start && text[end - 1] == '\r') --end;
        return text.substr(start, end - start);
    }

    std::string_view text_;
    std::vector<std::uint32_t> starts_;     // of a text's lines
    std::size_t lastEnd_ = 0;               // where the text's last line ends: its LF, or the end
    std::vector<std::string_view> views_;   // of a document's lines, or of a text past 4 GiB
};

}  // namespace vqz
