/*
 * Prepares the shared state of one paint and answers its visibility questions. The constructor
 * derives the widened pixel box, its map-unit twin and the label font, then indexes the airports'
 * display choices, which airportShows looks up.
 */
#include "radar/paintcontext.h"

namespace kelm {

namespace {
QRectF widened(const QRectF& r, double m) { return r.adjusted(-m, -m, m, m); }

QRectF mapArea(const ViewTransform& v, const QRectF& pixels)
{
    // A corner higher in pixels can have the larger map value, so the rectangle is normalised to
    // keep its height positive.
    return QRectF(v.toMap(pixels.topLeft()), v.toMap(pixels.bottomRight())).normalized();
}
} // namespace

PaintContext::PaintContext(QPainter& painter, const ViewTransform& v, const oSector& s,
                           const MapSettings& st, const oColorScheme& c, TextCache& t,
                           GeometryCache& g, const QRectF& area)
    : p(painter)
    , view(v)
    , box(widened(area.isEmpty() ? v.viewRect() : area, kViewMarginPx))
    , mapBox(mapArea(v, box))
    , sector(s)
    , settings(st)
    , colors(c)
    , texts(t)
    , geometry(g)
    , navFont(labelFont(st.CNAVFNT, st.NNAVFNT))
    , navLineHeight(TextCache::lineHeight(navFont))
{
    // insert replaces an earlier entry, so the last airport with a given ICAO decides.
    for (const oAirport& a : s.AAIRP) {
        showMva.insert(a.ICAO, a.LMRVC);
        showVfr.insert(a.ICAO, a.LVFRC);
    }
}

bool PaintContext::labelMayShow(const QPointF& pt) const
{
    return pt.x() >= box.left() - kLabelMarginPx && pt.x() <= box.right()
        && pt.y() >= box.top() - kLabelMarginPx && pt.y() <= box.bottom();
}

bool PaintContext::airportShows(const QHash<QString, bool>& filter, const QString& icao)
{
    if (icao.isEmpty())
        return true;
    auto it = filter.constFind(icao);
    // A code missing from the filter counts as shown.
    return it == filter.constEnd() || *it;
}

QPen linePen(ColorValue colour, double width) { return linePen(toQColor(colour), width); }

QPen linePen(const QColor& c, double width)
{
    if (!c.isValid())
        return QPen(Qt::NoPen);
    QPen pen(c, width);
    // Flat caps end a stroke exactly at its end points.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

} // namespace kelm
