#pragma once
// Where the compiler reads its sources: the open documents first (their editor texts, unsaved
// edits included), and only for the main file, when no open document matches it, the disk.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vqz {

struct OpenDocument {
    std::string name;  // the document's name, e.g. "calls" (a folder, if any, is ignored)
    std::optional<std::vector<std::string>> lines;  // editor lines without line ends; none without an editor
};

class ISourceProvider {
public:
    virtual ~ISourceProvider() = default;
    // The open documents in tab order.
    virtual const std::vector<OpenDocument>& OpenDocuments() const = 0;
    // Reads a whole file from disk (split into lines as SplitSourceLines does). A name without
    // folder is taken in the provider's own folder, never in the process's current folder (no
    // folder: not found). False when the file cannot be read.
    virtual bool ReadDiskFile(const std::string& name, std::string& text) const = 0;
};

// The provider for callers without an editor: a list of documents and a folder on disk.
class SourceFiles : public ISourceProvider {
public:
    explicit SourceFiles(std::string folder, std::vector<OpenDocument> documents = {})
        : folder_(std::move(folder)), documents_(std::move(documents)) {}

    const std::vector<OpenDocument>& OpenDocuments() const override { return documents_; }
    bool ReadDiskFile(const std::string& name, std::string& text) const override;

    void AddDocument(OpenDocument document) { documents_.push_back(std::move(document)); }
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
    std::vector<OpenDocument> documents_;
};

// Splits a text into lines at LF or CR LF. Every byte is kept (NUL included), lines of any
// length; a final line end does not start another line.
std::vector<std::string> SplitSourceLines(std::string_view text);

// Reads a whole file; false when it cannot be opened or read.
bool ReadSourceText(const std::string& path, std::string& text);
// Reads a whole file as source lines; false when it cannot be opened or read.
bool ReadSourceLines(const std::string& path, std::vector<std::string>& lines);

}  // namespace vqz
