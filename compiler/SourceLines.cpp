/*
 * Splits a text into lines, keeping each line's start offset when offsets fit 32 bits, and a view
 * per line otherwise.
 */
#include "compiler/SourceLines.h"

#include <limits>

namespace vqz {

SourceLines::SourceLines(std::string_view text) {
    // Counted first, so the list is made once and not copied as it grows.
    std::size_t count = 0;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) ++count;
    // A text longer than the largest uint32_t has offsets that would not fit in starts_, so it
    // keeps views.
    const bool offsets = text.size() <= std::numeric_limits<std::uint32_t>::max();
    if (offsets)
        starts_.reserve(count + 1);
    else
        views_.reserve(count + 1);
    text_ = text;
    // A final LF is left out, so for "a\n" the last line ends at 1 and no empty line follows.
    lastEnd_ = !text.empty() && text.back() == '\n' ? text.size() - 1 : text.size();
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        const std::size_t lineEnd = end == std::string_view::npos ? text.size() : end;
        if (offsets)
            starts_.push_back(static_cast<std::uint32_t>(start));
        else
            views_.push_back(Line(text, start, lineEnd));
        start = lineEnd + 1;
    }
}

}  // namespace vqz
