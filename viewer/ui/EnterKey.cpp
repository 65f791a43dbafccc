/*
 * Installs a key filter on a grid that takes Return and Enter for itself and queues the command to
 * run once the key press is handled.
 */
#include "viewer/ui/EnterKey.h"

#include <QAbstractItemView>
#include <QKeyEvent>

#include "qtsupport/AfterInput.h"

namespace vqz::viewer {
namespace {

class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(QAbstractItemView* grid, std::function<void()> command)
        : QObject(grid), command_(std::move(command)) {
        grid->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        AfterInput(this, command_);
        // True keeps the grid from handling the key itself.
        return true;
    }

private:
    std::function<void()> command_;
};

}  // namespace

// No owner is kept: the filter is the grid's child and is deleted with it.
void RunOnEnter(QAbstractItemView* grid, std::function<void()> command) { new EnterKeyFilter(grid, std::move(command)); }

}  // namespace vqz::viewer
