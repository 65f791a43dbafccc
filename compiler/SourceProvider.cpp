#include "compiler/SourceProvider.h"

#include <filesystem>

#include "platform/AtomicFile.h"
#include "platform/Paths.h"

namespace vqz {

bool SourceFiles::ReadDiskFile(const std::string& name, std::string& text) const {
    if (!name.empty() && name.front() == '/') return ReadSourceText(name, text);
    if (folder_.empty()) return false;  // no folder named: nothing is read relative to anywhere
    return ReadSourceText(JoinPath(folder_, name), text);
}

std::vector<std::string_view> SplitSourceLineViews(std::string_view text) {
    std::vector<std::string_view> lines;
    // Counted first, so the list is made once and not copied as it grows.
    std::size_t count = 1;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) ++count;
    lines.reserve(count);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        std::size_t stop = end;
        if (end != text.size() && stop > start && text[stop - 1] == '\r') --stop;
        lines.push_back(text.substr(start, stop - start));
        start = next;
    }
    return lines;
}

std::vector<std::string> SplitSourceLines(std::string_view text) {
    const std::vector<std::string_view> views = SplitSourceLineViews(text);
    return {views.begin(), views.end()};
}

bool ReadSourceText(const std::string& path, std::string& text) {
    // The whole file in one go; only a regular file is read (a FIFO under the name never stalls).
    RegularFileRead read = ReadRegularFile(path);
    if (read.status != RegularFileRead::Status::Read) return false;
    text = std::move(read.bytes);
    return true;
}

bool ReadSourceLines(const std::string& path, std::vector<std::string>& lines) {
    std::string text;
    if (!ReadSourceText(path, text)) return false;
    lines = SplitSourceLines(text);
    return true;
}

}  // namespace vqz
