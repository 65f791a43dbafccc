/*
 * Reads XML text into an XmlElement tree with a streaming reader, keeping a stack of pointers to
 * the elements still open so each start tag is added to the innermost one. Attribute lookups scan
 * an element's flat list. Any reader error, a missing document element or nesting past
 * kMaxXmlDepth ends the read with no tree and the fault filled in.
 */
#include "qtsupport/XmlTree.h"

#include <QXmlStreamReader>

#include "qtsupport/QtLanguage.h"

namespace vqz {

const QString* XmlElement::Attribute(const QString& attributeName) const {
    // Linear scan, first match wins: with namespace processing, two attributes that share a local
    // name under different prefixes are both kept, and only the first is found.
    for (const auto& [key, value] : attributes)
        if (key == attributeName) return &value;
    return nullptr;
}

QString XmlElement::Value(const QString& attributeName) const {
    const QString* value = Attribute(attributeName);
    return value ? *value : QString();
}

std::optional<XmlElement> ParseXmlTree(const QString& text, XmlFault& fault) {
    // Text decoded already: the reader ignores the declared encoding.
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(true);
    XmlElement root;
    // The stack holds the path from root to the innermost open element. Its pointers stay valid:
    // only the innermost element's children grow, and any child of it that a reallocation moves
    // has already been closed and popped.
    std::vector<XmlElement*> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // With 512 elements open, the next start tag would be level 513 and is refused.
            if (open.size() >= kMaxXmlDepth) {
                // Each level of the tree costs a frame of the stack wherever it is copied or
                // destroyed: a text nested deeper than any document of the programs is refused.
                fault.reason = Tr("mesXmlTooDeep", "элементы вложены глубже %1 уровней").arg(kMaxXmlDepth);
                fault.line = reader.lineNumber();
                fault.column = reader.columnNumber();
                return std::nullopt;
            }
            XmlElement element;
            element.name = reader.name().toString();
            for (const QXmlStreamAttribute& a : reader.attributes())
                element.attributes.emplace_back(a.name().toString(), a.value().toString());
            if (open.empty()) {
                root = std::move(element);
                open.push_back(&root);
            } else {
                open.back()->children.push_back(std::move(element));
                // Takes the address of the element as stored in the vector, since the local
                // element was moved from.
                open.push_back(&open.back()->children.back());
            }
            break;
        }
        case QXmlStreamReader::EndElement: open.pop_back(); break;
        case QXmlStreamReader::Characters:
            // Text outside any element is dropped; text split around children or comments is
            // joined, so <a>x<b/>y</a> gives a the text "xy".
            if (!open.empty()) open.back()->text += reader.text();
            break;
        default: break;
        }
    }
    // The reader's own error is tested first, so its message wins over the
    // missing-document-element reason; root.name stays empty only when no start tag was read.
    if (reader.hasError() || root.name.isEmpty()) {
        fault.reason = reader.hasError() ? reader.errorString() : Tr("mesXmlNoDocumentElement", "в документе нет корневого элемента");
        fault.line = reader.lineNumber();
        fault.column = reader.columnNumber();
        return std::nullopt;
    }
    return root;
}

}  // namespace vqz
