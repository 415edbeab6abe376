#pragma once
// Position reports and removals of the traffic table: "@" (PANTCPTRAF), "#DP"/"#DA" (PDELTRAF),
// and the speed vector of one traffic (PTRAFSPDVCT).
#include <QString>

#include "geo/geodesy.h"
#include "traffic/traffic.h"
#include "traffic/trafficenv.h"

namespace kelm {

// Creates or updates the traffic of an "@" line (text after the prefix). A new traffic is
// displayed at once and queues the full-name query; the next report of a known traffic queues
// the flight-plan query once. Returns the traffic, or nullptr when the line was not taken
// (no call sign, or a full table).
oTraffic* PANTCPTRAF(const TrafficEnv& env, const QString& text);

// Removes the traffic of a "#DP"/"#DA" line (text after the prefix) or a bare call sign; when
// there is none, the ATC station of that call sign.
void PDELTRAF(const TrafficEnv& env, const QString& text);

// The geodesics of one projected traffic position, with the inputs they were made from. The
// speed vector starts at the aircraft, so in the refresh pass its first end needs the very same
// inverse and direct solutions: handed on, they are taken instead of being computed again.
struct ProjectedStart {
    // Inputs: the map centre, the position and the turn (variation plus radar rotation).
    double ctrLat = 0, ctrLon = 0, lat = 0, lon = 0, turn = 0;
    bool hasQdm = false; // FQDM(centre, position) was computed: qdm
    oQDM qdm;
    bool hasDirect = false; // the turned position was computed: directOk, turnedLat/Lon
    bool directOk = false;
    double turnedLat = 0, turnedLon = 0;

    // Whether this was computed from exactly these inputs (bit for bit).
    bool sameInputs(const oGeoPos& ctr, const oGeoPos& pos, double a) const;
};

// The geodesics of a speed vector, with the inputs each was made from: the track between the two
// newest history points, the far end (from the position along the track), and what projecting
// the far end needs.
struct SpeedVectorGeodesics {
    KeptQdm track;
    struct End {
        double fromLat = 0, fromLon = 0, dist = 0, bear = 0; // inputs
        bool valid = false;
        oGeoPos to; // FGEOPOSBRGDST of them (only LAT and LON set)
        bool keptFor(const oGeoPos& from, double d, double b) const;
    } end;
    ProjectedStart endProjected;
};

// Recomputes the speed vector NSPV (and the track from the two newest history points). `start`,
// when given, is what projectTrafficPosition computed; `ahead`, what speedVectorGeodesics worked
// out beforehand. Each is used only where its inputs are exactly those of the vector, so the
// result is the same as without them.
void PTRAFSPDVCT(const TrafficEnv& env, const QString& call);
void PTRAFSPDVCT(const TrafficEnv& env, oTraffic& t, const ProjectedStart* start = nullptr,
    const SpeedVectorGeodesics* ahead = nullptr);

// The geodesics PTRAFSPDVCT will need once `report` is the displayed report and h0, h1 the two
// newest history points. Reads nothing else, so it may run on any thread.
SpeedVectorGeodesics speedVectorGeodesics(const MapFrame& frame, double NVAR, qint32 minutes, const oHisPos& h0,
    const oHisPos& h1, const oTrafPos& report);

// The geodesics projecting the point `pos` as a traffic position needs (none when the map is not
// turned and the point lies near the centre), with the inputs they were made from. Pure: it may
// run on any thread.
ProjectedStart pointGeodesics(const MapFrame& frame, double NVAR, const oGeoPos& pos);

// Projects a traffic position path (both ends the aircraft) as the map shows aircraft; `keep`,
// when given, receives its geodesics; `ahead`, when its inputs match, gives them.
void projectTrafficPosition(const TrafficEnv& env, oLinePath& path, ProjectedStart* keep = nullptr,
    const ProjectedStart* ahead = nullptr);

} // namespace kelm
