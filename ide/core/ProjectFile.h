#pragma once
// A document's "Page" block of the project file: read into an entry, and written from one.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vqz {
struct XmlElement;
}

namespace vqz::ide {

// A parameter of the scenario's main function.
struct Parametr {
    QString name;
    QString type;
    QString comment;
    bool operator==(const Parametr&) const = default;
};

// What one Page element says: the document's kind and name, its parameters and includes (none
// when the element has no such child, so that a document keeps its own), and the files of its
// model and script tabs as the element names them.
struct PageEntry {
    int kind = 0;
    QString name;
    std::optional<std::vector<Parametr>> parameters;
    std::optional<QStringList> includes;
    std::optional<QString> modelFile;
    std::optional<QString> scriptFile;
    bool operator==(const PageEntry&) const = default;
};

// The entry with the files of its kind's tabs named: a file-name element that the entry lacks
// names the document's own file (its name with ".mmd" or ".mv"), so that a document never
// opens empty over a file it did not read. Other kinds have no files.
PageEntry WithOwnFileNames(PageEntry entry);

// Lines of the project file that carry a line feed of their own before their CR LF.
inline const QString kLf = QStringLiteral("\n");

// Appends the entry's Page block.
void WritePageXml(const PageEntry& entry, QStringList& lines);
// Reads one Page element; throws when its "type" is missing or not a decimal number.
PageEntry ReadPageXml(const XmlElement& element);
// The "type" attribute of a Page element; throws when it is missing or not a decimal number.
int PageKind(const XmlElement& element);

}  // namespace vqz::ide
