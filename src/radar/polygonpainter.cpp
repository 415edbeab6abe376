// Filled polygons: texture polygons, and the sectors of stations online.
#include <QPolygonF>
#include <cmath>

#include "radar/mappainters.h"

namespace kelm {

namespace {

// Zoom below which the sectors of stations online are filled (in an inset: its own limit).
constexpr double kSectorFillBelowZoom = 60.0;
constexpr double kInsetSectorFillBelowZoom = 40.0;
// Outline widths beyond this are taken as this.
constexpr int kMaxOutlineWidth = 50;
// Vertices farther out than this many pixels are brought in (the fill is clipped to a box that
// still lies outside the view, so nothing visible changes).
constexpr double kGuardPx = 4096.0;

bool polygonShown(const PaintContext& ctx, const oPolyG& poly)
{
    const MapSettings& s = ctx.settings;
    bool vis = poly.CNM == QLatin1String("STATIC") ? poly.LVIS : false;
    const QString name = QLatin1Char(' ') + poly.CNM;
    const double fillBelow = s.inset ? kInsetSectorFillBelowZoom : kSectorFillBelowZoom;
    if (!vis) {
        for (const QString& station : s.atcOnline) {
            if (station.isEmpty() || !name.contains(station))
                continue;
            if (ctx.z() < fillBelow)
                vis = true;
            if (!s.LATCONL)
                vis = false;
        }
    }
    // An inset fills neither the own sector nor what the polygon-file switch adds.
    if (s.inset)
        return vis;
    if (!vis && s.LATCSELF && !s.ownCallsign.isEmpty() && name.contains(s.ownCallsign) && s.connected
        && ctx.z() < kSectorFillBelowZoom)
        vis = true;
    if (poly.LFILE)
        vis = s.LPOLYFILE;
    return vis;
}

// Sutherland-Hodgman against one edge of the guard box.
template <class Inside, class Cut>
QPolygonF clipEdge(const QPolygonF& in, Inside inside, Cut cut)
{
    QPolygonF out;
    if (in.isEmpty())
        return out;
    QPointF prev = in.last();
    bool prevIn = inside(prev);
    for (const QPointF& cur : in) {
        const bool curIn = inside(cur);
        if (curIn != prevIn)
            out << cut(prev, cur);
        if (curIn)
            out << cur;
        prev = cur;
        prevIn = curIn;
    }
    return out;
}

QPolygonF clipToBox(const QPolygonF& poly, const QRectF& r)
{
    auto atX = [](const QPointF& a, const QPointF& b, double x) {
        return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
    };
    auto atY = [](const QPointF& a, const QPointF& b, double y) {
        return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
    };
    QPolygonF p = clipEdge(poly, [&](const QPointF& q) { return q.x() >= r.left(); },
                           [&](const QPointF& a, const QPointF& b) { return atX(a, b, r.left()); });
    p = clipEdge(p, [&](const QPointF& q) { return q.x() <= r.right(); },
                 [&](const QPointF& a, const QPointF& b) { return atX(a, b, r.right()); });
    p = clipEdge(p, [&](const QPointF& q) { return q.y() >= r.top(); },
                 [&](const QPointF& a, const QPointF& b) { return atY(a, b, r.top()); });
    p = clipEdge(p, [&](const QPointF& q) { return q.y() <= r.bottom(); },
                 [&](const QPointF& a, const QPointF& b) { return atY(a, b, r.bottom()); });
    return p;
}

} // namespace

void paintPolygons(PaintContext& ctx)
{
    const QRectF guard = ctx.view.viewRect().adjusted(-kGuardPx, -kGuardPx, kGuardPx, kGuardPx);
    // Whole-pixel polygons without smoothing: neighbouring fills meet without seams.
    const bool smooth = ctx.p.testRenderHint(QPainter::Antialiasing);
    ctx.p.setRenderHint(QPainter::Antialiasing, false);
    for (const oPolyG& poly : ctx.sector.LFILLC) {
        if (poly.LFILLC.isEmpty() || !polygonShown(ctx, poly))
            continue;
        QPolygonF pts;
        pts.reserve(poly.LFILLC.size());
        QRectF bounds;
        bool first = true;
        bool outside = false;
        for (const SectorItem& v : poly.LFILLC) {
            const QPointF pt = ctx.start(v);
            if (!std::isfinite(pt.x()) || !std::isfinite(pt.y()))
                continue;
            const QPointF r(std::round(pt.x()), std::round(pt.y()));
            pts << r;
            bounds = first ? QRectF(r, QSizeF(0, 0)) : bounds.united(QRectF(r, QSizeF(0, 0)));
            first = false;
            outside = outside || !guard.contains(r);
        }
        if (pts.isEmpty() || !bounds.adjusted(-1, -1, 1, 1).intersects(ctx.box))
            continue;
        const QColor fill = toQColor(poly.CCLR);
        const QColor line = toQColor(poly.CCLRLN);
        QPen pen = line.isValid() ? QPen(line, std::clamp(poly.NLNWDT, 1, kMaxOutlineWidth)) : QPen(Qt::NoPen);
        pen.setJoinStyle(Qt::MiterJoin);
        ctx.p.setPen(pen);
        if (poly.LOPEN) {
            // An open shape: its outline is not closed back to the first vertex, and not filled.
            ctx.p.setBrush(Qt::NoBrush);
            if (outside) {
                // Segment by segment so clipping keeps the shape open.
                LineBatch batch(ctx.box.adjusted(-pen.widthF(), -pen.widthF(), pen.widthF(), pen.widthF()), 0.0);
                for (qsizetype i = 1; i < pts.size(); ++i)
                    batch.add(pts[i - 1], pts[i]);
                batch.flush(ctx.p);
            } else {
                ctx.p.drawPolyline(pts);
            }
            continue;
        }
        ctx.p.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
        ctx.p.drawPolygon(outside ? clipToBox(pts, guard) : pts);
    }
    ctx.p.setBrush(Qt::NoBrush);
    ctx.p.setPen(QPen(Qt::black, 1)); // width back to 1 for the layers that follow
    ctx.p.setRenderHint(QPainter::Antialiasing, smooth);
}

} // namespace kelm
