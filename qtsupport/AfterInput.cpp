/*
 * Defers a call to the event loop and names the event types whose handlers must defer their boxes.
 */
#include "qtsupport/AfterInput.h"

#include <QMetaObject>

namespace vqz {

void AfterInput(QObject* context, std::function<void()> call) {
    // A queued call runs only once control is back in the loop.
    QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}

bool IsInputEvent(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

}  // namespace vqz
