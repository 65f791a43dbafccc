#pragma once
// A message box runs its own event loop, and in that loop the widget whose key, text, paste or
// drop handler raised the box may go (an item view deletes the cell editor that lost the focus to
// the box) while the handler, still on the stack, holds it. Such handlers never show a box
// themselves: they refuse the input at once and show the box through AfterInput, once the
// handler has returned.
#include <QEvent>
#include <QObject>
#include <functional>

namespace vqz {

// Runs call from the event loop, after the event being handled now. It is dropped if context is
// destroyed first.
void AfterInput(QObject* context, std::function<void()> call);

// Whether an event of this type is input whose handlers must not show a box: keys, text from
// an input method, a shortcut, a drop.
bool IsInputEvent(QEvent::Type type);

}  // namespace vqz
