/*
 * Clips a segment by narrowing the range t0..t1 of its length fraction against the four box sides
 * in turn.
 */
#include "radar/segmentclip.h"

#include <cmath>

namespace kelm {

bool clipSegment(QPointF& a, QPointF& b, const QRectF& box, double* startCut)
{
    const double x0 = a.x(), y0 = a.y();
    const double dx = b.x() - x0, dy = b.y() - y0;
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(dx) || !std::isfinite(dy))
        return false;
    double t0 = 0.0, t1 = 1.0;
    // A negative p means the segment enters across that side, a positive one that it leaves. With
    // x from -50 to 150 and a box from 0 to 100, t0 becomes 0.25 and t1 0.75.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - box.left(), box.right() - x0, y0 - box.top(), box.bottom() - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            // Parallel to this side: wholly outside it or not limited by it.
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0) {
            if (r > t1)
                return false;
            if (r > t0)
                t0 = r;
        } else {
            if (r < t0)
                return false;
            if (r < t1)
                t1 = r;
        }
    }
    if (t1 < 1.0)
        b = QPointF(x0 + t1 * dx, y0 + t1 * dy);
    if (t0 > 0.0)
        a = QPointF(x0 + t0 * dx, y0 + t0 * dy);
    if (startCut)
        *startCut = t0 * std::hypot(dx, dy);
    return true;
}

} // namespace kelm
