#pragma once
// Distance and bearings between positions, and the position reached along a bearing.
// Units: degrees, true bearings clockwise from north, nautical miles (1852 m).
#include "geo/geopos.h"

namespace kelm {

inline constexpr double kMetresPerNm = 1852.0;
// Results of a computation that broke down: far beyond any real distance, and a bearing
// that no successful computation gives (they are below 360).
inline constexpr double kFailedDistNm = 10000.0;
inline constexpr double kFailedBearing = 360.0;

struct oQDM {
    double DIST = 0;  // nautical miles along the ellipsoid
    double FBEAR = 0; // final bearing (at the second position), 0 to below 360
    double BEAR = 0;  // initial bearing (at the first position), 0 to below 360
    double NTIME = 0; // filled by callers
    double NALT = 0;  // filled by callers

    bool failed() const { return BEAR == kFailedBearing; }
};

// Distance in NM and initial/final bearing from NGEO1 to NGEO2: Vincenty's iteration where it
// converges quickly, GeographicLib's inverse for the nearly antipodal pairs where it does not.
// When the computation breaks down: DIST = 10000, BEAR = 360, FBEAR = 0.
oQDM FQDM(const oGeoPos& NGEO1, const oGeoPos& NGEO2);

// Distance in NM; 10000 when the computation breaks down.
double FDISTLATLON(double LAT1, double LON1, double LAT2, double LON2);

// The position NDIST NM from NGEO on the initial true bearing NBEAR (Vincenty's direct
// solution). Only LAT and LON are set; the longitude is not brought into -180..180. Inputs
// that give no position (not a number, infinity) give the zero position.
oGeoPos FGEOPOSBRGDST(const oGeoPos& NGEO, double NDIST, double NBEAR);

// The same on bare degrees; false when the computation broke down (outputs untouched).
bool geoDirect(double lat, double lon, double distNm, double bearingDeg, double& outLat,
               double& outLon);

} // namespace kelm
