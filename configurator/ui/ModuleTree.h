#pragma once
// The tree of the modules. It tells whether it is handling a key now: a node reached with the
// keys becomes current inside the tree's key handler, and what that sets off may show a box,
// which must wait until the key is handled.
#include <QTreeWidget>

namespace vqz::configurator {

class ModuleTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

    bool HandlingKey() const { return handlingKey_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    bool handlingKey_ = false;
};

}  // namespace vqz::configurator
