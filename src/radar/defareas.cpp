/*
 * Areas are built, placed, turned back to true positions, projected and painted here, all on one
 * list whose last entry is special. addDefArea appends an area with LDEF false; followAreaLabel
 * and fixAreaLabel then touch only that last entry, until fixing sets LDEF. Anchoring has to come
 * before reprojectDefAreas, which relies on the true positions that anchoring stores.
 */
#include "radar/defareas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "geo/geodesy.h"
#include "radar/textlabels.h"
#include "radar/viewtransform.h"

namespace kelm {

QString defAreaDefaultName(const DefAreas& areas)
{
    // The number is the count plus one, not a unique id: with two areas in the list the name is
    // "AREA 3".
    return QStringLiteral("AREA ") + QString::number(areas.size() + 1);
}

QString defAreaText(const QString& multiLine)
{
    QString out;
    const QStringList lines = multiLine.split(QLatin1Char('\n'));
    // Text past the line and length limits is cut silently. "A;B\r\nC" becomes "AB;C;", and an
    // empty text becomes ";", one blank line.
    for (int i = 0; i < lines.size() && i < kAreaTextLinesMax; ++i) {
        QString l = lines.at(i);
        l.remove(QLatin1Char(';'));
        l.remove(QLatin1Char('\r'));
        out += l.left(kAreaTextLineMax) + QLatin1Char(';');
    }
    return out;
}

QStringList defAreaLines(const QString& CSUBSC)
{
    QStringList lines = CSUBSC.split(QLatin1Char(';'));
    // The last ";" ends the last line; nothing follows it.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The returned reference points into the list, so a later append can invalidate it.
oDefArea& addDefArea(DefAreas& areas, const QString& name, const QString& text, const oLinePath& square,
                     ColorValue colour)
{
    oDefArea a;
    a.CDESC = name.left(kAreaNameMax);
    a.CSUBSC = defAreaText(text);
    a.CCLR = colour;
    a.LDEF = false;
    a.LVIS = true;
    a.LVISD = true;
    a.LSQR = true;
    a.RPOS = square;
    a.RPOS.LVIS = true;
    a.RLBL = square;
    // The text needs one point, so the second corner collapses onto the first, where the text
    // starts until the mouse moves.
    a.RLBL.TOX = a.RLBL.FRX;
    a.RLBL.TOY = a.RLBL.FRY;
    areas.append(a);
    return areas.last();
}

bool followAreaLabel(DefAreas& areas, const oLinePath& mouse)
{
    if (areas.isEmpty() || areas.last().LDEF)
        return false;
    areas.last().RLBL = mouse;
    return true;
}

bool fixAreaLabel(DefAreas& areas, const oLinePath& mouse)
{
    if (areas.isEmpty() || areas.last().LDEF)
        return false;
    areas.last().RLBL = mouse;
    areas.last().LDEF = true;
    return true;
}

namespace {

// A display-frame position (a mouse readout) as a true position: the rotation taken back.
oGeoPos trueOf(const MapFrame& frame, const oGeoPos& shown, double NVAR)
{
    const double a = NVAR + frame.NRDRROT;
    if (a == 0)
        return shown;
    // Distance from RGEO stays and only the bearing turns: with NVAR 3 and NRDRROT 10, a shown
    // bearing of 100 becomes 87.
    const oQDM q = FQDM(frame.RGEO, shown);
    return FGEOPOSBRGDST(frame.RGEO, q.DIST, q.BEAR - a);
}

void anchor(oLinePath& path, const MapFrame& frame, double NVAR)
{
    // The shown positions are kept in the V fields before being overwritten. Anchoring the same
    // path twice would take the rotation off twice.
    path.FRGEOV = path.FRGEO;
    path.TOGEOV = path.TOGEO;
    path.FRGEO = trueOf(frame, path.FRGEOV, NVAR);
    path.TOGEO = trueOf(frame, path.TOGEOV, NVAR);
}

void reproject(oLinePath& path, const MapFrame& frame, double NVAR)
{
    // LVIS is the user's show or hide choice, so it is restored whatever the projection sets.
    const bool shown = path.LVIS;
    projectLinePath(frame, frame.RGEO, path, NVAR, false);
    path.LVIS = shown;
}

} // namespace

void anchorDefArea(oDefArea& area, const MapFrame& frame, double NVAR)
{
    anchor(area.RPOS, frame, NVAR);
}

void anchorDefAreaText(oDefArea& area, const MapFrame& frame, double NVAR)
{
    anchor(area.RLBL, frame, NVAR);
}

void reprojectDefAreas(DefAreas& areas, const MapFrame& frame, double NVAR)
{
    for (oDefArea& a : areas) {
        reproject(a.RPOS, frame, NVAR);
        // A text still following the mouse has no place of its own yet.
        if (a.LDEF)
            reproject(a.RLBL, frame, NVAR);
    }
}

void paintDefAreas(QPainter& p, const ViewTransform& view, const DefAreas& areas, const QString& fontFamily,
                   int fontSize)
{
    if (areas.isEmpty())
        return;
    p.save();
    const QFont font = labelFont(fontFamily, fontSize);
    p.setFont(font);
    const QFontMetricsF fm(font);
    const double h = TextCache::lineHeight(font);
    p.setBrush(Qt::NoBrush);
    for (const oDefArea& a : areas) {
        const QColor c = toQColor(a.CCLR);
        p.setPen(QPen(c, 1, Qt::SolidLine));
        // While the text is being placed, both it and the rectangle are drawn regardless of their
        // visibility flags.
        if (a.LVIS || !a.LDEF) {
            const QPointF at = view.toScreen(a.RLBL.FRX, a.RLBL.FRY);
            if (std::isfinite(at.x()) && std::isfinite(at.y())) {
                const QStringList lines = defAreaLines(a.CSUBSC);
                // drawText takes a baseline, so the ascent is added to each line's rounded top.
                for (int i = 0; i < lines.size(); ++i)
                    p.drawText(QPointF(std::round(at.x()), std::round(at.y() + i * h) + fm.ascent()), lines.at(i));
            }
        }
        if (!a.LDEF || (a.LSQR && a.LVISD)) {
            const QPointF x = view.toScreen(a.RPOS.FRX, a.RPOS.FRY);
            const QPointF y = view.toScreen(a.RPOS.TOX, a.RPOS.TOY);
            if (std::isfinite(x.x()) && std::isfinite(x.y()) && std::isfinite(y.x()) && std::isfinite(y.y())) {
                // Keep the numbers near the view; the visible edges stay where they are.
                const QRectF guard = view.viewRect().adjusted(-10, -10, 10, 10);
                // Projection may swap the corners, hence normalized().
                p.drawRect(QRectF(x, y).normalized().intersected(guard));
            }
        }
    }
    p.restore();
}

} // namespace kelm
