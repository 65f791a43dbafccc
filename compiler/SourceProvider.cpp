#include "compiler/SourceProvider.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/Paths.h"

namespace vqz {

bool SourceFiles::ReadDiskFile(const std::string& name, std::vector<std::string>& lines) const {
    if (!name.empty() && name.front() == '/') return ReadSourceLines(name, lines);
    if (folder_.empty()) return false;  // no folder named: nothing is read relative to anywhere
    return ReadSourceLines(JoinPath(folder_, name), lines);
}

std::vector<std::string> SplitSourceLines(const std::string& text) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) end = text.size();
        std::size_t stop = end;
        if (end != text.size() && stop > start && text[stop - 1] == '\r') --stop;
        lines.emplace_back(text, start, stop - start);
        start = next;
    }
    return lines;
}

bool ReadSourceLines(const std::string& path, std::vector<std::string>& lines) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    std::string text(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    // The whole file in one read; a file that shrank meanwhile is read as far as it goes.
    in.read(text.data(), size);
    if (in.bad()) return false;
    text.resize(static_cast<std::size_t>(in.gcount()));
    lines = SplitSourceLines(text);
    return true;
}

}  // namespace vqz
