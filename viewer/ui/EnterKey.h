#pragma once
// Enter (either key) on a grid runs a command, as a double click does. The command may show a
// box, whose own event loop must not run inside the grid's key handler: it runs once the key is
// handled (AfterInput), and not at all if the grid is gone by then.
#include <functional>

class QAbstractItemView;

namespace vqz::viewer {

void RunOnEnter(QAbstractItemView* grid, std::function<void()> command);

}  // namespace vqz::viewer
