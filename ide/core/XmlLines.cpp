/*
 * Builds XML files as lists of lines and saves them. The escape helpers keep text and attribute
 * values literal inside the markup, and the tag helpers assemble the tags. SaveXmlLines encodes
 * each line as Windows-1251 with CR LF, then SaveXmlBytes writes the result through
 * SaveFileAtomic.
 */
#include "ide/core/XmlLines.h"

#include <stdexcept>

#include "platform/AtomicFile.h"
#include "platform/Cp1251.h"
#include "ide/core/ScriptText.h"
#include "qtsupport/QtCp1251.h"
#include "qtsupport/QtLanguage.h"
#include "qtsupport/SystemReason.h"

namespace vqz::ide {
namespace {

QString WriteFailure(const QString& path) {
    return Tr("mesCantWriteFile", "Не удалось записать файл") + QStringLiteral(" \"%1\": ").arg(path);
}

}  // namespace

QString EscapeXmlText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        // A single pass over the characters means the "&" of a written entity is not escaped
        // again.
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        default: out += c;
        }
    }
    return out;
}

QString EscapeXmlAttribute(const QString& value) {
    QString out = EscapeXmlText(value);
    // This runs after EscapeXmlText, so the references added here keep their "&"; "a\tb" becomes
    // "a&#9;b".
    out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    // A parser turns these into blanks inside a value; as references they come back.
    out.replace(QLatin1Char('\t'), QStringLiteral("&#9;"));
    out.replace(QLatin1Char('\n'), QStringLiteral("&#10;"));
    out.replace(QLatin1Char('\r'), QStringLiteral("&#13;"));
    return out;
}

QString XmlAttributeText(const XmlAttributes& attributes) {
    QString text;
    // Each attribute has a leading blank, so empty attributes give an empty string and a bare
    // "<Tag>".
    for (const auto& [name, value] : attributes)
        text += QLatin1Char(' ') + name + QStringLiteral("=\"") + EscapeXmlAttribute(value) + QLatin1Char('"');
    return text;
}

QString XmlStartTag(const QString& tag, const XmlAttributes& attributes) {
    return QLatin1Char('<') + tag + XmlAttributeText(attributes) + QLatin1Char('>');
}

QString XmlEndTag(const QString& tag) {
    return QStringLiteral("</") + tag + QLatin1Char('>');
}

void AddLine(QStringList& lines, const QString& text) {
    lines.append(text);
}

void AddElement(QStringList& lines, const QString& text, const QString& tag, const QString& attributes) {
    lines.append(QLatin1Char('<') + tag + QLatin1Char(' ') + attributes + QLatin1Char('>'));
    lines.append(EscapeXmlText(text));
    lines.append(XmlEndTag(tag));
}

void SaveXmlLines(const QString& path, const QStringList& lines) {
    std::string bytes;
    for (const QString& line : lines) {
        try {
            // An unencodable character stops the save before anything is written, and the error
            // names the path and the character.
            bytes += ToCp1251(line);
        } catch (const EncodingError& error) {
            throw std::runtime_error((WriteFailure(path) + UnencodableCharMessage(error.codePoint)).toStdString());
        }
        // Every line, the last one included, ends in CR LF.
        bytes += "\r\n";
    }
    SaveXmlBytes(path, bytes);
}

void SaveXmlBytes(const QString& path, const std::string& bytes) {
    int code = 0;
    if (!SaveFileAtomic(path.toStdString(), bytes, nullptr, &code))
        throw std::runtime_error((WriteFailure(path) + SystemReason(code)).toStdString());
}

}  // namespace vqz::ide
