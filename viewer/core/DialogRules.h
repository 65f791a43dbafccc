#pragma once
// The input rules of the options and query dialogs, without widgets.
#include <QString>
#include <array>
#include <optional>

namespace vqz::viewer {

// True when text is a decimal 32-bit integer, an optional sign included.
bool ConvertsToInteger(const QString& text, int* value = nullptr);

// The stored address split at its first three dots; an address with fewer dots leaves the
// leading boxes empty and puts the rest into the last one.
std::array<QString, 4> SplitAddress(const QString& address);
// The four boxes joined by dots; nothing while any box is empty.
std::optional<QString> JoinAddress(const std::array<QString, 4>& boxes);

enum class AddressBoxStep {
    Keep,     // leave the text
    Clear,    // a number above 255: clear the box
    Advance,  // three digits of a number: move on to the next box (which is cleared)
};
AddressBoxStep AddressBoxRule(const QString& text);

inline constexpr int kMaxFolderLength = 255;

}  // namespace vqz::viewer
