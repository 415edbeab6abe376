#pragma once
// A small traffic world for tests: a sector centred near Amsterdam, default preferences, a
// profile with an own call sign, a settable clock and the lines the operations queue.
#include <QString>
#include <QStringList>

#include "support/qtprint.h"

#include "geo/geodesy.h"
#include "profile/preferences.h"
#include "profile/proffile.h"
#include "sector/sector.h"
#include "traffic/pilotreport.h"
#include "traffic/trafficenv.h"
#include "traffic/traffictable.h"

namespace kelm::test {

inline constexpr double kCentreLat = 52.3;
inline constexpr double kCentreLon = 4.76;

struct TrafficWorld {
    TrafficTable table;
    oSector sector;
    oPreferences prefs;
    oProfFile prof;
    qint64 clock = 1'700'000'000'000; // ms since the epoch
    QStringList sent;
    TrafficEnv env;

    TrafficWorld()
    {
        sector.RGEO.LAT = kCentreLat;
        sector.RGEO.LON = kCentreLon;
        sector.LCTRPNT.FRGEO = sector.RGEO;
        sector.LCTRPNT.TOGEO = sector.RGEO;
        sector.NGENERATION = 1;
        prof.RCON.CALLS = QStringLiteral("EHAA_CTR");
        env.ATRAF = &table;
        env.RSECTOR = &sector;
        env.RCPREF = &prefs;
        env.RCPROF = &prof;
        env.send = [this](const QString& l) { sent << l; };
        env.now = [this] { return clock; };
    }

    void advance(qint64 ms) { clock += ms; }
};

// A position `nm` nautical miles from the sector centre on bearing `brg`.
inline oGeoPos offset(double nm, double brg, double lat = kCentreLat, double lon = kCentreLon)
{
    oGeoPos p;
    p.LAT = lat;
    p.LON = lon;
    return FGEOPOSBRGDST(p, nm, brg);
}

// The text of an "@" line after the prefix.
inline QString report(const QString& call, const oGeoPos& pos, int alt, int speed = 250,
    const QString& squawk = QStringLiteral("4521"), double heading = 90, bool ground = false,
    const QString& mode = QStringLiteral("N"), int pressureDiff = 0)
{
    oPilotReport r;
    r.mode = mode;
    r.callsign = call;
    r.squawk = squawk;
    r.rating = 1;
    r.lat = pos.LAT;
    r.lon = pos.LON;
    r.alt = alt;
    r.speed = speed;
    r.packed = encodePacked(0, 0, heading, ground);
    r.pressureDiff = pressureDiff;
    return formatPilotReport(r).mid(1);
}

} // namespace kelm::test
