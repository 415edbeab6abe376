#include "geo/trackcross.h"

#include <cmath>

#include "geo/geodesy.h"

namespace kelm {

namespace {

constexpr double kTrackNm = 100.0;

// A bearing brought into 0..360 as by subtracting or adding 360 until it is in range (so
// 720 stays 360), without a loop that never ends on huge values.
double normalisedBearing(double b)
{
    if (b > 360.0) {
        b = std::fmod(b, 360.0);
        if (b == 0)
            b = 360.0;
    } else if (b < 0.0) {
        b = std::fmod(b, 360.0);
        if (b < 0)
            b += 360.0;
    }
    return b;
}

} // namespace

bool FPATHCROSS(const oGeoPos& P1, const oGeoPos& P2, double B1, double B2)
{
    const oGeoPos Q1 = FGEOPOSBRGDST(P1, kTrackNm, B1);
    const oGeoPos Q2 = FGEOPOSBRGDST(P2, kTrackNm, B2);
    const double d1lat = Q1.LAT - P1.LAT, d1lon = Q1.LON - P1.LON;
    const double d2lat = Q2.LAT - P2.LAT, d2lon = Q2.LON - P2.LON;
    // The side of a point relative to each segment's line, measured from the segment's start:
    // a segment's own ends then come out exactly 0, so a track laid over itself (same start,
    // same bearing) never counts as crossing through rounding.
    auto side1 = [&](const oGeoPos& x) { return d1lon * (x.LAT - P1.LAT) - d1lat * (x.LON - P1.LON); };
    auto side2 = [&](const oGeoPos& x) { return d2lon * (x.LAT - P2.LAT) - d2lat * (x.LON - P2.LON); };
    return ((side1(P2) < 0) != (side1(Q2) < 0)) && ((side2(P1) < 0) != (side2(Q1) < 0));
}

oGeoPos FFINDINTERS(const oGeoPos& P1, const oGeoPos& P2, double B1, double B2)
{
    if (!std::isfinite(B1) || !std::isfinite(B2))
        return P1;
    double q1lat, q1lon, q2lat, q2lon;
    if (!geoDirect(P1.LAT, P1.LON, kTrackNm, normalisedBearing(B1), q1lat, q1lon)
        || !geoDirect(P2.LAT, P2.LON, kTrackNm, normalisedBearing(B2), q2lat, q2lon))
        return P1;
    const double A = P1.LON * q1lat - P1.LAT * q1lon;
    const double B = P2.LON * q2lat - P2.LAT * q2lon;
    const double e1lat = P1.LAT - q1lat, e1lon = P1.LON - q1lon;
    const double e2lat = P2.LAT - q2lat, e2lon = P2.LON - q2lon;
    const double divisor = e1lon * e2lat - e1lat * e2lon;
    if (divisor == 0)
        return P1;
    const double w = 1 / divisor;
    oGeoPos r;
    r.LAT = (A * e2lat - e1lat * B) * w;
    r.LON = (A * e2lon - e1lon * B) * w;
    if (!std::isfinite(r.LAT) || !std::isfinite(r.LON))
        return P1;
    return r;
}

} // namespace kelm
