#pragma once
// A document's "Page" block of the project file, written and read.
#include <QStringList>

namespace vqz {
struct XmlElement;
}

namespace vqz::ide {

class CPage;

// Lines of the project file that carry a line feed of their own before their CR LF.
inline const QString kLf = QStringLiteral("\n");

// Appends the document's Page block.
void WritePageXml(const CPage& page, QStringList& lines);
// Reads one Page element into a document already constructed: its parameters, includes and
// the files of its model and script tabs.
void ReadPageXml(CPage& page, const XmlElement& element);
// The "type" attribute of a Page element; throws when it is missing or not a decimal number.
int PageKind(const XmlElement& element);

}  // namespace vqz::ide
