/*
 * Appends a wait's text to the active window's title, and restores the saved title on an empty
 * text; the window and its title are kept between calls.
 */
#include "configurator/ui/TitleWait.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace vqz::configurator {

void ShowInTitle(const QString& text) {
    static QPointer<QWidget> window;
    static QString title;
    if (!text.isEmpty()) {
        window = QApplication::activeWindow();
        if (!window) return;
        title = window->windowTitle();
        window->setWindowTitle(title + QStringLiteral(" - ") + text);
    } else if (window) {
        window->setWindowTitle(title);
        window = nullptr;
    }
}

}  // namespace vqz::configurator
