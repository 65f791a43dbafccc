/*
 * Checks and reshapes the text typed into the options and query dialogs without any widgets: an
 * integer test, splitting and joining a four-box dotted address, and the step an address box takes
 * as digits are typed.
 */
#include "viewer/core/DialogRules.h"

#include <QStringList>

namespace vqz::viewer {

bool ConvertsToInteger(const QString& text, int* value) {
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    // Empty text or a lone sign is no number: for "-" the index reaches the end here.
    if (i == text.size()) return false;
    for (qsizetype j = i; j < text.size(); ++j)
        if (text[j] < QLatin1Char('0') || text[j] > QLatin1Char('9')) return false;
    bool ok = false;
    // Only digits follow the sign by now, so toInt decides just the range: "2147483648" fails.
    const int number = text.toInt(&ok);
    if (ok && value) *value = number;
    return ok;
}

std::array<QString, 4> SplitAddress(const QString& address) {
    std::array<QString, 4> boxes;
    QString rest = address;
    for (int i = 0; i < 3; ++i) {
        const qsizetype dot = rest.indexOf(QLatin1Char('.'));
        // A missing dot skips its box: "10.5" gives "10", "", "", "5".
        if (dot < 0) continue;
        boxes[i] = rest.left(dot);
        rest.remove(0, dot + 1);
    }
    boxes[3] = rest;
    return boxes;
}

std::optional<QString> JoinAddress(const std::array<QString, 4>& boxes) {
    for (const QString& box : boxes)
        if (box.isEmpty()) return std::nullopt;
    return QStringList{boxes[0], boxes[1], boxes[2], boxes[3]}.join(QLatin1Char('.'));
}

AddressBoxStep AddressBoxRule(const QString& text) {
    int value = 0;
    if (!ConvertsToInteger(text, &value)) return AddressBoxStep::Keep;
    if (value > 255) return AddressBoxStep::Clear;
    // The length counts a sign, so "+12" advances as "123" does; "25" keeps and "300" clears.
    return text.size() == 3 ? AddressBoxStep::Advance : AddressBoxStep::Keep;
}

}  // namespace vqz::viewer
