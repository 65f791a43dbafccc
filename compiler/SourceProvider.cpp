#include "compiler/SourceProvider.h"

#include "compiler/SourceLines.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

namespace vqz {

bool SourceFiles::ReadDiskFile(const std::string& name, std::string& text) const {
    if (!name.empty() && name.front() == '/') return ReadSourceText(name, text);
    if (folder_.empty()) return false;  // no folder named: nothing is read relative to anywhere
    return ReadSourceText(JoinPath(folder_, name), text);
}

std::vector<std::string> SplitSourceLines(std::string_view text) {
    const SourceLines lines(text);
    std::vector<std::string> result;
    result.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) result.emplace_back(lines[i]);
    return result;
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
