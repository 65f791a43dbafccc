/*
 * Converts script files between Windows-1251 bytes and editor text. DecodeScript keeps the bytes,
 * whether there was a final line end, and the text with every line end turned into "\n".
 * EncodeScript returns the kept bytes when the text is unchanged, and otherwise writes CR LF lines
 * through EncodeOrRefuse.
 */
#include "ide/core/ScriptText.h"

#include "platform/Cp1251.h"
#include "qtsupport/QtCp1251.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::ide {

ScriptFileText DecodeScript(std::string_view bytes) {
    ScriptFileText result;
    result.bytes = bytes;
    result.finalLineEnd = !bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r');
    if (result.finalLineEnd) {
        // Only one final line end is dropped: "a\r\n\r\n" keeps "a\r\n", whose text "a\n" has an
        // empty last line.
        bytes.remove_suffix(bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n" ? 2 : 1);
    }
    std::string lf;
    lf.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            // CR LF counts as one line end, and a lone CR or LF as one each, so "\n\r" is two.
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            lf += '\n';
        } else {
            lf += bytes[i];
        }
    }
    result.text = FromCp1251(lf);
    return result;
}

std::string EncodeScript(const QStringList& lines, bool finalLineEnd) {
    std::string bytes;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        bytes += EncodeOrRefuse(lines[i], LinePlace(i + 1));
        // A last line that is empty has a line end before it only: without one of its own
        // the file would read back without that line.
        if (i + 1 < lines.size() || finalLineEnd || lines[i].isEmpty()) bytes += "\r\n";
    }
    return bytes;
}

std::string EncodeScript(const QStringList& lines, const ScriptFileText& file) {
    // When nothing changed, the file's own line ends and form come back byte for byte.
    if (lines.join(QLatin1Char('\n')) == file.text) return file.bytes;
    return EncodeScript(lines, file.finalLineEnd);
}

std::string EncodeOrRefuse(const QString& text, const QString& place) {
    if (const auto bad = FirstUnencodable(text)) {
        // An empty place adds nothing, leaving only the character's message.
        const QString message = UnencodableCharMessage(*bad) + (place.isEmpty() ? QString() : QStringLiteral(", ") + place);
        throw EncodingError(*bad, message.toStdString());
    }
    return ToCp1251(text);
}

QString LinePlace(qsizetype line) {
    return Tr("mesLine", "строка") + QStringLiteral(" %1").arg(line);
}

QString UnencodableCharMessage(char32_t cp) {
    return Tr("mesCharNotInCodePage", "Символ нельзя записать в кодировке Windows-1251") +
           QStringLiteral(": %1").arg(DescribeCharacter(cp));
}

}  // namespace vqz::ide
