#pragma once
// Clipping of a screen segment to the view: decides whether a segment is drawn and keeps the
// numbers handed to the painter small (a line to a point far off the map stays a short line).
#include <QPointF>
#include <QRectF>

namespace kelm {

// Clips the segment a -> b to box (Liang-Barsky). Returns false when no part of it lies in the
// box or a coordinate is not a finite number. On true, a and b are the clipped ends and
// *startCut (when given) the length cut off the start, so a dash pattern can keep its phase.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& box, double* startCut = nullptr);

// Cheap test: does the box of the segment a -> b meet the box?
inline bool segmentBoxMeets(double ax, double ay, double bx, double by, const QRectF& box)
{
    const double minX = ax < bx ? ax : bx;
    const double maxX = ax < bx ? bx : ax;
    const double minY = ay < by ? ay : by;
    const double maxY = ay < by ? by : ay;
    return maxX >= box.left() && minX <= box.right() && maxY >= box.top() && minY <= box.bottom();
}

} // namespace kelm
