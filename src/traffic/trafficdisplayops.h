#pragma once
// What the traffic buttons of the toggle bar do to the selected aircraft: halo and rings up or
// down, speed vectors recomputed for a new length, aircraft routes off. Each returns whether
// anything changed (the picture then needs a repaint).
#include "traffic/trafficenv.h"

namespace kelm {

class TrafficTable;

// "H+": 0 becomes 4, 1 to 9 go up by one, 10 stays (airborne aircraft only). "H-": down by one.
bool trafficHalo(TrafficTable& table, bool up);
// "R+" up to 6 rings, "R-" down to none.
bool trafficRings(TrafficTable& table, bool add);
// The speed vector of every aircraft for the current vector time.
void trafficSpeedVectors(const TrafficEnv& env);
// Tab: every selected aircraft shows its route when it did not, and no longer when it did.
bool trafficRoutesToggle(TrafficTable& table);
// "CLR": no aircraft shows its route.
bool trafficRoutesOff(TrafficTable& table);

} // namespace kelm
