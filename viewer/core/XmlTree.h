#pragma once
// A small element tree of an XML reply, read by the position of its elements as the journal
// views need it: an element's children in document order and an element's text.
#include <QString>
#include <stdexcept>
#include <vector>

namespace vqz {

class XmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct XmlElement {
    QString name;
    std::vector<XmlElement> children;
    QString text;  // the character data directly inside the element

    // The element's text; throws XmlError when it holds child elements.
    QString Text() const;
};

// The document element of text; throws XmlError when text is not well-formed XML.
XmlElement ParseXml(const QString& text);

}  // namespace vqz
