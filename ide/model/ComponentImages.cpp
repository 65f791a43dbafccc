/*
 * Paints the pictures of the action kinds as vector shapes on a 32-unit grid into a transparent
 * square image of the size asked for. ComponentImage sets up the image and the scaling, and
 * DrawKind issues one kind's shapes, so the same drawing serves both the 16-pixel palette and the
 * 32-pixel canvas.
 */
#include "ide/model/ComponentImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "ide/model/ActionKinds.h"

namespace vqz::ide {
namespace {

// Each picture is drawn on a 32 x 32 grid and scaled to the size asked for.
void DrawKind(QPainter& p, int kind) {
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x20, 0x20, 0x20);
    switch (kind) {
    case akPointer: {
        const QPolygonF arrow({{9, 4}, {9, 26}, {14, 21}, {18, 29}, {21, 28}, {17, 20}, {24, 20}});
        p.setPen(QPen(ink, 1.5));
        p.setBrush(Qt::white);
        p.drawPolygon(arrow);
        break;
    }
    case akBegin: {  // a handset lifted, green
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2E, 0x9E, 0x44));
        p.drawEllipse(QRectF(2, 2, 28, 28));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({{11, 8}, {11, 24}, {24, 16}}));
        break;
    }
    case akPlayMessage:
    case akPlayMessageDTMF: {  // a loudspeaker, with a keypad for DTMF
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1F, 0x5F, 0xBF));
        p.drawPolygon(QPolygonF({{3, 12}, {9, 12}, {17, 5}, {17, 27}, {9, 20}, {3, 20}}));
        p.setPen(QPen(QColor(0x1F, 0x5F, 0xBF), 2));
        p.setBrush(Qt::NoBrush);
        if (kind == akPlayMessage) {
            // Angles are in sixteenths of a degree: each arc runs from -60 to +60 degrees, a sound
            // wave bowing out to the right of the speaker.
            p.drawArc(QRectF(13, 9, 10, 14), -60 * 16, 120 * 16);
            p.drawArc(QRectF(13, 4, 16, 24), -60 * 16, 120 * 16);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            // Twelve 3 x 3 keys set 4 units apart across and 5 units apart down, spanning x 20 to
            // 31 and y 8 to 26.
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 3; ++col) p.drawRect(QRectF(20 + col * 4, 8 + row * 5, 3, 3));
        }
        break;
    }
    case akHangOff: {  // a handset put down, red
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xC8, 0x28, 0x28));
        p.drawEllipse(QRectF(2, 2, 28, 28));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(7, 13, 18, 6), 3, 3);
        break;
    }
    case akIf: {  // a decision diamond
        p.setPen(QPen(ink, 1.5));
        p.setBrush(QColor(0xF2, 0xC1, 0x2E));
        p.drawPolygon(QPolygonF({{16, 2}, {30, 16}, {16, 30}, {2, 16}}));
        p.setPen(ink);
        QFont font = p.font();
        font.setPixelSize(14);
        font.setBold(true);
        p.setFont(font);
        // The question mark is centred in the diamond's bounding square at a 14-pixel size, which
        // the scaling then shrinks along with the rest.
        p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case akRecMessage: {  // a recording dot inside a ring
        p.setPen(QPen(ink, 2));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xD0, 0x20, 0x20));
        p.drawEllipse(QRectF(9, 9, 14, 14));
        break;
    }
    default: break;
    }
}

}  // namespace

QImage ComponentImage(int kind, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are uninitialised; a kind that DrawKind does not know leaves the image
    // fully transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // For size 16 the factor is 0.5, so grid point (20, 8) lands at pixel (10, 4).
    painter.scale(size / 32.0, size / 32.0);
    DrawKind(painter, kind);
    return image;
}

}  // namespace vqz::ide
