#pragma once
// The compiler's view of the open documents: each document's name and its script editor's
// current text as Windows-1251 lines, taken when the source is made (a compilation runs at
// once on the window thread). Files on disk are read from the folder given.
#include <QString>

#include "compiler/SourceProvider.h"

namespace vqz::ide {

class CPageList;

class CPagesSource : public ISourceProvider {
public:
    // Throws EncodingError when an editor holds a character that Windows-1251 cannot hold.
    CPagesSource(const CPageList& pages, const QString& folder);

    const std::vector<OpenDocument>& OpenDocuments() const override { return files_.OpenDocuments(); }
    bool ReadDiskFile(const std::string& name, std::string& text) const override {
        return files_.ReadDiskFile(name, text);
    }

private:
    SourceFiles files_;
};

}  // namespace vqz::ide
