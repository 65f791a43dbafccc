#pragma once
// The pictures of the action kinds: 32 x 32 on the canvas, 16 x 16 in the palette. Index 0
// is the pointer tool.
#include <QImage>

namespace vqz::ide {

// The picture of a kind (0 to 6) at a size of 16 or 32 pixels; a blank one for other kinds.
QImage ComponentImage(int kind, int size);

}  // namespace vqz::ide
