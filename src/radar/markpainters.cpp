// Range rings, the centre and anchor marks, and the centre and vectoring lines of arrival runways.
#include "radar/mappainters.h"
#include "radar/segmentclip.h"

namespace kelm {

namespace {
// Fixed colours of the two marks ($BBGGRR).
constexpr ColorValue kCentreMarkColour = 0x00C6C6;
constexpr ColorValue kAnchorColour = 0x008000;

// Collects what the ring geometry needs to place points on the map. The rotation comes from the
// settings, the rest from the sector.
MapFrame frameOf(const oSector& s, int rotation)
{
    MapFrame f;
    f.RGEO = s.RGEO;
    f.MAP_HORIZONTAL_RATIO = s.MAP_HORIZONTAL_RATIO;
    f.MAP_VERTICAL_RATIO = s.MAP_VERTICAL_RATIO;
    f.NRDRROT = rotation;
    return f;
}

template <class Line>
void addPath(PaintContext& ctx, LineBatch& batch, const Line& p)
{
    if (!p.LVIS || !segmentBoxMeets(p.FRX, p.FRY, p.TOX, p.TOY, ctx.mapBox)) {
        // Ends the chain, so the pieces before and after a skipped one are not merged into one
        // stroke.
        batch.breakChain();
        return;
    }
    batch.add(ctx.start(p), ctx.end(p));
}
} // namespace

void paintRangeRings(PaintContext& ctx)
{
    const QColor c = toQColor(ctx.colors.CL_RANGE_RINGS);
    if (!c.isValid())
        return;
    const std::vector<PackedSegment>& rings = ctx.geometry.rangeRings(ctx.sector.LCTRPNT.FRGEO,
        ctx.settings.NRANGER, ctx.settings.NRDRRNGH, frameOf(ctx.sector, ctx.settings.NRDRROT), ctx.sector.NVAR);
    LineBatch batch(ctx.box);
    for (const PackedSegment& s : rings) {
        if (!s.vis || !segmentBoxMeets(s.fx, s.fy, s.tx, s.ty, ctx.mapBox)) {
            batch.breakChain();
            continue;
        }
        batch.add(ctx.screen(s.fx, s.fy), ctx.screen(s.tx, s.ty));
    }
    ctx.p.setPen(linePen(c));
    batch.flush(ctx.p);
}

// The layer table gives these marks no flags, so the tests here are their only switches. The
// centre mark is left out of an inset; the anchor is drawn there too.
void paintCentreMarks(PaintContext& ctx)
{
    const oLinePath& centre = ctx.sector.LCTRPNTDFLT;
    if (centre.LVIS && !ctx.settings.inset) {
        const QPointF a = ctx.start(centre), b = ctx.end(centre);
        if (ctx.pointShows(a)) {
            ctx.p.setPen(linePen(toQColor(kCentreMarkColour)));
            // With start and end both at (100, 100) the strokes run from (97, 97) to (103, 103)
            // and from (103, 97) to (97, 103).
            const QLineF lines[2] = {{a.x() - 3, a.y() - 3, b.x() + 3, b.y() + 3},
                                     {a.x() + 3, a.y() - 3, b.x() - 3, b.y() + 3}};
            ctx.p.drawLines(lines, 2);
        }
    }
    const oLinePath& anchor = ctx.sector.LANCHOR;
    if (ctx.settings.LANCHOR && anchor.LVIS) {
        const QPointF a = ctx.start(anchor);
        if (ctx.pointShows(a)) {
            const QColor green = toQColor(kAnchorColour);
            ctx.p.setPen(linePen(green));
            ctx.p.setBrush(green);
            ctx.p.drawEllipse(QRectF(a.x() - 4, a.y() - 4, 8, 8));
            // Put back so that shapes drawn later with this painter are not filled green.
            ctx.p.setBrush(Qt::NoBrush);
        }
    }
}

// Both kinds of line share the colour CL_RWYC and go into one batch for all airports, stroked once
// at the end.
void paintArrivalRunwayLines(PaintContext& ctx, bool vectoring)
{
    const QColor c = toQColor(ctx.colors.CL_RWYC);
    if (!c.isValid())
        return;
    LineBatch batch(ctx.box);
    for (const oAirport& a : ctx.sector.AAIRP) {
        for (const oRunWay& rw : a.ARW) {
            // sectorDisplayHash skips the lines of the same runways; if this condition changes,
            // that one must change with it, or the cached map will miss updates.
            if (!rw.LARR)
                continue;
            for (const SectorItem& p : vectoring ? rw.LVECT : rw.LCNTR)
                addPath(ctx, batch, p);
        }
    }
    ctx.p.setPen(linePen(c));
    batch.flush(ctx.p);
}

} // namespace kelm
