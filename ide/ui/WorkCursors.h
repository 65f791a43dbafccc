#pragma once
// The seven work cursors (screen cursor numbers 5 to 11), drawn here: 32x32, black and white.
#include <QCursor>

namespace vqz::ide {

// The cursor of a work cursor number (crDef..crPaste); the arrow for any other number.
QCursor WorkCursorShape(int number);

}  // namespace vqz::ide
