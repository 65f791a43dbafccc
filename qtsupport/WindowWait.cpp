/*
 * Holds back user input across the application while an event loop waits. Started installs an
 * application-wide event filter and the wait cursor and shows the wait text; Finished removes
 * both, clears the text and closes the windows whose close was asked meanwhile. The filter lets
 * Escape call EndWait, swallows keys, clicks, wheel and context menus, and turns a window's close
 * into EndWait plus a close once Finished has run.
 */
#include "qtsupport/WindowWait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

#include "qtsupport/QtLanguage.h"

namespace vqz {

WindowWait::WindowWait(std::function<void(const QString&)> show) : show_(std::move(show)) {}

// filtering_ keeps the destructor from restoring a cursor it never set; Qt's override cursors form
// a stack, so an unmatched restore would pop another caller's cursor.
WindowWait::~WindowWait() {
    if (filtering_) {
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }
}

QString WindowWait::Text(const QString& what) {
    return Tr("mesWaitFor", "Ожидание ответа адаптера: %1. Esc - прервать").arg(what);
}

void WindowWait::Started() {
    // Cleared at each start, so CloseAsked speaks only of the last wait.
    toClose_.clear();
    qApp->installEventFilter(this);
    filtering_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (show_) show_(Text(WaitingFor()));
}

void WindowWait::Finished() {
    qApp->removeEventFilter(this);
    filtering_ = false;
    QApplication::restoreOverrideCursor();
    if (show_) show_(QString());
    // Closed during the wait: closed now, after the command that waited has returned.
    for (const QPointer<QWidget>& window : toClose_)
        QTimer::singleShot(0, window, [window] {
            if (window) window->close();
        });
}

bool WindowWait::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) EndWait();
            // Every key press is swallowed, Escape included, so no key reaches a widget during the
            // wait.
            return true;
        case QEvent::Close:
            // Only top-level windows are held; the close of a child widget passes through
            // unchanged.
            if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow()) {
                EndWait();
                toClose_.emplace_back(window);
                // Ignoring the event refuses the close, so the window stays open until Finished
                // closes it.
                event->ignore();
                return true;
            }
            return false;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
    }
}

}  // namespace vqz
