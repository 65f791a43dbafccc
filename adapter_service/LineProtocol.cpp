/*
 * Splits request lines into fields through FindField, turns numeric fields into 32-bit integers
 * only when the whole text is a number, strips line breaks from reply texts and masks the password
 * of a logged CONNECT_DB line.
 */
#include "adapter_service/LineProtocol.h"

#include <charconv>

#include "platform/LineFields.h"

namespace vqz::adapter {

std::string GetField(std::string_view text, int n, char separator) {
    const FieldSpan field = FindField(text, n, separator);
    return field.start < 0 ? std::string() : std::string(text.substr(field.start, field.length));
}

std::string BoolToText(bool value) { return value ? "1" : "0"; }

std::optional<std::int32_t> ToInt32(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // A lone "+" leaves the empty text and is refused here; from_chars takes no '+' itself, which
    // is why one is dropped first.
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters such as "12a" stop end short and so are refused; out-of-range values
    // fail through ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string WithoutLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

std::string LoggableRequest(std::string_view line) {
    static constexpr std::string_view kConnect = "CONNECT_DB|";
    if (line.substr(0, kConnect.size()) != kConnect) return std::string(line);
    // Fields 1 to 3 stay; field 4 (the password) becomes "***"; the rest stays.
    std::size_t start = 0;
    // Skips three bars: "CONNECT_DB|host|user|pw|x" leaves start at "pw" and gives
    // "CONNECT_DB|host|user|***|x"; with fewer bars the line is returned unchanged.
    for (int i = 1; i < 4; ++i) {
        const std::size_t sep = line.find('|', start);
        if (sep == std::string_view::npos) return std::string(line);
        start = sep + 1;
    }
    const std::size_t end = line.find('|', start);
    std::string out(line.substr(0, start));
    out += "***";
    if (end != std::string_view::npos) out += line.substr(end);
    return out;
}

}  // namespace vqz::adapter
