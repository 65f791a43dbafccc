#include "ide/core/ScriptText.h"

#include "platform/Cp1251.h"
#include "qtsupport/QtCp1251.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::ide {

ScriptFileText DecodeScript(std::string_view bytes) {
    ScriptFileText result;
    result.finalLineEnd = !bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r');
    if (result.finalLineEnd) {
        bytes.remove_suffix(bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n" ? 2 : 1);
    }
    std::string lf;
    lf.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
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
        if (const auto bad = FirstUnencodable(lines[i])) {
            const QString message = UnencodableCharMessage(*bad) + QStringLiteral(", ") +
                                    Tr("mesLine", "строка") + QStringLiteral(" %1").arg(i + 1);
            throw EncodingError(*bad, message.toStdString());
        }
        bytes += ToCp1251(lines[i]);
        if (i + 1 < lines.size() || finalLineEnd) bytes += "\r\n";
    }
    return bytes;
}

QString UnencodableCharMessage(char32_t cp) {
    return Tr("mesCharNotInCodePage", "Символ нельзя записать в кодировке Windows-1251") +
           QStringLiteral(": %1").arg(DescribeCharacter(cp));
}

}  // namespace vqz::ide
