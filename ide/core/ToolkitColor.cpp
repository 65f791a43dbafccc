/*
 * Converts between stored 32-bit colour values and QColor. Plain colours unpack from 0x00BBGGRR,
 * system colours map their low byte to a palette role, and none or default becomes an invalid
 * QColor.
 */
#include "ide/core/ToolkitColor.h"

namespace vqz::ide {
namespace {

QPalette::ColorRole SystemColorRole(int index) {
    switch (index) {
    case 5: return QPalette::Base;              // window background
    case 6: return QPalette::Dark;              // window frame
    case 7: return QPalette::WindowText;        // menu text
    case 8: return QPalette::Text;              // window text
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;           // button face
    case 16: return QPalette::Dark;             // button shadow
    case 17: return QPalette::PlaceholderText;  // grey text
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;
    case 21: return QPalette::Shadow;
    case 22: return QPalette::Midlight;
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    // An index not listed, 0 among them, falls back to the palette's Window colour.
    default: return QPalette::Window;
    }
}

}  // namespace

QColor ToolkitColorToQColor(int32_t value, const QPalette& palette) {
    if (value == clNone || value == clDefault) return {};
    const auto bits = static_cast<uint32_t>(value);
    // clWindow, 0x80000005, has the high bit set and index 5, so it takes the palette's Base
    // colour.
    if (bits & 0x80000000u) return palette.color(SystemColorRole(static_cast<int>(bits & 0xFF)));
    // Red is the low byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                  static_cast<int>((bits >> 16) & 0xFF));
}

int32_t ToolkitColorFromQColor(const QColor& color) {
    // An invalid colour is stored as clNone; a valid one is stored as plain RGB, losing alpha and
    // any system role.
    if (!color.isValid()) return clNone;
    return static_cast<int32_t>(static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
                                (static_cast<uint32_t>(color.blue()) << 16));
}

}  // namespace vqz::ide
