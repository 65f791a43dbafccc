#pragma once
// The images of the edit commands (cut, copy, paste, select all): the desktop's own icons where
// its icon theme has them, else clear pictures drawn here.
#include <QIcon>
#include <functional>

class QPainter;

namespace vqz::ide {

enum class EditIcon { Cut, Copy, Paste, SelectAll, NewScript, AddFile };

// For cut, copy, paste and select all: the theme's icon ("edit-cut", "edit-copy", "edit-paste",
// "edit-select-all"), else the drawn one.
QIcon EditCommandIcon(EditIcon icon);
// The drawn picture alone, 16 by 16.
QIcon DrawnEditIcon(EditIcon icon);

// A square picture of that size drawn by draw on a transparent ground, smoothed.
QIcon PaintedIcon(int size, const std::function<void(QPainter&)>& draw);

}  // namespace vqz::ide
