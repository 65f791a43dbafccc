/*
 * Parses XML text into its document element, turning a parse fault into an EXmlError that names
 * the origin, the line and the reason. ReadXmlFile reads the file and decodes it from Windows-1251
 * before parsing.
 */
#include "ide/core/XmlFile.h"

#include "ide/core/FileErrors.h"
#include "platform/AtomicFile.h"
#include "qtsupport/QtCp1251.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::ide {

XmlElement ParseXmlText(const QString& text, const QString& origin) {
    XmlFault fault;
    std::optional<XmlElement> root = ParseXmlTree(text, fault);
    if (!root)
        throw EXmlError(QStringLiteral("%1 \"%2\" (%3): %4")
                            .arg(Tr("mesBadXml", "Ошибка в XML файле"), origin)
                            .arg(fault.line)
                            .arg(fault.reason)
                            .toStdString());
    return std::move(*root);
}

XmlElement ReadXmlFile(const QString& path) {
    return ParseXmlText(FromCp1251(ReadFileOrThrow(path)), path);
}

}  // namespace vqz::ide
