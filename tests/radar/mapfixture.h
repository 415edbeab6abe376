#pragma once
// A tiny sector built in code and a view onto it, for painter tests: elements are placed by the
// screen pixel they should appear at (view 400 x 300, zoom given), and images are checked for
// pixels that differ from the background.
#include <QImage>

#include "geo/geodesy.h"
#include "radar/maprenderer.h"
#include "sector/sector.h"

namespace kelm::test {

inline constexpr int kW = 400;
inline constexpr int kH = 300;
inline constexpr ColorValue kBack = 0x000000;
inline constexpr ColorValue kInk = 0x0000FF; // red

struct MapFixture {
    oSector sector;
    oColorScheme colors;
    MapSettings settings;
    ViewTransform view;

    explicit MapFixture(double zoom = 1.0)
    {
        sector.RGEO = FGEOTOSTR(52.0, 5.0);
        sector.NGENERATION = 1;
        view.setViewSize({kW, kH});
        view.Z = zoom;
        colors.CL_BACK = kBack;
        settings.LPRMOUNAV = false;
        settings.LRANGER = false;
        settings.CNAVFNT = QStringLiteral("DejaVu Sans");
    }

    // Map point of a screen pixel at the current view.
    QPointF map(double x, double y) const { return view.toMap({x, y}); }
    // A line path between two screen pixels (geographic ends consistent with the map points).
    oLinePath path(QPointF a, QPointF b, const QString& name = {}) const
    {
        const QPointF ma = map(a.x(), a.y()), mb = map(b.x(), b.y());
        oLinePath p;
        p.FRX = ma.x();
        p.FRY = ma.y();
        p.TOX = mb.x();
        p.TOY = mb.y();
        p.FRGEO = geoOf(ma);
        p.TOGEO = geoOf(mb);
        p.FRGEOV = p.FRGEO;
        p.TOGEOV = p.TOGEO;
        p.LVIS = true;
        p.CDESC = name;
        return p;
    }
    oLinePath point(QPointF a, const QString& name = {}) const { return path(a, a, name); }
    oGeoPos geoOf(QPointF m) const
    {
        return FGEOTOSTR(sector.RGEO.LAT - (m.y() - 4000) / sector.MAP_VERTICAL_RATIO,
                         sector.RGEO.LON + (m.x() - 4000) / sector.MAP_HORIZONTAL_RATIO);
    }

    MapScene scene() const
    {
        MapScene s;
        s.sector = &sector;
        s.colors = &colors;
        s.settings = settings;
        s.view = view;
        return s;
    }
    QImage render() const
    {
        MapRenderer r;
        return r.renderFresh(scene());
    }
    // Bumps the generation as a new load would.
    void changed() { ++sector.NGENERATION; }
};

// Whether any pixel within radius of (x, y) differs from the background.
inline bool drawnNear(const QImage& img, int x, int y, int radius = 1)
{
    const QRgb back = img.pixel(0, 0) & 0xFFFFFF;
    for (int yy = y - radius; yy <= y + radius; ++yy) {
        for (int xx = x - radius; xx <= x + radius; ++xx) {
            if (img.rect().contains(xx, yy) && (img.pixel(xx, yy) & 0xFFFFFF) != back)
                return true;
        }
    }
    return false;
}

inline int differingPixels(const QImage& a, const QImage& b, int tolerance = 0)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++n;
        }
    }
    return n;
}

} // namespace kelm::test
