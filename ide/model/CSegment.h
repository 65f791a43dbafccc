#pragma once
// A vector with an origin, for the arrow heads of links.
#include <QPoint>

namespace vqz::ide {

class CSegment {
public:
    void SetPoints(int x1, int y1, int x2, int y2);
    QPoint StartPoint() const;
    // The origin plus the direction, each coordinate truncated toward zero.
    QPoint EndPoint() const;
    static double Distance(QPoint p, QPoint q);
    // Makes the direction one unit long; a zero direction stays zero.
    void Normalize();
    void SetLength(double length);
    // Points the other way from the old end point.
    void Reverse();
    // A copy turned by a right angle; the two sides give opposite directions.
    static CSegment Perpendicular(const CSegment& segment, bool side);

    int x = 0;
    int y = 0;
    double dx = 0;
    double dy = 0;
};

}  // namespace vqz::ide
