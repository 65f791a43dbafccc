#pragma once
// The IDE's XML files (project and model) are written as text lines, one tag or one text per
// line. Values and texts are escaped, so any name or comment reads back as it was written.
#include <QString>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

namespace vqz::ide {

using XmlAttributes = std::vector<std::pair<QString, QString>>;

// " name="value"" for each attribute, in order, values escaped.
QString XmlAttributeText(const XmlAttributes& attributes);
// "<tag" + attributes + ">".
QString XmlStartTag(const QString& tag, const XmlAttributes& attributes = {});
QString XmlEndTag(const QString& tag);
// "&", "<" and ">" as entities; in an attribute also the double quote, tab and line ends.
QString EscapeXmlText(const QString& text);
QString EscapeXmlAttribute(const QString& value);

// Appends one line.
void AddLine(QStringList& lines, const QString& text);
// Appends three lines: "<" tag " " attributes ">", the text, "</" tag ">". attributes is the
// ready attribute text (see XmlAttributeText), without a leading blank.
void AddElement(QStringList& lines, const QString& text, const QString& tag, const QString& attributes);

// The lines, each ended by CR LF, in Windows-1251, written atomically. Throws
// std::runtime_error naming the file (or the character that Windows-1251 cannot hold); the
// previous file is then untouched.
void SaveXmlLines(const QString& path, const QStringList& lines);
// Bytes already encoded (a file as it was read), written atomically as above.
void SaveXmlBytes(const QString& path, const std::string& bytes);

}  // namespace vqz::ide
