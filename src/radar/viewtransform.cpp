/*
 * Converts between map units and screen pixels and changes pan and zoom for the wheel, the zoom
 * square and dragging. Conversions divide by Z, so the operations that take outside values check
 * them and keep Z positive and the offsets finite. The view size must be set first, since the
 * centre NCX, NCY enters nearly every formula.
 */
#include "radar/viewtransform.h"

#include <algorithm>
#include <cmath>

namespace kelm {

namespace {
// A zoom square may zoom past the wheel's limit, but not so far that pixel coordinates of the
// map stop being finite numbers.
constexpr double kZoomSquareMax = 1.0e6;

bool finite(double v) { return std::isfinite(v); }
} // namespace

void ViewTransform::setViewSize(const QSizeF& size)
{
    NCX = std::max(0.0, size.width()) * 0.5;
    NCY = std::max(0.0, size.height()) * 0.5;
}

QPointF ViewTransform::toMap(const QPointF& px) const
{
    return {(px.x() - NCX) / Z + kMapCentre - L, (px.y() - NCY) / Z + kMapCentre - T};
}

QRectF ViewTransform::layerRect() const
{
    return {screenX(0.0), screenY(0.0), kMapSize * Z, kMapSize * Z};
}

QRectF ViewTransform::visibleMapRect(double marginPx) const
{
    const QPointF a = toMap(QPointF(-marginPx, -marginPx));
    const QPointF b = toMap(QPointF(2.0 * NCX + marginPx, 2.0 * NCY + marginPx));
    return QRectF(a, b).normalized();
}

// A zoom speed of 10 gives 10 / 40 + 1 = 1.25, so one step up turns zoom 2 into 2.5.
double ViewTransform::zoomStep(int zoomSpeed)
{
    // A step of 1 or less would freeze or invert the wheel; it never comes from a sane profile.
    return std::max(1.0, zoomSpeed / 40.0 + 1.0);
}

void ViewTransform::wheelUp(const QPointF& mouse, int zoomSpeed, bool zoomAboutCentre)
{
    // The pull must come before Z changes, as it converts pixels with the old zoom. With NCX 500,
    // the mouse at 700 and Z 2, L drops by 200 / 2 * 0.25 = 25 map units.
    if (!zoomAboutCentre && Z < kPullInBelow) {
        L -= (mouse.x() - NCX) / Z * 0.25;
        T -= (mouse.y() - NCY) / Z * 0.25;
    }
    Z = std::min(Z * zoomStep(zoomSpeed), kWheelZoomMax);
}

void ViewTransform::wheelDown(const QPointF& mouse, int zoomSpeed, bool zoomAboutCentre)
{
    if (!zoomAboutCentre && Z > kPullOutAbove) {
        L += (mouse.x() - NCX) / Z * 0.25;
        T += (mouse.y() - NCY) / Z * 0.25;
    }
    Z = std::max(Z / zoomStep(zoomSpeed), kWheelZoomMin);
}

bool ViewTransform::zoomSquare(const QPointF& corner1, const QPointF& corner2)
{
    const double minUnits = kZoomSquareMinPx / Z;
    // Written as a negated "greater than" so that a NaN corner is refused as well.
    if (!(std::abs(corner1.x() - corner2.x()) > minUnits) || !(std::abs(corner1.y() - corner2.y()) > minUnits))
        return false;
    const double frx = std::min(corner1.x(), corner2.x());
    const double tox = std::max(corner1.x(), corner2.x());
    const double fry = std::min(corner1.y(), corner2.y());
    const double toy = std::max(corner1.y(), corner2.y());
    const double w = (tox - frx) / 2.0;
    const double h = (toy - fry) / 2.0;
    // Only the width sets the zoom. With NCX 500 and corners at x 3900 and 4100, z is 500 / 200 =
    // 2.5 and l is 4000 - 3900 - 100 = 0.
    const double z = NCX / (tox - frx);
    const double l = kMapCentre - frx - w;
    const double t = kMapCentre - fry - h;
    if (!finite(z) || z <= 0.0 || !finite(l) || !finite(t))
        return false;
    L = l;
    T = t;
    Z = std::min(z, kZoomSquareMax);
    return true;
}

void ViewTransform::pan(const QPointF& fromPx, const QPointF& toPx)
{
    const double l = L - (fromPx.x() - toPx.x()) / Z;
    const double t = T - (fromPx.y() - toPx.y()) / Z;
    // Both offsets are checked before either is stored, so a bad value cannot move just one axis.
    if (finite(l) && finite(t)) {
        L = l;
        T = t;
    }
}

void ViewTransform::setView(double l, double t, double z)
{
    L = finite(l) ? l : 0.0;
    T = finite(t) ? t : 0.0;
    Z = (finite(z) && z > 0.0) ? std::min(z, kZoomSquareMax) : 1.0;
}

bool ViewTransform::isValid() const
{
    return finite(L) && finite(T) && finite(Z) && Z > 0.0 && finite(NCX) && finite(NCY);
}

} // namespace kelm
