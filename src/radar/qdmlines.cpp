/*
 * Keeps the measuring lines between map points and aircraft, and computes what is read from them.
 * A double click starts or finishes a line, mouse moves drag the open end while LQDMTR is set, and
 * traffic updates move ends tied to an aircraft by callsign. Each change of an end is followed by
 * projectQdm, since the drawn coordinates come from the geographic ones. qdmReadout and
 * qdmCrossing then work on the geographic positions alone.
 */
#include "radar/qdmlines.h"

#include <algorithm>
#include <cmath>

#include "geo/geodesy.h"
#include "geo/trackcross.h"

namespace kelm {

namespace {

// Brings a bearing into 0 up to but not including 360: -10 becomes 350 and 725 becomes 5. NaN or
// infinity gives 0.
double normalised(double b)
{
    if (!std::isfinite(b))
        return 0;
    b = std::fmod(b, 360.0);
    if (b < 0)
        b += 360.0;
    return b;
}

bool named(const QString& call)
{
    return !call.trimmed().isEmpty();
}

// Ends a line being drawn at the mouse, or onto the selected aircraft.
void finishLine(oLinePath& l, const TrafficTable& table, const oGeoPos& mouse, const QdmFrame& f)
{
    l.LQDMTR = false;
    // The default end; it stays if no aircraft is selected or the selected one is where the line
    // began.
    l.TOGEO = mouse;
    for (const oTraffic& t : table) {
        if (!t.LSEL)
            continue;
        if (!named(l.CDESC)) {
            // Drawn from a map point onto an aircraft: the line is turned to start at the aircraft.
            l.CDESC = t.CCALL;
            // The order matters: the map point must move to TOGEO before FRGEO is overwritten with
            // the aircraft's position. LQDR records the swap, so that qdmReadout can turn the
            // bearing back.
            l.TOGEO = l.FRGEO;
            l.FRGEO = t.NPOS.FRGEO;
            l.LQDR = true;
        } else if (t.CCALL != l.CDESC) {
            l.CDESC2 = t.CCALL;
            l.TOGEO = t.NPOS.FRGEO;
            l.LQDR = false;
        }
    }
    projectQdm(l, f);
}

// A new line at the selected aircraft (or the mouse), its end following the mouse.
void startLine(oLinePath& l, const TrafficTable& table, const oGeoPos& mouse, const QdmFrame& f, quint32 colour)
{
    l = oLinePath();
    l.LQDMTR = true;
    l.CCLR = colour;
    l.FRGEO = mouse;
    for (const oTraffic& t : table) {
        // The loop does not stop at a match, so with several aircraft selected the last one in the
        // table becomes the start.
        if (t.LSEL) {
            l.CDESC = t.CCALL;
            l.FRGEO = t.NPOS.FRGEO;
        }
    }
    l.TOGEO = mouse;
    projectQdm(l, f);
    l.LVIS = true;
}

bool followMouse(oLinePath& l, const TrafficTable& table, const oGeoPos& mouse, const QdmFrame& f)
{
    if (!l.LQDMTR)
        return false;
    // An aircraft that has left the table keeps the line at its last known start.
    if (named(l.CDESC))
        if (const oTraffic* a = table.find(l.CDESC))
            l.FRGEO = a->NPOS.FRGEO;
    l.TOGEO = mouse;
    projectQdm(l, f);
    l.LVIS = true;
    return true;
}

QString altitudeDifference(const oTraffic& a, const oTraffic& b)
{
    // Widened to 64 bits so the subtraction cannot overflow. Altitudes 35000 and 33950 differ by
    // 1050, and whole division gives 10, shown as 010.
    const qint64 d = std::abs(qint64(a.RPOS.NALT) - qint64(b.RPOS.NALT)) / 100;
    return QStringLiteral("%1").arg(qMin<qint64>(d, 9999), 3, 10, QLatin1Char('0'));
}

// Called for one aircraft t, which may hold either end. Returns false without projecting when t
// belongs to neither.
bool followTraffic(oLinePath& l, const oTraffic& t, const TrafficTable& table, const QdmFrame& f)
{
    bool changed = false;
    if (named(l.CDESC) && l.CDESC == t.CCALL) {
        l.FRGEO = t.NPOS.FRGEO;
        changed = true;
    }
    if (named(l.CDESC2) && l.CDESC2 == t.CCALL) {
        l.TOGEO = t.NPOS.FRGEO;
        changed = true;
    }
    if (!changed)
        return false;
    if (named(l.CDESC2)) {
        const oTraffic* a = table.find(l.CDESC);
        const oTraffic* b = table.find(l.CDESC2);
        if (a && b)
            l.CALT = altitudeDifference(*a, *b);
    }
    // Visibility is carried across the projection, so a moving aircraft neither reveals nor hides
    // a line.
    const bool shown = l.LVIS;
    projectQdm(l, f);
    l.LVIS = shown;
    return true;
}

} // namespace

void projectQdm(oLinePath& line, const QdmFrame& f)
{
    projectLinePath(f.frame, f.frame.RGEO, line, f.NVAR, false);
}

// Returns true when a line was finished or cleared, false when one was started or refused. In
// single mode successive double clicks start, finish and clear the line; in multi mode one click
// finishes every open line, and a new one starts only if none was open.
bool qdmDoubleClick(QdmLines& lines, bool multi, const TrafficTable& table, const oGeoPos& mouse,
                    const QdmFrame& f, quint32 colour)
{
    if (multi) {
        bool drawing = false;
        for (oLinePath& l : lines.AQDMDATA) {
            if (l.LQDMTR) {
                finishLine(l, table, mouse, f);
                l.LVIS = true;
                drawing = true;
            }
        }
        if (drawing)
            return true;
        if (lines.AQDMDATA.size() >= QdmLines::kMaxLines)
            return false;
        oLinePath l;
        startLine(l, table, mouse, f, colour);
        lines.AQDMDATA.append(l);
        return false;
    }
    oLinePath& l = lines.RQDMDATA;
    if (l.LQDMTR) {
        l.CCLR = colour;
        finishLine(l, table, mouse, f);
        l.LVIS = true;
        return true;
    }
    if (l.LVIS) {
        l = oLinePath();
        return true;
    }
    startLine(l, table, mouse, f, colour);
    return false;
}

bool qdmMouseMove(QdmLines& lines, bool multi, const TrafficTable& table, const oGeoPos& mouse, const QdmFrame& f)
{
    bool any = false;
    if (multi) {
        // followMouse stands before the ||, so it runs for every line; the other way round, the
        // first success would stop the rest from moving.
        for (oLinePath& l : lines.AQDMDATA)
            any = followMouse(l, table, mouse, f) || any;
    } else {
        any = followMouse(lines.RQDMDATA, table, mouse, f);
    }
    return any;
}

bool qdmFollow(QdmLines& lines, const oTraffic& t, const TrafficTable& table, const QdmFrame& f)
{
    bool any = false;
    if (lines.RQDMDATA.LVIS)
        any = followTraffic(lines.RQDMDATA, t, table, f);
    for (oLinePath& l : lines.AQDMDATA)
        any = followTraffic(l, t, table, f) || any;
    return any;
}

QString qdmBearingText(double bearing)
{
    int b = int(std::lround(normalised(bearing)));
    // Rounding can reach 360: 359.6 becomes 360 and is shown as 000.
    if (b >= 360)
        b -= 360;
    return QStringLiteral("%1").arg(b, 3, 10, QLatin1Char('0'));
}

QString qdmTimeText(double distNm, double speedKt)
{
    if (!std::isfinite(distNm) || distNm < 0)
        distNm = 0;
    const double t = (std::isfinite(speedKt) && speedKt > 0) ? distNm / speedKt * 60.0 : distNm / 3600.0;
    // To the nearest second; a time beyond any flight stays within the ten characters of the
    // field (clamped while still a double).
    const double total = std::min(std::round(t * 60.0), 999999.0 * 60.0 + 59.0);
    const double minutes = std::floor(total / 60.0);
    const int seconds = int(std::clamp(total - minutes * 60.0, 0.0, 59.0));
    return QString::number(qint64(minutes)) + QLatin1Char(':')
        + QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0'));
}

// Also writes the time, distance and bearing back into the line. A failed geodesic returns early
// and leaves the line's earlier values in place.
QdmReadout qdmReadout(oLinePath& line, const TrafficTable& table, double NVAR)
{
    QdmReadout r;
    const oQDM q = FQDM(line.FRGEO, line.TOGEO);
    if (q.failed())
        return r;
    r.bearing = normalised(q.BEAR + NVAR);
    // The line was stored from the aircraft outwards, so 90 is turned to 270, the bearing towards
    // the aircraft.
    if (line.LQDR)
        r.bearing = normalised(r.bearing - 180.0);
    r.distance = q.DIST;
    r.bearingText = qdmBearingText(r.bearing);
    r.distanceText = QString::number(r.distance, 'f', 1);
    if (named(line.CDESC))
        if (const oTraffic* a = table.find(line.CDESC))
            r.timeText = qdmTimeText(r.distance, a->RPOS.NSPD);
    line.CTM = r.timeText.left(kTimeAltMax);
    line.NDIST = r.distance;
    line.NBRG = r.bearing;
    return r;
}

// Finds X, where the two tracks cross, and P, where b will be when a reaches X. valid is set only
// after all checks pass; an early return gives a default result.
QdmCrossing qdmCrossing(const oGeoPos& a, double trackA, double speedA, const oGeoPos& b, double trackB,
                        double speedB)
{
    QdmCrossing c;
    if (!std::isfinite(speedA) || speedA <= 0 || !std::isfinite(trackA) || !std::isfinite(trackB))
        return c;
    const oQDM ab = FQDM(a, b);
    // One place for both: no two tracks to cross.
    if (ab.failed() || ab.DIST < 1e-6)
        return c;
    if (!FPATHCROSS(b, a, trackB, trackA))
        return c;
    const oGeoPos x = FFINDINTERS(b, a, trackB, trackA);
    if (!std::isfinite(x.LAT) || !std::isfinite(x.LON))
        return c;
    const oQDM ax = FQDM(a, x);
    if (ax.failed())
        return c;
    // a's flying time to X multiplied by b's speed: 20 nm at 400 kt is 0.05 hours, in which b at
    // 300 kt covers 15 nm. An unusable or negative speedB counts as 0, so b stays put.
    const double s = ax.DIST / speedA * (std::isfinite(speedB) ? std::max(0.0, speedB) : 0.0);
    const oGeoPos p = FGEOPOSBRGDST(b, s, trackB);
    const oQDM xp = FQDM(x, p);
    if (xp.failed() || !std::isfinite(p.LAT) || !std::isfinite(p.LON))
        return c;
    c.valid = true;
    c.X = x;
    c.P = p;
    c.distanceXP = xp.DIST;
    return c;
}

} // namespace kelm
