/*
 * Paints the about box's picture in memory: a vertical gradient from top to bottom, a row of
 * thirteen vertical bars, a radial glow and a one-pixel frame, each painted over the one before.
 */
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "qtsupport/TVQZAbout.h"

namespace vqz {

QImage VqzAboutPicture() {
    QImage image(300, 300, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0.0, QColor(0xF4, 0xF1, 0xE6));
    sky.setColorAt(1.0, QColor(0xC9, 0xD8, 0xE8));
    painter.fillRect(image.rect(), sky);
    // A sound wave across the middle, the installation's business.
    painter.setPen(QPen(QColor(0x66, 0x88, 0xAA), 3));
    // Bar i stands at x = 42 + 18 * i, so the bars run from x 42 to x 258, each centred on y 130;
    // the bar of height 80 reaches from y 90 to y 170.
    const int heights[] = {10, 26, 44, 62, 80, 62, 44, 70, 36, 20, 50, 28, 12};
    for (int i = 0; i < 13; ++i) {
        const int x = 42 + i * 18;
        painter.drawLine(x, 130 - heights[i] / 2, x, 130 + heights[i] / 2);
    }
    // The glow is centred on the middle of the bottom edge with radius 160 and fades from alpha
    // 160 to 0; being painted after the bars, it tints them too.
    QRadialGradient glow(150, 300, 160);
    glow.setColorAt(0.0, QColor(0x99, 0xBB, 0xDD, 160));
    glow.setColorAt(1.0, QColor(0x99, 0xBB, 0xDD, 0));
    painter.fillRect(image.rect(), glow);
    painter.setPen(QPen(QColor(0x33, 0x55, 0x77), 1));
    // The -1 adjustment puts the frame's right and bottom lines on pixels 299, inside the
    // 300-pixel image.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

}  // namespace vqz
