#pragma once
// The IDE's XML files read into a tree of elements (qtsupport/XmlTree.h). The file's bytes are
// Windows-1251 whatever it declares.
#include <QString>
#include <stdexcept>

#include "qtsupport/XmlTree.h"

namespace vqz::ide {

// A file that is not well-formed XML; the message names the file, the line and the fault.
class EXmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The document element. Throws EXmlError.
XmlElement ParseXmlText(const QString& text, const QString& origin);
// Reads the file first; a file that cannot be read throws the file error.
XmlElement ReadXmlFile(const QString& path);

}  // namespace vqz::ide
