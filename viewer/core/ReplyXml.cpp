#include "viewer/core/ReplyXml.h"

namespace vqz::viewer {

QString LeafText(const XmlElement& element) {
    if (!element.children.empty()) throw XmlError("Element does not contain a single text node");
    return element.text;
}

XmlElement ParseXml(const QString& text) {
    XmlFault fault;
    std::optional<XmlElement> root = ParseXmlTree(text, fault);
    if (!root)
        throw XmlError(QStringLiteral("XML: %1 (line %2, column %3)")
                           .arg(fault.reason)
                           .arg(fault.line)
                           .arg(fault.column)
                           .toStdString());
    return std::move(*root);
}

}  // namespace vqz::viewer
