/*
 * Edits the display and control flags of airports, runway ends and procedures in place, and builds
 * the lists a screen shows from them. Nothing here signals a change, so the caller has to refresh
 * whatever depends on the flags. Gates are different: readGates copies them out of the sector, and
 * clearGates and occupyGates then work on that copy.
 */
#include "sector/airportscreen.h"

#include "geo/geodesy.h"

namespace kelm {

// The result holds positions in AAIRP, not copies, and is valid only until that list is sorted or
// changed.
QList<int> listedAirports(const oSector& sector, bool hideUncontrolled)
{
    QList<int> out;
    for (int i = 0; i < sector.AAIRP.size(); ++i)
        if (!hideUncontrolled || sector.AAIRP.at(i).LCTRL)
            out << i;
    return out;
}

QString qnhText(double qnh)
{
    // The negated test also catches NaN.
    if (!(qnh > 0))
        return QString();
    // The size of the value tells the unit: 1013.25 gives "1013", 29.92 gives "29.92".
    if (qnh > 100)
        return QString::number(qRound(qnh));
    return QString::number(qnh, 'f', 2);
}

bool toggleAirportSwitch(oAirport& a, AirportSwitch which)
{
    switch (which) {
    case AirportSwitch::Controlled:
        a.LCTRL = !a.LCTRL;
        return true;
    case AirportSwitch::AutoRunways:
        a.LAUTRW = !a.LAUTRW;
        return true;
    case AirportSwitch::Vfr:
        // LVFR tells whether the airport has such points, LVFRC whether they are switched on; LMRV
        // and LMRVC below pair up the same way.
        if (!a.LVFR)
            return false;
        a.LVFRC = !a.LVFRC;
        return true;
    case AirportSwitch::Mva:
        if (!a.LMRV)
            return false;
        a.LMRVC = !a.LMRVC;
        return true;
    }
    return false;
}

void controlAll(oSector& sector, bool on)
{
    for (oAirport& a : sector.AAIRP)
        a.LCTRL = on;
}

void controlFound(oSector& sector, const QString& text)
{
    // Every string contains the empty one, so without this test an empty search would switch on
    // all airports.
    if (text.isEmpty())
        return;
    for (oAirport& a : sector.AAIRP)
        if (a.ICAO.contains(text, Qt::CaseInsensitive))
            a.LCTRL = true;
}

void toggleRunwayMark(oRunWay& runway, RunwayMark mark)
{
    if (mark == RunwayMark::Departure)
        runway.LDEP = !runway.LDEP;
    else
        runway.LARR = !runway.LARR;
}

QList<ProcedureRow> proceduresFor(const oSector& sector, const QString& icao, const QString& runway)
{
    QList<ProcedureRow> rows;
    // An empty designator would match every procedure of the airport.
    if (runway.isEmpty())
        return rows;
    auto collect = [&](const QList<oStarSid>& list, bool star) {
        for (int i = 0; i < list.size(); ++i)
            if (list.at(i).CICAO == icao && list.at(i).CRW.contains(runway))
                rows.append({star, i});
    };
    collect(sector.ASTAR, true);
    collect(sector.ASID, false);
    return rows;
}

namespace {

// The STARs of that airport and name, or the SIDs when no STAR has it.
QList<oStarSid*> named(oSector& sector, const QString& icao, const QString& name)
{
    // The pointers lead into the sector's own lists, so they must be used before either list is
    // changed.
    QList<oStarSid*> out;
    for (oStarSid& p : sector.ASTAR)
        if (p.CICAO == icao && p.CNM == name)
            out << &p;
    if (!out.isEmpty())
        return out;
    for (oStarSid& p : sector.ASID)
        if (p.CICAO == icao && p.CNM == name)
            out << &p;
    return out;
}

} // namespace

void toggleProcedureLabels(oSector& sector, const QString& icao, const QString& name)
{
    for (oStarSid* p : named(sector, icao, name)) {
        // Each procedure flips its own flag, so namesakes in different states stay different.
        // Switching labels off leaves the route as it is.
        p->LVISL = !p->LVISL;
        if (p->LVISL)
            p->LVIS = true;
    }
}

void toggleProcedureRoute(oSector& sector, const QString& icao, const QString& name)
{
    for (oStarSid* p : named(sector, icao, name)) {
        p->LVIS = !p->LVIS;
        p->LVISL = p->LVIS;
    }
}

QString procedureWaypointText(const QString& name, const QString& runway)
{
    return name + QLatin1Char(' ') + runway;
}

QList<oGates> readGates(const oSector& sector, const QString& icao)
{
    QList<oGates> gates;
    const LinePathArray& list = sector.LGATES;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.RWICAO(i) != icao)
            continue;
        const SectorItem& it = list[i];
        oGates g;
        g.CID = it.CDESC.left(kGateIdMax);
        g.CTYPE = list.CDESC2(i).left(1);
        g.LPOS = it.FRGEO();
        g.X = float(it.FRX);
        g.Y = float(it.FRY);
        gates.append(g);
    }
    return gates;
}

void clearGates(QList<oGates>& gates)
{
    for (oGates& g : gates)
        g.CCALL.clear();
}

// Called once per aircraft after clearGates. One aircraft can take several gates that lie close
// together, and the last aircraft in range of a gate replaces an earlier one.
void occupyGates(QList<oGates>& gates, const oGeoPos& pos, const QString& call)
{
    for (oGates& g : gates)
        if (FQDM(g.LPOS, pos).DIST < kGateRadiusNm)
            g.CCALL = call.left(kGateIdMax);
}

} // namespace kelm
