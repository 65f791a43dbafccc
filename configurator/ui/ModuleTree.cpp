#include "configurator/ui/ModuleTree.h"

#include <QScopedValueRollback>

namespace vqz::configurator {

void ModuleTree::keyPressEvent(QKeyEvent* event) {
    const QScopedValueRollback<bool> inKey(handlingKey_, true);
    QTreeWidget::keyPressEvent(event);
}

// Text from an input method moves to the node it begins, as typed keys do.
void ModuleTree::inputMethodEvent(QInputMethodEvent* event) {
    const QScopedValueRollback<bool> inKey(handlingKey_, true);
    QTreeWidget::inputMethodEvent(event);
}

}  // namespace vqz::configurator
