#pragma once
// Position reports and removals of the traffic table: "@" (PANTCPTRAF), "#DP"/"#DA" (PDELTRAF),
// and the speed vector of one traffic (PTRAFSPDVCT).
#include <QString>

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

// Recomputes the speed vector NSPV (and the track from the two newest history points).
void PTRAFSPDVCT(const TrafficEnv& env, const QString& call);
void PTRAFSPDVCT(const TrafficEnv& env, oTraffic& t);

// Projects a traffic position path (both ends the aircraft) as the map shows aircraft.
void projectTrafficPosition(const TrafficEnv& env, oLinePath& path);

} // namespace kelm
