#pragma once
// An XML text read into a tree of elements, matched by their local names (a prefix is not part
// of the name), as the programs read their XML files and replies.
#include <QString>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace vqz {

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

// Why and where a text is not well-formed XML.
struct XmlFault {
    QString reason;
    qint64 line = 0;
    qint64 column = 0;
};

// The deepest nesting of elements that a tree holds (the document element is level 1).
inline constexpr std::size_t kMaxXmlDepth = 512;

// The document element of text; none, with the fault, when text is not well-formed XML, has
// no document element, or nests its elements deeper than kMaxXmlDepth.
std::optional<XmlElement> ParseXmlTree(const QString& text, XmlFault& fault);

}  // namespace vqz
