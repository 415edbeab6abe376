#pragma once
// Everything a map layer painter needs for one paint, built once per paint and shared by the
// painters: the painter and view, the visible box in pixels and map units, the sector, the
// settings, the colours and the caches that outlive the paint.
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QRectF>
#include <limits>

#include "profile/colorscheme.h"
#include "radar/layergeometry.h"
#include "radar/mapsettings.h"
#include "radar/textlabels.h"
#include "radar/viewtransform.h"
#include "sector/sector.h"

namespace kelm {

// Pixels around the view within which geometry is still stroked (pen width, symbols).
inline constexpr double kViewMarginPx = 8.0;
// Labels start at their point and run right and down: one this far left of or above the view can
// still show.
inline constexpr double kLabelMarginPx = 600.0;

// Zoom range of a layer: drawn when above < Z < below (strictly).
struct ZoomRange {
    double above = -std::numeric_limits<double>::infinity();
    double below = std::numeric_limits<double>::infinity();
    bool contains(double z) const { return z > above && z < below; }
};

struct PaintContext {
    // area: the part of the view being painted, in pixels (the whole view when empty).
    PaintContext(QPainter& painter, const ViewTransform& view, const oSector& sector,
                 const MapSettings& settings, const oColorScheme& colors, TextCache& texts,
                 GeometryCache& geometry, const QRectF& area = {});

    QPainter& p;
    const ViewTransform view;
    const QRectF box;    // the area painted in pixels, widened by kViewMarginPx
    const QRectF mapBox; // the same in map units
    const oSector& sector;
    const MapSettings& settings;
    const oColorScheme& colors;
    TextCache& texts;
    GeometryCache& geometry;
    const QFont navFont;      // CNAVFNT / NNAVFNT
    const double navLineHeight;
    // Per-airport display choice by ICAO (the last airport of a code decides).
    QHash<QString, bool> showMva;
    QHash<QString, bool> showVfr;

    double z() const { return view.Z; }
    QPointF screen(double u, double v) const { return view.toScreen(u, v); }
    QPointF start(const oLinePath& l) const { return view.toScreen(l.FRX, l.FRY); }
    QPointF end(const oLinePath& l) const { return view.toScreen(l.TOX, l.TOY); }
    QPointF start(const SectorItem& l) const { return view.toScreen(l.FRX, l.FRY); }
    QPointF end(const SectorItem& l) const { return view.toScreen(l.TOX, l.TOY); }
    // Whether a label whose top-left corner is at pt can reach into the view.
    bool labelMayShow(const QPointF& pt) const;
    // Whether a point symbol at pt reaches into the view.
    bool pointShows(const QPointF& pt) const { return box.contains(pt); }
    // Airport filter: an element of an airport that is not shown is hidden; no airport, or an
    // airport the sector does not have, shows it.
    static bool airportShows(const QHash<QString, bool>& filter, const QString& icao);
};

// Pen and colour helpers: a colour of kClNone gives no pen / no brush.
QPen linePen(ColorValue colour, double width = 1.0);
QPen linePen(const QColor& colour, double width = 1.0);

} // namespace kelm
