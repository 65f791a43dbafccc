/*
 * Converts between QString and Windows-1251 bytes by way of UTF-8 std::string and the platform
 * converters, and finds the first character the code page cannot hold.
 */
#include "qtsupport/QtCp1251.h"

#include <QList>

#include "platform/Cp1251.h"

namespace vqz {

QString FromCp1251(std::string_view bytes) {
    return QString::fromStdString(Cp1251ToUtf8(bytes));
}

std::string ToCp1251(const QString& text) {
    return Utf8ToCp1251(text.toStdString());
}

std::optional<char32_t> FirstUnencodable(const QString& text) {
    for (const char32_t cp : text.toUcs4()) {
        // A negative result means the code point has no Windows-1251 byte.
        if (CodePointToCp1251(cp) < 0) return cp;
    }
    return std::nullopt;
}

QString DescribeCharacter(char32_t cp) {
    // At least four upper-case hex digits, e.g. 0x41 gives "'A' (U+0041)".
    const QString hex = QString::number(static_cast<uint>(cp), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return QStringLiteral("'%1' (U+%2)").arg(QString::fromUcs4(&cp, 1), hex);
}

}  // namespace vqz
