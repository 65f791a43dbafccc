// How ports and links are drawn: the port square, the polyline with bend-point handles and
// the arrow head at the target.
#include <QPainter>
#include <QPalette>

#include "ide/core/ToolkitColor.h"
#include "ide/model/CAction.h"
#include "ide/model/CLink.h"
#include "ide/model/CSegment.h"

namespace vqz::ide {

void CLink::DrawPort(QPainter& painter) const {
    painter.save();
    const QColor color = ToolkitColorToQColor(color_, QPalette());
    painter.setPen(QPen(color, 2));
    // A QRect made from two corners includes both of them, so the square is 6 x 6 pixels; it is
    // filled only for a connected port.
    const QRect square(QPoint(offsetX_ + 1, offsetY_ + 1), QPoint(offsetX_ + 6, offsetY_ + 6));
    if (Connected()) painter.fillRect(square, color);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(square);
    painter.restore();
}

void CLink::Draw(QPainter& painter, Qt::PenStyle style, int32_t color, int penWidth) const {
    if (!owner_ || points_.size() < 2) return;
    painter.save();
    // A colour of -1 keeps the link's own colour; any other value overrides it for this drawing.
    painter.setPen(QPen(ToolkitColorToQColor(color == -1 ? color_ : color, QPalette()), penWidth, style));
    painter.setBrush(Qt::NoBrush);
    const size_t last = points_.size() - 1;
    for (size_t i = 1; i <= last; ++i) {
        const QPoint a = points_[i - 1];
        const QPoint b = points_[i];
        painter.drawLine(a, b);
        // Every point but the first and the last is a bend point and gets a small square frame;
        // only the last segment gets the arrow head.
        if (i < last) {  // the handle of a bend point
            painter.drawPolyline(QPolygon({{b.x() - 1, b.y() - 1},
                                           {b.x() - 1, b.y() + 1},
                                           {b.x() + 1, b.y() + 1},
                                           {b.x() + 1, b.y() - 1},
                                           {b.x() - 1, b.y() - 1}}));
            continue;
        }
        // For a = (0, 0) and b = (20, 0): s runs back 10 to (10, 0), is flipped to point at b and
        // cut to 6, giving a tip at (16, 0); the side segments give (10, 3) and (10, -3).
        CSegment s;
        s.SetPoints(b.x(), b.y(), a.x(), a.y());
        s.SetLength(10);
        s.Reverse();
        s.SetLength(6);
        CSegment l = CSegment::Perpendicular(s, true);
        l.SetLength(3);
        CSegment r = CSegment::Perpendicular(s, false);
        r.SetLength(3);
        painter.drawPolyline(QPolygon({l.EndPoint(), s.EndPoint(), r.EndPoint(), l.EndPoint()}));
    }
    painter.restore();
}

}  // namespace vqz::ide
