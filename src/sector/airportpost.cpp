/*
 * Applies a profile's saved choices to airports, sorts the parsed lists, and derives runway ends
 * and their guide lines from the sector's runway lines. PAIRPRW fills each airport's ARW and calls
 * PSETRWCENTLN, which ends by calling PSETVECTLN, so each later stage can be rerun alone once ARW
 * is filled. Results are stored in the airports as projected map coordinates, so they match the
 * sector's centre, ratios and NVAR only as these were at the time of the call.
 */
#include "sector/airportpost.h"

#include <algorithm>

#include "geo/geodesy.h"
#include "geo/linepath.h"

namespace kelm {

namespace {

// Whole numbers as the profile writes them; anything else counts as 0.
int toInt(QStringView s)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok ? v : 0;
}

bool byteLess(const QString& a, const QString& b)
{
    // Codes and names are ASCII in practice; UTF-8 keeps byte order for everything else.
    return a.toUtf8() < b.toUtf8();
}

MapFrame frameOf(const oSector& sector, qint32 rotation)
{
    MapFrame f;
    f.RGEO = sector.RGEO;
    f.MAP_HORIZONTAL_RATIO = sector.MAP_HORIZONTAL_RATIO;
    f.MAP_VERTICAL_RATIO = sector.MAP_VERTICAL_RATIO;
    f.NRDRROT = rotation;
    return f;
}

// Runway lines meet at shared points (a centre-line mark starts three lines): each point is
// projected once, and the lines are kept as compact sector items.
class RunwayLines {
public:
    struct End {
        oGeoPos geo;
        ProjectedEnd map;
    };

    RunwayLines(const oSector& sector, const MapFrame& frame)
        : sector_(sector)
        , frame_(frame)
    {
    }

    End at(const oGeoPos& g) const { return {g, projectEnd(frame_, sector_.RGEO, g, sector_.NVAR)}; }

    // The line from one end to the other, as projectLinePath makes it.
    static void add(LinePathArray& out, const End& from, const End& to)
    {
        SectorItem it;
        it.FRLAT = from.geo.LAT;
        it.FRLON = from.geo.LON;
        it.TOLAT = to.geo.LAT;
        it.TOLON = to.geo.LON;
        // An end whose turned position cannot be computed leaves the line hidden at the origin.
        oGeoPos frv, tov;
        // The extras get the start position even when only the far end fails; the map coordinates
        // are filled only when both ends are good.
        if (from.map.ok) {
            frv.LAT = from.map.turnedLat;
            frv.LON = from.map.turnedLon;
        }
        if (from.map.ok && to.map.ok) {
            tov.LAT = to.map.turnedLat;
            tov.LON = to.map.turnedLon;
            it.FRX = from.map.x;
            it.FRY = from.map.y;
            it.TOX = to.map.x;
            it.TOY = to.map.y;
            // One end beyond the distance limit is enough to hide the line, while a zero position
            // hides it only when both ends are zero.
            it.LVIS = !((frv.isZero() && tov.isZero()) || (from.geo.isZero() && to.geo.isZero())
                        || from.map.dist > kMaxVisibleDistNm || to.map.dist > kMaxVisibleDistNm);
        }
        out.append(std::move(it), SectorItemExtra(), &frv, &tov);
    }

private:
    const oSector& sector_;
    const MapFrame& frame_;
};

} // namespace

// Without a matching entry all four flags stay false. With several, the last one wins, since each
// match sets every flag again. For "EDDF:1:0:1:1;" automatic runways, MVAs and control come out on
// and VFR points off; the older "EDDF:1;" leaves all three display and control flags on.
oAPCtrl FCHECKCTRAP(const QString& CIN, const QString& ICAO)
{
    // Views into the list, no copies: a profile is applied to every airport of the sector.
    oAPCtrl r;
    for (QStringView entry : QStringView(CIN).tokenize(QLatin1Char(';'))) {
        QStringView f[5];
        qsizetype count = 0;
        for (QStringView field : entry.tokenize(QLatin1Char(':'))) {
            // Surplus fields are counted but not stored, which keeps the write inside the array.
            if (count < 5)
                f[count] = field;
            ++count;
        }
        if (count < 2 || f[0] != ICAO)
            continue;
        r.LCTR = r.LVFR = r.LMRVA = true;
        // Only an exact 1 switches automatic runways on, whereas the later fields switch off only
        // on 0 or unreadable text: a 2 means off here and on there.
        r.LRWACT = toInt(f[1]) == 1;
        // An entry with three or four fields is treated like the older two-field form; its extra
        // fields are ignored.
        if (count >= 5) {
            if (toInt(f[2]) == 0)
                r.LVFR = false;
            if (toInt(f[3]) == 0)
                r.LMRVA = false;
            if (toInt(f[4]) == 0)
                r.LCTR = false;
        }
    }
    return r;
}

// The flag order must stay that of f[1] to f[4] in FCHECKCTRAP, with control last, or saved
// choices come back swapped.
QString airportChoicesText(const QList<oAirport>& AAIRP)
{
    auto flag = [](bool b) { return b ? QLatin1String(":1") : QLatin1String(":0"); };
    QString out;
    for (const oAirport& a : AAIRP)
        out += a.ICAO + flag(a.LAUTRW) + flag(a.LVFRC) + flag(a.LMRVC) + flag(a.LCTRL) + QLatin1Char(';');
    return out;
}

// Sorting moves the airports, so indices taken earlier from listedAirports no longer fit.
void PSORTAIRP(QList<oAirport>& AAIRP)
{
    std::stable_sort(AAIRP.begin(), AAIRP.end(),
                     [](const oAirport& a, const oAirport& b) { return byteLess(a.ICAO, b.ICAO); });
}

// Indices held in ProcedureRow refer to these lists and go stale here.
void PSORTSIDSTAR(QList<oStarSid>& ASID, QList<oStarSid>& ASTAR)
{
    auto byName = [](const oStarSid& a, const oStarSid& b) { return byteLess(a.CNM, b.CNM); };
    std::stable_sort(ASID.begin(), ASID.end(), byName);
    std::stable_sort(ASTAR.begin(), ASTAR.end(), byName);
}

// The ends are built from scratch, so a repeated call adds no duplicates, but departure and
// arrival marks set on the old ends are lost.
void PAIRPRW(oSector& sector, const RunwayLineSettings& settings)
{
    for (oAirport& a : sector.AAIRP)
        a.ARW.clear();
    for (qsizetype i = 0; i < sector.LRWC.size(); ++i) {
        const SectorItem& line = sector.LRWC[i];
        const SectorItemExtra& x = sector.LRWC.extra(i);
        for (oAirport& a : sector.AAIRP) {
            if (a.ICAO != x.RWICAO)
                continue;
            // The first designator belongs to the line's start and the second to its end; an empty
            // designator yields no runway end.
            if (!x.RWID1.isEmpty()) {
                oRunWay r;
                r.ID = x.RWID1;
                r.CRS = x.RWCRS1;
                r.CRSO = x.RWCRS1O;
                r.RGEO = line.FRGEO();
                a.ARW.append(r);
            }
            if (!x.RWID2.isEmpty()) {
                oRunWay r;
                r.ID = x.RWID2;
                r.CRS = x.RWCRS2;
                r.CRSO = x.RWCRS2O;
                r.RGEO = line.TOGEO();
                a.ARW.append(r);
            }
        }
    }
    PSETRWCENTLN(sector, settings);
}

RunwayLineSettings RunwayLineSettings::bounded() const
{
    // Not a number counts as none.
    auto within = [](double v, double hi) { return v > 0 ? std::min(v, hi) : 0.0; };
    RunwayLineSettings s = *this;
    s.NRWCTR = std::clamp<qint32>(NRWCTR, 0, kMaxLengthNm);
    s.NVECTINTD = within(NVECTINTD, kMaxLengthNm);
    s.NVECTBL = within(NVECTBL, kMaxLengthNm);
    s.NVECTINTA = within(NVECTINTA, kMaxAngle);
    return s;
}

void PSETRWCENTLN(oSector& sector, const RunwayLineSettings& given)
{
    const RunwayLineSettings settings = given.bounded();
    const MapFrame frame = frameOf(sector, settings.NRDRROT);
    const RunwayLines lines(sector, frame);
    for (oAirport& a : sector.AAIRP) {
        for (oRunWay& r : a.ARW) {
            r.LCNTR.clear();
            // Written as a negation so that NaN is skipped as well. The list is already cleared,
            // so such an end shows no old lines.
            if (!(r.CRSO > 0))
                continue;
            r.LCNTR.reserve(3 * qsizetype(settings.NRWCTR));
            const oGeoPos& t = r.RGEO;
            // Bearing back along the approach, with NVAR taken off. It may be negative: course 70
            // with NVAR 2 gives -112, the same direction as 248.
            const double away = r.CRS - 180 - sector.NVAR;
            RunwayLines::End previous = lines.at(t);
            for (qint32 k = 1; k <= settings.NRWCTR; ++k) {
                // Each mark is measured from the runway end rather than from the previous mark, so
                // rounding does not add up along the line.
                const oGeoPos p = FGEOPOSBRGDST(t, k, away);
                const RunwayLines::End mark = lines.at(p);
                RunwayLines::add(r.LCNTR, previous, mark);
                previous = mark;
                // Every fifth mile gets longer ticks, 0.3 NM to each side instead of 0.1.
                const double d = k % 5 == 0 ? 0.3 : 0.1;
                RunwayLines::add(r.LCNTR, mark, lines.at(FGEOPOSBRGDST(p, d, r.CRS - 90 - sector.NVAR)));
                RunwayLines::add(r.LCNTR, mark, lines.at(FGEOPOSBRGDST(p, d, r.CRS - 270 - sector.NVAR)));
            }
        }
    }
    // The vectoring lines start at the far end of the centre line, so a changed length moves them
    // too.
    PSETVECTLN(sector, settings);
}

void PSETVECTLN(oSector& sector, const RunwayLineSettings& given)
{
    // Bounded again because this function can also be called directly; bounding twice changes
    // nothing.
    const RunwayLineSettings settings = given.bounded();
    const MapFrame frame = frameOf(sector, settings.NRDRROT);
    const RunwayLines lines(sector, frame);
    for (oAirport& a : sector.AAIRP) {
        for (oRunWay& r : a.ARW) {
            r.LVECT.clear();
            if (!(r.CRSO > 0))
                continue;
            r.LVECT.reserve(4);
            const double b = r.CRS - 180 - sector.NVAR;
            const oGeoPos e = FGEOPOSBRGDST(r.RGEO, settings.NRWCTR, b);
            // With course 270, NVAR 0 and the default settings, b is 90 and the legs run 4 NM on
            // 120 and 60.
            const oGeoPos p1 = FGEOPOSBRGDST(e, settings.NVECTINTD, b + settings.NVECTINTA);
            const oGeoPos p2 = FGEOPOSBRGDST(e, settings.NVECTINTD, b - settings.NVECTINTA);
            const RunwayLines::End end = lines.at(e), leg1 = lines.at(p1), leg2 = lines.at(p2);
            RunwayLines::add(r.LVECT, end, leg1);
            RunwayLines::add(r.LVECT, end, leg2);
            // Each base leg leads away from the centre line: in the same example 3 NM on 180 from
            // p1 and on 0 from p2. Swapping the two bearings would make the legs cross the centre
            // line.
            RunwayLines::add(r.LVECT, leg1, lines.at(FGEOPOSBRGDST(p1, settings.NVECTBL, r.CRS - 90 - sector.NVAR)));
            RunwayLines::add(r.LVECT, leg2, lines.at(FGEOPOSBRGDST(p2, settings.NVECTBL, r.CRS - 270 - sector.NVAR)));
        }
    }
}

} // namespace kelm
