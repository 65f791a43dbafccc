#include "qtsupport/CaptionWidth.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>
#include <algorithm>

namespace vqz {

int CaptionWidth(const QWidget& window) {
    // Title bars draw in the window manager's font, which the program cannot ask for: the
    // application's font in bold is as wide as the usual ones.
    QFont font = QApplication::font();
    font.setBold(true);
    const int text = QFontMetrics(font).horizontalAdvance(window.windowTitle());
    // The icon, the close button and up to two more, each about a title bar's height square.
    const int bar = std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window), 20);
    return text + 4 * bar + 24;
}

void FitCaption(QWidget& window) {
    const int width = CaptionWidth(window);
    if (auto* box = qobject_cast<QMessageBox*>(&window)) {
        if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
            grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                          grid->columnCount());
        return;
    }
    if (window.minimumWidth() == window.maximumWidth())
        window.setFixedWidth(std::max(window.width(), width));
    else
        window.setMinimumWidth(std::max(window.minimumWidth(), width));
}

}  // namespace vqz
