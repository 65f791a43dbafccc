#pragma once
// A dialog or message box is at least as wide as its caption needs: the window manager cuts a
// caption that its title bar cannot hold ("VQZ R…order").
class QWidget;

namespace vqz {

// The width a window needs for its caption to show whole in the title bar: the caption in a bold
// title font, with room for the window's icon and buttons beside it.
int CaptionWidth(const QWidget& window);

// Makes a dialog at least as wide as its caption needs; call it once the caption is set. A
// fixed-width dialog keeps its fixed width if that is enough and grows to the caption's
// otherwise. A message box, which sizes itself when it is shown, gets an empty row in its
// layout that holds it that wide (call it once per box).
void FitCaption(QWidget& window);

}  // namespace vqz
