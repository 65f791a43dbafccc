#pragma once
// QString <-> Windows-1251: the only way Qt code turns text into file or wire bytes and back.
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace vqz {

QString FromCp1251(std::string_view bytes);

// Throws EncodingError (platform/Cp1251.h) for a character that Windows-1251 cannot hold.
std::string ToCp1251(const QString& text);

// The first character of text that Windows-1251 cannot hold, if any.
std::optional<char32_t> FirstUnencodable(const QString& text);

// "'X' (U+XXXX)", for messages that name a refused character.
QString DescribeCharacter(char32_t cp);

}  // namespace vqz
