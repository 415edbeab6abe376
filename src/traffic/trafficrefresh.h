#pragma once
// The periodic refresh pass over the traffic table (PTRAFREFR): ageing, gates, history,
// visibility, situation, duplicate squawks, conflicts, vertical speed, promotion of the newest
// report and speed vectors. It runs on the GUI thread from the 1.5 s timer, so it never overlaps
// itself or the network handlers.
#include <QStringList>

#include "traffic/trafficenv.h"

namespace kelm {

inline constexpr int kTrafficAgeoutSeconds = 30;
inline constexpr int kAtcAgeoutSeconds = 25;

// How the duplicate and conflict checks find the other traffic of a pair: every other traffic
// (the plain quadratic scan), or only those a cheap latitude/longitude and squawk prefilter
// leaves, with the same result.
enum class PairScan { Prefiltered, AllPairs };

struct RefreshResult {
    int newReports = 0;    // traffic whose newest report was promoted
    QStringList removed;   // call signs removed after the pass (traffic or ATC stations)
};

RefreshResult PTRAFREFR(const TrafficEnv& env, PairScan scan = PairScan::Prefiltered);

// Whole seconds from fromMs to toMs (rounded down).
qint64 wholeSecondsBetween(qint64 fromMs, qint64 toMs);

// Squawk codes that are never duplicates (conspicuity and emergency codes).
bool isSharedSquawk(const QString& code);

// A lower bound for the distance in NM between two positions (spherical, on a radius below the
// ellipsoid's smallest), for rejecting far pairs before the geodesic.
double distanceLowerBoundNm(double lat1, double lon1, double lat2, double lon2);

} // namespace kelm
