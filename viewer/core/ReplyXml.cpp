#include "viewer/core/ReplyXml.h"

#include "qtsupport/QtLanguage.h"

namespace vqz::viewer {

QString LeafText(const XmlElement& element) {
    if (!element.children.empty()) throw XmlError("Element does not contain a single text node");
    return element.text;
}

XmlElement ParseXml(const QString& text) {
    XmlFault fault;
    std::optional<XmlElement> root = ParseXmlTree(text, fault);
    if (!root)
        throw XmlError(Tr("mesXmlError", "Ошибка в XML-ответе адаптера: %1 (строка %2, столбец %3)")
                           .arg(fault.reason)
                           .arg(fault.line)
                           .arg(fault.column)
                           .toStdString());
    return std::move(*root);
}

}  // namespace vqz::viewer
