#include "compiler/SourceProvider.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Paths.h"

namespace vqz {

bool SourceFiles::ReadDiskFile(const std::string& name, std::vector<std::string>& lines) const {
    if (!name.empty() && name.front() == '/') return ReadSourceLines(name, lines);
    if (folder_.empty()) return false;  // no folder named: nothing is read relative to anywhere
    return ReadSourceLines(JoinPath(folder_, name), lines);
}

std::vector<std::string> SplitSourceLines(const std::string& text) {
    std::vector<std::string> lines;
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
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return false;
    lines = SplitSourceLines(text.str());
    return true;
}

}  // namespace vqz
