// Line layers, named polylines and texts at points.
#include <QHash>
#include <cmath>

#include "radar/mappainters.h"
#include "radar/segmentclip.h"

namespace kelm {

// Everything collected is stroked with one pen per flush, so a run of elements in one colour costs
// a single flush. Elements that are hidden or miss the map box end the chain and draw nothing.
void paintLines(PaintContext& ctx, const LinePathArray& list, ColorValue colour, bool ownColours)
{
    if (list.isEmpty())
        return;
    const PackedLayer& layer = ctx.geometry.layer(list, ctx.sector.NGENERATION);
    LineBatch batch(ctx.box);
    ColorValue current = colour;
    ctx.p.setPen(linePen(current));
    qsizetype previous = -2;
    auto visit = [&](qsizetype i) {
        const PackedSegment& s = layer.segments[size_t(i)];
        // Chains run through consecutive elements only.
        if (i != previous + 1)
            batch.breakChain();
        previous = i;
        if (!s.vis || !segmentBoxMeets(s.fx, s.fy, s.tx, s.ty, ctx.mapBox)) {
            batch.breakChain();
            return;
        }
        const ColorValue c = (ownColours && s.colour != kNoOwnColour) ? s.colour : colour;
        // The flush must come before the pen changes, or the segments collected so far would be
        // stroked in the new colour.
        if (c != current) {
            batch.flush(ctx.p);
            current = c;
            ctx.p.setPen(linePen(current));
        }
        if (current == kClNone)
            return;
        batch.add(ctx.screen(s.fx, s.fy), ctx.screen(s.tx, s.ty));
    };
    // A large layer seen in part visits only the segments near the view.
    if (!layer.grid.forEachNear(ctx.mapBox, visit)) {
        for (qsizetype i = 0; i < qsizetype(layer.segments.size()); ++i)
            visit(i);
    }
    batch.flush(ctx.p);
}

// The pen is a screen point carried from element to element. Each stroke runs from the pen to the
// element's end, not from the element's own start, so a gap between two elements of one name is
// bridged.
void paintNamedPolyline(PaintContext& ctx, const LinePathArray& list, ColorValue colour,
                        const Stipple* stipple, const QHash<QString, bool>* filter)
{
    if (list.isEmpty() || toQColor(colour).isValid() == false)
        return;
    const PackedLayer& layer = ctx.geometry.layer(list, ctx.sector.NGENERATION);
    // The airport filter per interned ICAO code.
    std::vector<char> hidden(size_t(layer.icaoNames.size()), 0);
    if (filter) {
        for (qsizetype i = 0; i < layer.icaoNames.size(); ++i)
            hidden[size_t(i)] = !PaintContext::airportShows(*filter, layer.icaoNames[i]);
    }
    LineBatch on(ctx.box);
    LineBatch off(ctx.box, 0.0);
    qint32 current = -2; // the name of the polyline being drawn; matches no element at first
    QPointF pen;
    QPointF lastStart; // start of the last element placed (where a hidden element moves the pen)
    for (const PackedSegment& s : layer.segments) {
        // A filtered element leaves pen, name and chain as they were, so a later one of the same
        // name draws on from the old pen. A negative icao is not filtered.
        if (s.icao >= 0 && hidden[size_t(s.icao)])
            continue;
        // Example: after an element from P2 to P3 the pen is at P3. A hidden element takes it back
        // to P2, and the next one of that name, ending at P5, is drawn from P2 to P5.
        if (!s.vis) {
            pen = lastStart;
            on.breakChain();
            continue;
        }
        const QPointF a = ctx.screen(s.fx, s.fy);
        const QPointF b = ctx.screen(s.tx, s.ty);
        lastStart = a;
        if (s.name != current) {
            current = s.name;
            pen = a;
            on.breakChain();
            continue;
        }
        if (segmentBoxMeets(pen.x(), pen.y(), b.x(), b.y(), ctx.box)) {
            if (stipple)
                addStippled(on, off, ctx.box, pen, b, *stipple);
            else
                on.add(pen, b);
        } else {
            on.breakChain();
        }
        // Moves even when the piece was out of view, so the next piece starts from the right
        // place.
        pen = b;
    }
    // The background dashes go down first, so the coloured ones lie on top where they meet.
    if (stipple) {
        ctx.p.setPen(linePen(ctx.colors.CL_BACK));
        off.flush(ctx.p);
    }
    ctx.p.setPen(linePen(colour));
    on.flush(ctx.p);
}

void paintPointTexts(PaintContext& ctx, const LinePathArray& list, ColorValue colour,
                     const TextLayerLook& look, const QHash<QString, bool>* filter)
{
    const QColor c = toQColor(colour);
    if (list.isEmpty() || !c.isValid())
        return;
    ctx.p.setPen(c);
    QHash<int, QFont> fonts;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const SectorItem& p = list[i];
        if (!p.LVIS)
            continue;
        if (filter && !PaintContext::airportShows(*filter, list.extra(i).RWICAO))
            continue;
        const QPointF pt = ctx.start(p);
        if (!ctx.labelMayShow(pt))
            continue;
        QString text = look.second ? list.extra(i).CDESC2 : p.CDESC;
        if (look.trimmed)
            text = text.trimmed();
        if (text.isEmpty())
            continue;
        if (look.sizeFromDist) {
            // Clamped before the cast, because converting a double outside the range of int is
            // undefined. An NDIST of 9.6 gives 10, 5000 gives 1000, -7 gives -1, and NaN or
            // infinity gives 0.
            const double d = std::isfinite(p.NDIST) ? std::round(p.NDIST) : 0.0;
            const int size = int(std::clamp(d, -1.0, 1000.0));
            auto it = fonts.constFind(size);
            if (it == fonts.constEnd())
                it = fonts.insert(size, labelFont(ctx.settings.CNAVFNT, size));
            ctx.texts.draw(ctx.p, pt, text, *it);
        } else {
            ctx.texts.draw(ctx.p, pt, text, ctx.navFont);
        }
    }
}

} // namespace kelm
