#pragma once
// The radar view's coordinate system: map units (the 8000 x 8000 plane with the sector centre at
// 4000, 4000, x east, y south) to screen pixels and back, and the zoom and pan operations that
// change it. One value type serves the painters, the hit tests, the mouse read-out and the insets.
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "geo/linepath.h" // kMapCentre

namespace kelm {

constexpr double kMapSize = 8000.0;
constexpr double kWheelZoomMin = 0.4;
constexpr double kWheelZoomMax = 12000.0;
// The wheel's pull towards the mouse stops at other numbers than the zoom limits.
constexpr double kPullInBelow = 10000.0;
constexpr double kPullOutAbove = 1.0;
// A zoom square must be wider and higher than this many pixels.
constexpr double kZoomSquareMinPx = 20.0;

struct ViewTransform {
    // Pan offset in map units (0, 0 shows the sector centre in the middle of the view).
    double L = 0.0;
    double T = 0.0;
    // Zoom: screen pixels per map unit.
    double Z = 1.0;
    // The view centre in pixels (half the view's width and height; RMAPCTR.NCX/NCY).
    double NCX = 0.0;
    double NCY = 0.0;

    bool operator==(const ViewTransform&) const = default;

    void setViewSize(const QSizeF& size);
    QSizeF viewSize() const { return {2.0 * NCX, 2.0 * NCY}; }
    QRectF viewRect() const { return {0.0, 0.0, 2.0 * NCX, 2.0 * NCY}; }

    // X = NCX + (u - 4000 + L) * Z, Y = NCY + (v - 4000 + T) * Z.
    double screenX(double u) const { return NCX + (u - kMapCentre + L) * Z; }
    double screenY(double v) const { return NCY + (v - kMapCentre + T) * Z; }
    QPointF toScreen(double u, double v) const { return {screenX(u), screenY(v)}; }
    QPointF toScreen(const QPointF& map) const { return toScreen(map.x(), map.y()); }
    QPointF toMap(const QPointF& px) const;
    // The 8000-unit square on screen: its left/top are the layer origin the painters add to.
    QRectF layerRect() const;
    // The map-unit rectangle that the view shows, widened by marginPx pixels on every side.
    QRectF visibleMapRect(double marginPx = 0.0) const;

    // Zoom step factor of the zoom-speed preference NRDRZMSP: S = NRDRZMSP / 40 + 1.
    static double zoomStep(int zoomSpeed);
    // Wheel up (zoom in) / down (zoom out) at the mouse pixel. Without zoomAboutCentre the
    // mouse point is pulled a quarter of the way to or from the centre, using the zoom before
    // the change. The zoom stays within 0.4 ... 12000.
    void wheelUp(const QPointF& mouse, int zoomSpeed, bool zoomAboutCentre);
    void wheelDown(const QPointF& mouse, int zoomSpeed, bool zoomAboutCentre);
    // Zoom square between two map points: its centre comes to the view centre and its width
    // becomes half the view width. Returns false (and changes nothing) for a square of 20
    // pixels or less in either direction or one that would give no usable zoom.
    bool zoomSquare(const QPointF& corner1, const QPointF& corner2);
    // Drag pan: the map follows the mouse from one pixel to the other.
    void pan(const QPointF& fromPx, const QPointF& toPx);
    // Home / restored view (profile values may be 0 or garbage: a zoom that is not a positive
    // finite number becomes 1, a non-finite offset 0).
    void setView(double l, double t, double z);

    // Whether the transform can be used at all (finite numbers, positive zoom).
    bool isValid() const;
};

} // namespace kelm
