#pragma once
// Crossing test and intersection point of two straight tracks, each given by a start point
// and a true bearing. Computed in the plane of (latitude, longitude) values.
#include "geo/geopos.h"

namespace kelm {

// Whether the two 100 NM track segments cross (touching or collinear segments do not count).
bool FPATHCROSS(const oGeoPos& P1, const oGeoPos& P2, double B1, double B2);

// The intersection of the two tracks' lines (it may lie behind a start or beyond 100 NM).
// Parallel tracks, or any computation that breaks down, give P1.
oGeoPos FFINDINTERS(const oGeoPos& P1, const oGeoPos& P2, double B1, double B2);

} // namespace kelm
