/*
 * Draws the work cursors as 32x32 pixmaps from painter paths and keeps each one after its first
 * use. crMove is a cross and crEdit an I-beam, both with the hot spot at the centre. Every other
 * number in range is a filled arrow with a hot spot at (1,1), plus an outlined badge below and to
 * its right. Each path is stroked first with a 3-pixel white pen and then with a 1-pixel black
 * pen, so the shape stays visible on dark and on light backgrounds.
 */
#include "ide/ui/WorkCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <map>

#include "ide/core/CIdeState.h"

namespace vqz::ide {
namespace {

// The tip at (1,1) is the default hot spot in Draw.
QPainterPath Arrow() {
    QPainterPath path;
    path.moveTo(1, 1);
    path.lineTo(1, 17);
    path.lineTo(5, 13);
    path.lineTo(8, 20);
    path.lineTo(10, 19);
    path.lineTo(7, 12);
    path.lineTo(12, 12);
    path.closeSubpath();
    return path;
}

// A number without a case here, such as crDef, gives an empty path, so its cursor is the plain
// arrow.
QPainterPath Badge(int number) {
    QPainterPath path;
    switch (number) {
    case crAdd:  // a plus
        path.addRect(19, 14, 10, 2);
        path.addRect(23, 10, 2, 10);
        break;
    case crLink:  // two joined boxes
        path.addRect(16, 18, 5, 5);
        path.addRect(25, 25, 5, 5);
        path.moveTo(20, 22);
        path.lineTo(26, 26);
        break;
    case crObj:  // a box
        path.addRect(17, 18, 12, 9);
        break;
    case crPaste:  // a sheet with lines
        path.addRect(17, 15, 11, 14);
        path.moveTo(19, 19);
        path.lineTo(26, 19);
        path.moveTo(19, 23);
        path.lineTo(26, 23);
        break;
    default:
        break;
    }
    return path;
}

QPainterPath Cross() {  // a cross with an arrowhead at each end
    QPainterPath path;
    path.moveTo(16, 2);
    path.lineTo(16, 30);
    path.moveTo(2, 16);
    path.lineTo(30, 16);
    const QPoint tips[] = {{16, 2}, {16, 30}, {2, 16}, {30, 16}};
    // Each pair of wing points lies 4 pixels back from its tip, 4 pixels to either side, forming
    // the arrowhead.
    const QPoint wings[][2] = {{{12, 6}, {20, 6}}, {{12, 26}, {20, 26}}, {{6, 12}, {6, 20}}, {{26, 12}, {26, 20}}};
    for (int i = 0; i < 4; ++i) {
        path.moveTo(wings[i][0]);
        path.lineTo(tips[i]);
        path.lineTo(wings[i][1]);
    }
    return path;
}

QPainterPath IBeam() {
    QPainterPath path;
    path.moveTo(12, 4);
    path.lineTo(20, 4);
    path.moveTo(16, 4);
    path.lineTo(16, 28);
    path.moveTo(12, 28);
    path.lineTo(20, 28);
    return path;
}

QCursor Draw(int number) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QPoint hotSpot(1, 1);
    // The white pass is drawn unfilled before the black one; only the black pass may fill.
    auto stroke = [&](const QPainterPath& path, bool filled) {
        painter.setPen(QPen(Qt::white, 3));
        painter.drawPath(path);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(filled ? QBrush(Qt::black) : Qt::NoBrush);
        painter.drawPath(path);
    };
    if (number == crMove) {
        stroke(Cross(), false);
        hotSpot = QPoint(16, 16);
    } else if (number == crEdit) {
        stroke(IBeam(), false);
        hotSpot = QPoint(16, 16);
    } else {
        stroke(Arrow(), true);
        stroke(Badge(number), false);
    }
    painter.end();
    return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

}  // namespace

QCursor WorkCursorShape(int number) {
    static std::map<int, QCursor> cursors;
    // The check assumes crDef to crPaste are consecutive. Numbers outside that range return Qt's
    // arrow and are never cached.
    if (number < crDef || number > crPaste) return QCursor(Qt::ArrowCursor);
    auto it = cursors.find(number);
    // Each cursor is drawn once, on its first request, then served from the map.
    if (it == cursors.end()) it = cursors.emplace(number, Draw(number)).first;
    return it->second;
}

}  // namespace vqz::ide
