/*
 * Paints the measuring lines with a QPainter. Each visible line passes through paintLine, which
 * looks up the aircraft its ends name and then either draws a plain segment with three rows of
 * text or hands over to paintTwoAircraft for the crossing prediction. Canvas carries the view, the
 * projection frame and the current font, so a change of font must set the painter's font,
 * Canvas::font and textHeight together. The lines are not const, because qdmReadout writes its
 * results back into them during the paint.
 */
#include "radar/qdmpainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "geo/geodesy.h"
#include "radar/textlabels.h"

namespace kelm {

namespace {

// Chords of a separation circle.
constexpr int kCircleChords = 72;

struct Canvas {
    QPainter& p;
    const ViewTransform& view;
    const QdmFrame& frame;
    QFont font;
    double textHeight = 0;

    // The screen point of a true position; false when it has no place on the map.
    bool screen(const oGeoPos& g, QPointF& out) const
    {
        // A throwaway line with both ends at g lets a single point go through the same projection
        // as the lines themselves.
        oLinePath tmp;
        tmp.FRGEO = tmp.TOGEO = g;
        projectQdm(tmp, frame);
        if (!tmp.LVIS)
            return false;
        out = view.toScreen(tmp.FRX, tmp.FRY);
        return std::isfinite(out.x()) && std::isfinite(out.y());
    }
    // Text with its top-left corner at (x, top).
    void text(double x, double top, const QString& s) const
    {
        // drawText places the baseline, so the ascent is added to turn a top edge into one. It is
        // measured on Canvas::font, which must therefore match the painter's font.
        if (!s.isEmpty())
            p.drawText(QPointF(x, top + QFontMetricsF(font).ascent()), s);
    }
    void circle(const oGeoPos& centre, double radiusNm) const
    {
        QPointF prev;
        bool havePrev = false;
        // The loop includes kCircleChords itself, so the point at 360 degrees closes the ring; 72
        // chords are 5 degrees each. A point without a place on the map drops the chords that
        // touch it and leaves a gap, not a stray line.
        for (int i = 0; i <= kCircleChords; ++i) {
            QPointF pt;
            const bool ok = screen(FGEOPOSBRGDST(centre, radiusNm, i * 360.0 / kCircleChords), pt);
            if (ok && havePrev)
                p.drawLine(prev, pt);
            prev = pt;
            havePrev = ok;
        }
    }
};

// Text offset: below the point for bearings up to 270, above it otherwise.
double offsetFor(double bearing)
{
    return bearing <= 270.0 ? 25.0 : -25.0;
}

// Draws from the positions in the two traffic entries, not from the ends stored in the line.
void paintTwoAircraft(Canvas& c, const QdmPaintInput& in, oLinePath& line, const oTraffic& a, const oTraffic& b)
{
    const QdmReadout r = qdmReadout(line, *in.table, in.frame.NVAR);
    const QdmCrossing x = qdmCrossing(a.NPOS.FRGEO, a.RPOS.NTRC, a.RPOS.NSPD, b.NPOS.FRGEO, b.RPOS.NTRC, b.RPOS.NSPD);
    const QPointF pa = c.view.toScreen(a.NPOS.FRX, a.NPOS.FRY);
    const QPointF pb = c.view.toScreen(b.NPOS.FRX, b.NPOS.FRY);
    const double off = offsetFor(r.bearing);
    QPointF px, pp;
    // The prediction is all or nothing: when X or P has no screen point, legs, circles and their
    // texts are left out together, while the line between the aircraft is still drawn.
    if (x.valid && c.screen(x.X, px) && c.screen(x.P, pp)) {
        c.p.drawLine(pa, px);
        // Half the separation as radius makes the two circles touch when X and P are exactly the
        // separation apart: at 5 NM each has a radius of 2.5 NM, and an overlap means less than 5
        // NM.
        c.circle(x.X, in.separationNm / 2.0);
        c.text(px.x(), px.y() + off, a.CCALL);
        c.p.drawLine(pb, pp);
        c.circle(x.P, in.separationNm / 2.0);
        c.text(pp.x(), pp.y() + off, b.CCALL);
        const double below = std::round((in.fontSize - 1) * 1.5);
        c.text(pp.x(), pp.y() + below + off, QString::number(x.distanceXP, 'f', 1) + QLatin1Char(' ') + line.CALT);
    }
    c.p.drawLine(pa, pb);
    // The read-out stands at the middle of the line.
    const oQDM q = FQDM(a.NPOS.FRGEO, b.NPOS.FRGEO);
    QPointF mid;
    if (q.failed() || !c.screen(FGEOPOSBRGDST(a.NPOS.FRGEO, q.DIST / 2.0, q.BEAR), mid))
        return;
    // FQDM gives a true bearing, so the variation is added here; qdmBearingText wraps the sum, as
    // 355 + 10 becoming "005".
    c.text(mid.x(), mid.y(), qdmBearingText(q.BEAR + in.frame.NVAR));
    c.text(mid.x(), mid.y() + c.textHeight, QString::number(q.DIST, 'f', 1));
    c.text(mid.x(), mid.y() + 2 * c.textHeight, r.timeText);
}

void paintLine(Canvas& c, const QdmPaintInput& in, oLinePath& line, ColorValue colour)
{
    const QColor col = toQColor(colour);
    c.p.setPen(QPen(col, 1));
    c.p.setBrush(Qt::NoBrush);
    const bool fromAircraft = !line.CDESC.trimmed().isEmpty();
    const oTraffic* a = fromAircraft ? in.table->find(line.CDESC) : nullptr;
    const oTraffic* b = !line.CDESC2.trimmed().isEmpty() ? in.table->find(line.CDESC2) : nullptr;
    // If an end names no aircraft, or one the table no longer holds, the line is drawn plainly
    // from its own projected ends.
    if (a && b) {
        QFont small = labelFont(in.fontFamily, in.fontSize - (in.multi ? 2 : 1));
        c.p.setFont(small);
        c.font = small;
        c.textHeight = TextCache::lineHeight(small);
        paintTwoAircraft(c, in, line, *a, *b);
        return;
    }
    c.font = labelFont(in.fontFamily, in.fontSize);
    c.p.setFont(c.font);
    c.textHeight = TextCache::lineHeight(c.font);
    const QPointF s = c.view.toScreen(line.FRX, line.FRY);
    const QPointF e = c.view.toScreen(line.TOX, line.TOY);
    if (!std::isfinite(s.x()) || !std::isfinite(s.y()) || !std::isfinite(e.x()) || !std::isfinite(e.y()))
        return;
    c.p.drawLine(s, e);
    const QdmReadout r = qdmReadout(line, *in.table, in.frame.NVAR);
    if (r.bearingText.isEmpty())
        return;
    // The read-out stands where the line was ended: at the start of a line turned round.
    const QPointF at = line.LQDR ? s : e;
    // The distance row sits at the offset, with the bearing one text height above it and the time
    // one below.
    const double off = offsetFor(r.bearing);
    c.text(at.x(), at.y() + off - c.textHeight, r.bearingText);
    c.text(at.x(), at.y() + off, r.distanceText);
    c.text(at.x(), at.y() + off + c.textHeight, r.timeText);
}

} // namespace

void paintQdmLines(QPainter& p, const ViewTransform& view, const QdmPaintInput& in)
{
    if (!in.lines || !in.table)
        return;
    // paintLine changes pen, brush and font; the save and restore pair hands the painter back as
    // it came.
    p.save();
    Canvas c{p, view, in.frame, QFont(), 0};
    if (in.multi) {
        for (oLinePath& l : in.lines->AQDMDATA)
            if (l.LVIS)
                paintLine(c, in, l, l.CCLR);
    } else if (in.lines->RQDMDATA.LVIS) {
        paintLine(c, in, in.lines->RQDMDATA, in.colour);
    }
    p.restore();
}

} // namespace kelm
