// Point symbols with labels: airports, navaids, boxed airway labels, runway centre lines of the
// sector file, and the labels that go by the mouse.
#include <QPainterPath>
#include <cmath>

#include "geo/geodesy.h"
#include "radar/mappainters.h"

namespace kelm {

namespace {

// An inset draws airport names only above this zoom.
constexpr double kInsetAirportNamesAboveZoom = 150.0;

// Hands out a reference into the sector, so nothing is copied and the list lives as long as the
// sector does. The return after the switch only serves a kind outside the four cases.
const LinePathArray& navaidList(const oSector& s, NavaidKind kind)
{
    switch (kind) {
    case NavaidKind::Vor: return s.LVOR;
    case NavaidKind::Ndb: return s.LNDB;
    case NavaidKind::Fix: return s.LFIX;
    case NavaidKind::Vfr: return s.LVFR;
    }
    return s.LVOR;
}

// VFR points have no flag of their own here: they share LVORL with the VORs, so switching VOR
// labels off silences both.
bool labelFlag(const MapSettings& s, NavaidKind kind)
{
    switch (kind) {
    case NavaidKind::Vor: return s.LVORL;
    case NavaidKind::Ndb: return s.LNDBL;
    case NavaidKind::Fix: return s.LFIXL;
    case NavaidKind::Vfr: return s.LVORL;
    }
    return false;
}

// A kind outside the switch yields kClNone, which paintNavaids treats as an invalid colour and so
// skips the symbol pass.
ColorValue symbolColour(const oColorScheme& c, NavaidKind kind)
{
    switch (kind) {
    case NavaidKind::Vor: return c.CL_VOR;
    case NavaidKind::Ndb: return c.CL_NDB;
    case NavaidKind::Fix: return c.CL_FIX;
    case NavaidKind::Vfr: return c.CL_VFR;
    }
    return kClNone;
}

ColorValue labelColour(const oColorScheme& c, NavaidKind kind)
{
    switch (kind) {
    case NavaidKind::Vor: return c.CL_VORL;
    case NavaidKind::Ndb: return c.CL_NDBL;
    case NavaidKind::Fix: return c.CL_FIXL;
    case NavaidKind::Vfr: return c.CL_VFRL;
    }
    return kClNone;
}

// Whether an element of the layer is drawn at all (fix types of 3 and more are not, VFR points
// follow their airport's choice).
bool navaidDrawn(const PaintContext& ctx, const LinePathArray& list, qsizetype i, NavaidKind kind)
{
    const SectorItem& p = list[i];
    if (!p.LVIS)
        return false;
    if (kind == NavaidKind::Fix && p.NTYPE >= 3)
        return false;
    // An empty RWICAO passes the filter, so a VFR point without an airport is drawn whatever the
    // airport choices are.
    if (kind == NavaidKind::Vfr && !PaintContext::airportShows(ctx.showVfr, list.extra(i).RWICAO))
        return false;
    return true;
}

// 1-pixel square: lines round (x, y) - (x + 1, y + 1).
void addPixelSquare(LineBatch& batch, const QPointF& pt)
{
    const double x = pt.x(), y = pt.y();
    // Each square is a chain of its own, with every side starting where the previous one ended:
    // (10, 20) runs through (11, 20), (11, 21) and (10, 21) back to (10, 20).
    batch.breakChain();
    batch.add({x, y}, {x + 1, y});
    batch.add({x + 1, y}, {x + 1, y + 1});
    batch.add({x + 1, y + 1}, {x, y + 1});
    batch.add({x, y + 1}, {x, y});
}

// Uses the pen the caller has set, so the label colour must be in place before the call. VFR
// points may carry a second text, placed one navLineHeight below the first; an empty one is
// skipped.
void drawNavaidLabel(PaintContext& ctx, const LinePathArray& list, qsizetype i, NavaidKind kind, const QPointF& pt)
{
    ctx.texts.draw(ctx.p, pt, navaidLabel(list, i, kind, ctx.settings), ctx.navFont);
    if (kind == NavaidKind::Vfr) {
        const QString& second = list.extra(i).CDESC2;
        if (!second.isEmpty())
            ctx.texts.draw(ctx.p, {pt.x(), pt.y() + ctx.navLineHeight}, second, ctx.navFont);
    }
}

// Draws the frame and background first and the text over them. It changes both pen and brush and
// restores neither, so a caller must set its own pen again and clear the brush when done.
void drawBoxedLabel(PaintContext& ctx, const QPointF& at, const QString& text, ColorValue frame, ColorValue textColour)
{
    if (text.isEmpty())
        return;
    // Whole pixels keep the frame and its text aligned with each other: both start from this same
    // rounded point.
    const QPointF pt(std::round(at.x()), std::round(at.y()));
    const QSizeF size = ctx.texts.size(text, ctx.navFont);
    ctx.p.setPen(linePen(frame));
    const QColor back = toQColor(ctx.colors.CL_BACK);
    // An invalid background colour leaves the box unfilled, so the map stays visible behind the
    // text.
    ctx.p.setBrush(back.isValid() ? QBrush(back) : QBrush(Qt::NoBrush));
    ctx.p.drawRect(QRectF(pt, size));
    const QColor tc = toQColor(textColour);
    if (tc.isValid()) {
        ctx.p.setPen(tc);
        ctx.texts.draw(ctx.p, pt, text, ctx.navFont);
    }
}

// Whether the element lies within the mouse range (the "MA" rule), with a cheap degree test
// before the geodesic one.
class MouseRange {
public:
    MouseRange(const oGeoPos& mouse, double rangeNm)
        : mouse_(mouse)
        , range_(rangeNm)
    {
        // One minute of latitude is at least 1842 m: a point within the range lies within these
        // many degrees of latitude; longitude degrees shrink with the cosine of the latitude.
        dLat_ = rangeNm * kMetresPerNm / 1842.0 / 60.0;
        // Worked case: 30 nm gives dLat_ = 30 * 1852 / 1842 / 60 = 0.503 degrees. With the mouse
        // at latitude 50, the cosine is taken at 50.503, the edge nearer the pole where a degree
        // of longitude is shortest, and dLon_ becomes about 0.79. Using the mouse's own latitude
        // would make the box too narrow there.
        const double maxLat = std::min(89.0, std::abs(mouse.LAT) + dLat_);
        // Near a pole the cosine approaches zero and a longitude limit means nothing; 360 lets the
        // geodesic test alone decide.
        dLon_ = std::abs(mouse.LAT) + dLat_ >= 89.0 ? 360.0 : dLat_ / std::cos(maxLat * M_PI / 180.0);
    }
    bool contains(const SectorItem& p) const
    {
        // A negative range contains nothing. Otherwise the latitude test comes first, as it needs
        // only a subtraction.
        if (range_ < 0 || std::abs(p.FRLAT - mouse_.LAT) > dLat_)
            return false;
        double dl = std::abs(p.FRLON - mouse_.LON);
        // Measures the short way round across the date line: 179.9 and -179.9 differ by 359.8,
        // which becomes 0.2.
        if (dl > 180.0)
            dl = std::abs(360.0 - std::fmod(dl, 360.0));
        if (dl > dLon_)
            return false;
        // The exact test, reached only by points inside the degree box. The box may let too many
        // through but must not drop a point in range, since nothing later would bring it back.
        return FQDM(mouse_, p.FRGEO()).DIST <= range_;
    }

private:
    oGeoPos mouse_;
    double range_;
    double dLat_ = 0;
    double dLon_ = 0;
};

} // namespace

// Builds the label text from the settings. LFREQ appends the frequency after a space for VORs and
// NDBs; LSHORTFIX cuts fixes to two characters and VFR points to three, so ABCDE becomes AB or
// ABC. A shorter name stays whole.
QString navaidLabel(const LinePathArray& list, qsizetype i, NavaidKind kind, const MapSettings& s)
{
    const SectorItem& p = list[i];
    switch (kind) {
    case NavaidKind::Vor:
    case NavaidKind::Ndb:
        return s.LFREQ ? p.CDESC + QLatin1Char(' ') + list.extra(i).FREQ : p.CDESC;
    case NavaidKind::Fix:
        return s.LSHORTFIX ? p.CDESC.left(2) : p.CDESC;
    case NavaidKind::Vfr:
        return s.LSHORTFIX ? p.CDESC.left(3) : p.CDESC;
    }
    return p.CDESC;
}

// Works in two passes over the list: symbols are collected and drawn together, then labels are
// drawn over them. Each pass depends on its own colour, so an invalid symbol colour still leaves
// the labels and the other way round.
void paintNavaids(PaintContext& ctx, NavaidKind kind)
{
    const LinePathArray& list = navaidList(ctx.sector, kind);
    if (list.isEmpty())
        return;
    const QColor sym = toQColor(symbolColour(ctx.colors, kind));
    // With LPRMOUNAV set, the labels are left to paintLabelsNearMouse; drawing them here too would
    // show them across the whole map.
    const bool labels = !ctx.settings.LPRMOUNAV && labelFlag(ctx.settings, kind);

    if (sym.isValid()) {
        LineBatch squares(ctx.box, 0.0);
        QPainterPath shapes;
        for (qsizetype i = 0; i < list.size(); ++i) {
            const SectorItem& p = list[i];
            if (!navaidDrawn(ctx, list, i, kind))
                continue;
            const QPointF pt = ctx.start(p);
            if (!ctx.pointShows(pt))
                continue;
            const double x = pt.x(), y = pt.y();
            switch (kind) {
            // Symbols are centred on the point: the box reaches 3 pixels to each side, and the VFR
            // circle below reaches 2.
            case NavaidKind::Vor: shapes.addEllipse(QRectF(x - 3, y - 3, 6, 6)); break;
            case NavaidKind::Ndb: addPixelSquare(squares, pt); break;
            case NavaidKind::Fix:
                shapes.moveTo(x - 3, y + 3);
                shapes.lineTo(x + 3, y + 3);
                shapes.lineTo(x, y - 3);
                shapes.closeSubpath();
                break;
            case NavaidKind::Vfr: shapes.addEllipse(QRectF(x - 2, y - 2, 4, 4)); break;
            }
        }
        ctx.p.setPen(linePen(sym));
        squares.flush(ctx.p);
        if (!shapes.isEmpty()) {
            // Subpaths must not cancel each other's fill where symbols overlap.
            shapes.setFillRule(Qt::WindingFill);
            // VOR circles are filled discs, while fix triangles and VFR circles are outlines only.
            // The brush is cleared after drawing so that later shapes are not filled by accident.
            ctx.p.setBrush(kind == NavaidKind::Vor ? QBrush(sym) : QBrush(Qt::NoBrush));
            ctx.p.drawPath(shapes);
            ctx.p.setBrush(Qt::NoBrush);
        }
    }
    if (!labels)
        return;
    const QColor lc = toQColor(labelColour(ctx.colors, kind));
    if (!lc.isValid())
        return;
    ctx.p.setPen(lc);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const SectorItem& p = list[i];
        if (!navaidDrawn(ctx, list, i, kind))
            continue;
        const QPointF pt = ctx.start(p);
        // Tested with labelMayShow and not pointShows: a label whose point lies left of or above
        // the view can still run into it, even though its symbol is not drawn.
        if (ctx.labelMayShow(pt))
            drawNavaidLabel(ctx, list, i, kind, pt);
    }
}

// Serves two callers: the map paint passes no mouse and draws all visible labels, while
// paintLabelsNearMouse passes one and gets only those in range. The test against LPRMOUNAV lets
// exactly one of the two draw, so no label appears twice.
void paintAirwayLabels(PaintContext& ctx, bool high, const oGeoPos* mouse)
{
    const LinePathArray& list = high ? ctx.sector.LAWHIGHL : ctx.sector.LAWLOWL;
    if (list.isEmpty())
        return;
    const bool byMouse = ctx.settings.LPRMOUNAV;
    // Drawn in the map by the label flag, or per frame near the mouse.
    if (byMouse != (mouse != nullptr))
        return;
    // The LVORL flag governs only the map paint; near the mouse the labels appear regardless of
    // it.
    if (!byMouse && !ctx.settings.LVORL)
        return;
    const ColorValue frame = high ? ctx.colors.CL_AW_HIGH : ctx.colors.CL_AW_LOW;
    const ColorValue text = high ? ctx.colors.CL_AW_HIGH_L : ctx.colors.CL_AW_LOW_L;
    // Without a mouse the range is built round a default position, but the loop never consults it
    // then.
    const MouseRange range(mouse ? *mouse : oGeoPos(), ctx.settings.NMOUSERANGE);
    for (const SectorItem& p : list) {
        if (!p.LVIS)
            continue;
        const QPointF pt = ctx.start(p);
        // Shown only when the point itself is on screen.
        if (!ctx.pointShows(pt))
            continue;
        if (mouse && !range.contains(p))
            continue;
        // Names are trimmed, so one made of blanks becomes empty and gets no box at all.
        drawBoxedLabel(ctx, pt, p.CDESC.trimmed(), frame, text);
    }
    // drawBoxedLabel leaves the background brush on the painter; without this, shapes drawn next
    // would be filled with it.
    ctx.p.setBrush(Qt::NoBrush);
}

// The counterpart of the label pass in paintNavaids, active only with LPRMOUNAV. It applies the
// same navaidDrawn filter, so a label cannot appear for an element whose symbol is suppressed.
void paintLabelsNearMouse(PaintContext& ctx, const oGeoPos& mouse)
{
    const MapSettings& s = ctx.settings;
    if (!s.LPRMOUNAV)
        return;
    const MouseRange range(mouse, s.NMOUSERANGE);
    // Here each layer's own display flag decides, not labelFlag: a navaid type shown on the map
    // gets labels near the mouse even if its labels are switched off.
    const struct {
        NavaidKind kind;
        bool shown;
    } layers[] = {{NavaidKind::Vor, s.LVOR}, {NavaidKind::Ndb, s.LNDB}, {NavaidKind::Fix, s.LFIX},
                  {NavaidKind::Vfr, s.LVFR}};
    for (const auto& layer : layers) {
        if (!layer.shown)
            continue;
        const QColor lc = toQColor(labelColour(ctx.colors, layer.kind));
        // An invalid label colour skips only this layer; the remaining layers and the airway
        // labels still get their turn.
        if (!lc.isValid())
            continue;
        ctx.p.setPen(lc);
        const LinePathArray& list = navaidList(ctx.sector, layer.kind);
        for (qsizetype i = 0; i < list.size(); ++i) {
            const SectorItem& p = list[i];
            if (!navaidDrawn(ctx, list, i, layer.kind) || !range.contains(p))
                continue;
            const QPointF pt = ctx.start(p);
            if (ctx.labelMayShow(pt))
                drawNavaidLabel(ctx, list, i, layer.kind, pt);
        }
    }
    // The airway labels come after the navaid loop and set their own pens, so they lie on top
    // where boxes and texts overlap.
    if (s.LAWLOW)
        paintAirwayLabels(ctx, false, &mouse);
    if (s.LAWHIGH)
        paintAirwayLabels(ctx, true, &mouse);
}

// Draws pixel squares first, then names. Unlike the navaid labels, the names ignore LPRMOUNAV and
// depend on LVORL, the label colour and, in an inset, the zoom.
void paintAirports(PaintContext& ctx)
{
    const LinePathArray& list = ctx.sector.LAIRP;
    const QColor sym = toQColor(ctx.colors.CL_AIRPORT);
    if (sym.isValid()) {
        LineBatch squares(ctx.box, 0.0);
        for (const SectorItem& p : list) {
            if (!p.LVIS)
                continue;
            const QPointF pt = ctx.start(p);
            if (ctx.pointShows(pt))
                addPixelSquare(squares, pt);
        }
        ctx.p.setPen(linePen(sym));
        squares.flush(ctx.p);
    }
    const QColor lc = toQColor(ctx.colors.CL_AIRPORTL);
    // An inset names its airports only when zoomed in close.
    if (!ctx.settings.LVORL || !lc.isValid() || (ctx.settings.inset && !(ctx.z() > kInsetAirportNamesAboveZoom)))
        return;
    ctx.p.setPen(lc);
    for (const SectorItem& p : list) {
        if (!p.LVIS)
            continue;
        const QPointF pt = ctx.start(p);
        if (ctx.labelMayShow(pt))
            ctx.texts.draw(ctx.p, pt, p.CDESC, ctx.navFont);
    }
}

// Draws each centre line as a 10 on, 10 off pattern, then the runway names at its two ends. An
// invalid CL_RWYC ends the whole function, names included, because they use the same colour.
void paintRunwayCentrelines(PaintContext& ctx)
{
    const LinePathArray& list = ctx.sector.LRWC;
    const QColor c = toQColor(ctx.colors.CL_RWYC);
    if (list.isEmpty() || !c.isValid())
        return;
    LineBatch on(ctx.box);
    LineBatch off(ctx.box, 0.0);
    const Stipple pattern{10, 10};
    for (const SectorItem& p : list) {
        if (p.LVIS)
            addStippled(on, off, ctx.box, ctx.start(p), ctx.end(p), pattern);
    }
    // The gaps are painted in the background colour before the dashes, so where centre lines
    // cross, a gap of one cannot erase a dash of another.
    ctx.p.setPen(linePen(ctx.colors.CL_BACK));
    off.flush(ctx.p);
    ctx.p.setPen(linePen(ctx.colors.CL_RWYC));
    on.flush(ctx.p);
    // Names need a zoom strictly above 50: at exactly 50 only the lines are drawn.
    if (!ctx.settings.LVORL || !(ctx.z() > 50))
        return;
    ctx.p.setPen(c);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const SectorItem& p = list[i];
        if (!p.LVIS)
            continue;
        const QPointF a = ctx.start(p), b = ctx.end(p);
        const SectorItemExtra& x = list.extra(i);
        // Each end is tested by itself, so a centre line that is half off the screen still names
        // the end that shows.
        if (ctx.labelMayShow(a))
            ctx.texts.draw(ctx.p, a, x.RWID1, ctx.navFont);
        if (ctx.labelMayShow(b))
            ctx.texts.draw(ctx.p, b, x.RWID2, ctx.navFont);
    }
}

} // namespace kelm
