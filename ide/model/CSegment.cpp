/*
 * A point with integer coordinates plus a direction in doubles, reshaped step by step to place the
 * corners of a link's arrow head: scaled to a length, flipped about its end point and turned by a
 * right angle.
 */
#include "ide/model/CSegment.h"

#include <cmath>

namespace vqz::ide {

void CSegment::SetPoints(int x1, int y1, int x2, int y2) {
    x = x1;
    y = y1;
    dx = x2 - x1;
    dy = y2 - y1;
}

QPoint CSegment::StartPoint() const {
    return {x, y};
}

QPoint CSegment::EndPoint() const {
    return {static_cast<int>(std::trunc(x + dx)), static_cast<int>(std::trunc(y + dy))};
}

double CSegment::Distance(QPoint p, QPoint q) {
    const double ddx = p.x() - q.x();
    const double ddy = p.y() - q.y();
    return std::sqrt(ddx * ddx + ddy * ddy);
}

void CSegment::Normalize() {
    // The length is measured to the truncated end point, so a direction of (0.5, 0.5) measures 0
    // and is zeroed.
    const double length = Distance(EndPoint(), StartPoint());
    if (length == 0) {  // nothing to point along: the arrow head shrinks to its tip
        dx = 0;
        dy = 0;
        return;
    }
    dx /= length;
    dy /= length;
}

void CSegment::SetLength(double length) {
    Normalize();
    dx *= length;
    dy *= length;
}

void CSegment::Reverse() {
    const QPoint end = EndPoint();
    x = end.x();
    y = end.y();
    dx = -dx;
    dy = -dy;
}

CSegment CSegment::Perpendicular(const CSegment& segment, bool side) {
    CSegment turned = segment;
    // For a direction of (3, 4), side true gives (4, -3) and side false gives (-4, 3).
    const bool p = segment.dx * segment.dy > 0;
    if (side == p) {
        turned.dx = segment.dy;
        turned.dy = -segment.dx;
    } else {
        turned.dx = -segment.dy;
        turned.dy = segment.dx;
    }
    return turned;
}

}  // namespace vqz::ide
