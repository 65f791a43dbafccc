#pragma once
// The IDE's XML files read into a tree of elements, matched by their local names (a prefix
// is not part of the name). The file's bytes are Windows-1251 whatever it declares.
#include <QString>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vqz {

// A file that is not well-formed XML; the message names the file, the line and the fault.
class EXmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct XmlElement {
    QString name;  // local name
    std::vector<std::pair<QString, QString>> attributes;  // local names, unescaped values
    QString text;  // the character data directly inside, unescaped
    std::vector<XmlElement> children;

    // The value of an attribute, none when absent.
    const QString* Attribute(const QString& name) const;
    // The attribute's value or an empty text.
    QString Value(const QString& name) const;
};

// The document element. Throws EXmlError.
XmlElement ParseXmlText(const QString& text, const QString& origin);
// Reads the file first; a file that cannot be read throws the file error.
XmlElement ReadXmlFile(const QString& path);

}  // namespace vqz
