#pragma once
// Names and paths of documents and their files.
#include <QString>
#include <stdexcept>

namespace vqz::ide {

// A document name or file name that would reach outside the document's folder.
class EBadDocumentName : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DocumentPath {
    QString dir;   // the folder part, ending in "/", or empty
    QString name;  // the file-name part
};

// Splits a path at its last "/" or "\".
DocumentPath SplitDocumentPath(const QString& path);

// The name with its extension (from its last ".") replaced by ext, which includes the dot.
QString ChangeFileExt(const QString& name, const QString& ext);
QString WithoutExt(const QString& name);

// Throws EBadDocumentName for an empty name, a name holding "/" or "\", or the name "..": two
// dots inside a name ("v1..2") lead nowhere.
void CheckDocumentName(const QString& name);

// A file name below a document's folder, such as "Deleted Files/flow.~mv" (or with "\\"):
// every part must pass CheckDocumentName. Returns it with "/" separators.
QString CheckSubfolderName(const QString& name);

}  // namespace vqz::ide
