#pragma once
// Colours as the ".lght" file stores them: 0x00BBGGRR for a plain colour, the high bit set for
// a system colour (its index in the low byte), 0x1FFFFFFF for none (the editor's own colour).
#include <QColor>
#include <QPalette>
#include <cstdint>

namespace vqz::ide {

inline constexpr int32_t clNone = 0x1FFFFFFF;
inline constexpr int32_t clDefault = 0x20000000;
inline constexpr int32_t clWindow = static_cast<int32_t>(0x80000005u);
inline constexpr int32_t clWindowText = static_cast<int32_t>(0x80000008u);

// An invalid QColor for none; a system colour through the palette.
QColor ToolkitColorToQColor(int32_t value, const QPalette& palette);
int32_t ToolkitColorFromQColor(const QColor& color);

}  // namespace vqz::ide
