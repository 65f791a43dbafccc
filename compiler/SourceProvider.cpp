#include "compiler/SourceProvider.h"

#include <filesystem>
#include <fstream>

#include "platform/Paths.h"

namespace vqz {

bool SourceFiles::ReadDiskFile(const std::string& name, std::string& text) const {
    if (!name.empty() && name.front() == '/') return ReadSourceText(name, text);
    if (folder_.empty()) return false;  // no folder named: nothing is read relative to anywhere
    return ReadSourceText(JoinPath(folder_, name), text);
}

std::vector<std::string_view> SplitSourceLineViews(std::string_view text) {
    std::vector<std::string_view> lines;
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
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    text.assign(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    // The whole file in one read; a file that shrank meanwhile is read as far as it goes.
    in.read(text.data(), size);
    if (in.bad()) return false;
    text.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

bool ReadSourceLines(const std::string& path, std::vector<std::string>& lines) {
    std::string text;
    if (!ReadSourceText(path, text)) return false;
    lines = SplitSourceLines(text);
    return true;
}

}  // namespace vqz
