#include "viewer/core/XmlTree.h"

#include <QXmlStreamReader>

namespace vqz {

QString XmlElement::Text() const {
    if (!children.empty()) throw XmlError("Element does not contain a single text node");
    return text;
}

XmlElement ParseXml(const QString& text) {
    QXmlStreamReader reader(text);
    XmlElement root;
    std::vector<XmlElement*> open;
    bool haveRoot = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartElement: {
                XmlElement* element;
                if (open.empty()) {
                    root.name = reader.name().toString();
                    element = &root;
                    haveRoot = true;
                } else {
                    open.back()->children.push_back({reader.name().toString(), {}, {}});
                    element = &open.back()->children.back();
                }
                open.push_back(element);
                break;
            }
            case QXmlStreamReader::EndElement: open.pop_back(); break;
            case QXmlStreamReader::Characters:
                if (!open.empty()) open.back()->text += reader.text();
                break;
            default: break;
        }
    }
    if (reader.hasError() || !haveRoot) {
        const QString why = reader.hasError() ? reader.errorString() : QStringLiteral("no document element");
        throw XmlError(QStringLiteral("XML: %1 (line %2, column %3)")
                           .arg(why)
                           .arg(reader.lineNumber())
                           .arg(reader.columnNumber())
                           .toStdString());
    }
    return root;
}

}  // namespace vqz
