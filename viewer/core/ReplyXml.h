#pragma once
// The XML replies of the journal service, read by the position of their elements as the
// journal views need them: an element's children in document order and an element's text.
#include <QString>
#include <stdexcept>

#include "qtsupport/XmlTree.h"

namespace vqz::viewer {

class XmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The element's text; throws XmlError when it holds child elements.
QString LeafText(const XmlElement& element);

// The document element of text; throws XmlError when text is not well-formed XML.
XmlElement ParseXml(const QString& text);

}  // namespace vqz::viewer
