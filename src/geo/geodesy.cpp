#include "geo/geodesy.h"
#include "geo/vectorstate.h"

#include <cmath>

#include <GeographicLib/Geodesic.hpp>

#include "geo/bearing.h"
#include "geo/smallangle.h"

namespace kelm {

namespace {

// Ellipsoid of the direct solution.
constexpr double kA = 6378137.0;
constexpr double kB = 6356752.314;
constexpr double kF = (kA - kB) / kA;
constexpr double kR = 1 - kF;
constexpr double kEps = 0.5e-13;
// A Newton step below this leaves an error below kEps (see the loop).
constexpr double kNewtonStop = kEps * 1e5;
// The iteration converges in a handful of steps; the cap only stops a loop on distances so
// large that the step never gets below the limit in double precision.
constexpr int kDirectMaxIter = 100;
constexpr double kPi = 3.14159265358979323846;
// As multiplications: "x * pi / 180" would divide.
constexpr double kDegToRad = kPi / 180;
constexpr double kRadToDeg = 180 / kPi;

// Vincenty's iteration settles in at most seven passes everywhere but near the antipode, where it
// slows down, may stop on the iteration limit with an answer up to 100 km and 90 degrees off, or
// converges on bearings up to 0.005 degrees off (where the shortest line is nearly ambiguous).
// A pair that needs more passes, or lies farther apart than this (178 degrees of arc), is nearly
// antipodal: the answer comes from GeographicLib's inverse, which has no such region.
constexpr qint32 kFastIterations = 10;
constexpr double kNearlyAntipodalMetres = 19.8e6;

// 0 to below 360, as the iteration gives them.
double azimuth360(double a)
{
    double v = std::fmod(a, 360.0);
    if (v < 0)
        v += 360.0;
    return v >= 360.0 ? 0.0 : v;
}

struct Inverse {
    double metres = 0, bear = 0, fbear = 0;
};

// Distance and both azimuths; false when the computation broke down.
bool inverse(double lat1, double lon1, double lat2, double lon2, Inverse& out)
{
    TBearing b;
    if (!b.CALCULATE({lat1, lon1}, {lat2, lon2}))
        return false;
    if (b.ITER() <= kFastIterations && b.DISTANCE() < kNearlyAntipodalMetres) {
        out = {b.DISTANCE(), b.INITIALBEARING(), b.FINALBEARING()};
        return true;
    }
    double s12 = 0, azi1 = 0, azi2 = 0;
    GeographicLib::Geodesic::WGS84().Inverse(lat1, lon1, lat2, lon2, s12, azi1, azi2);
    if (!std::isfinite(s12) || !std::isfinite(azi1) || !std::isfinite(azi2))
        return false;
    out = {s12, azimuth360(azi1), azimuth360(azi2)};
    return true;
}

} // namespace

oQDM FQDM(const oGeoPos& NGEO1, const oGeoPos& NGEO2)
{
    oQDM q;
    Inverse r;
    if (inverse(NGEO1.LAT, NGEO1.LON, NGEO2.LAT, NGEO2.LON, r)) {
        q.BEAR = r.bear;
        q.DIST = r.metres / kMetresPerNm;
        q.FBEAR = r.fbear;
    } else {
        q.BEAR = kFailedBearing;
        q.DIST = kFailedDistNm;
    }
    return q;
}

double FDISTLATLON(double LAT1, double LON1, double LAT2, double LON2)
{
    Inverse r;
    if (!inverse(LAT1, LON1, LAT2, LON2, r))
        return kFailedDistNm;
    return r.metres / kMetresPerNm;
}

bool geoDirect(double lat, double lon, double distNm, double bearingDeg, double& outLat,
               double& outLon)
{
    clearVectorState();
    const double phi1 = lat * kDegToRad;
    const double lambda1 = lon * kDegToRad;
    const double alpha = bearingDeg * kDegToRad;
    const double s = distNm * kMetresPerNm;
    if (!std::isfinite(phi1) || !std::isfinite(lambda1) || !std::isfinite(alpha)
        || !std::isfinite(s))
        return false;

    // The set-up below is the formula's, rearranged so that its chain of square roots and
    // divisions up to the start value of the loop is as short as can be.
    const double TU1 = kR * std::tan(phi1); // r sin(phi1) / cos(phi1)
    const double SF = std::sin(alpha);
    const double CF = std::cos(alpha);
    const double T2 = TU1 * TU1;
    const double H2 = T2 + CF * CF;
    const double inv1 = 1 / (T2 + 1);
    // BAZ = 2 atan2(TU, CF) is only ever used through its sine and cosine: take them from
    // the half angle's, which are TU and CF scaled.
    double SBAZ = 0, CBAZ = 1;
    if (CF != 0) {
        const double ih2 = 1 / H2;
        SBAZ = 2 * TU1 * CF * ih2;
        CBAZ = (CF - TU1) * (CF + TU1) * ih2;
    }
    const double CU = std::sqrt(inv1); // 1 / sqrt(TU^2 + 1)
    const double SU = TU1 * CU;
    const double SA = CU * SF;
    const double C2A = H2 * inv1; // 1 - SA^2
    const double XP = std::sqrt((1 / kR / kR - 1) * C2A + 1) + 1;
    const double X0 = (XP - 2) / XP;
    // C = (X^2 / 4 + 1) / (1 - X) and TU = s / r / a / C, in one division.
    const double TU = 8 * s * XP * (1 / kR / kA) / ((XP - 2) * (XP - 2) + 4 * XP * XP);
    double D = (0.375 * X0 * X0 - 1) * X0;
    // Vincenty's loop Y <- next(Y) converges linearly, by a factor of about D (1e-3) per
    // pass: five passes for a long line. Its slope is -D cos(BAZ + 2Y) up to terms in D^2, so a
    // Newton step on Y = next(Y) gains six digits a pass instead of three and reaches the same
    // fixed point in two passes. Once a step is below kNewtonStop the remaining error is under
    // the loop's own limit EPS.
    const double D4 = D * 0.25;
    const double D6 = D * (1.0 / 6);
    double Y = TU;
    double SY = std::sin(Y);
    double CY = std::cos(Y);
    for (int iter = 0; iter < kDirectMaxIter; ++iter) {
        const double CZ0 = CBAZ * CY - SBAZ * SY; // cos(BAZ + Y)
        const double SZ0 = SBAZ * CY + CBAZ * SY; // sin(BAZ + Y)
        const double E0 = 2 * CZ0 * CZ0 - 1;
        const double next
            = (((4 * SY * SY - 3) * (2 * E0 - 1) * CZ0 * D6 + E0 * CY) * D4 - CZ0) * SY * D + TU;
        const double slope = -D * (CZ0 * CY - SZ0 * SY);
        // 1 / (1 - slope) to well within what a Newton step needs (slope is below 3e-3).
        const double step = (next - Y) * (1 + slope * (1 + slope));
        geo_detail::advanceSinCos(Y, step, SY, CY);
        Y += step;
        if (!(std::fabs(step) > kNewtonStop))
            break;
    }
    const double CZ = CBAZ * CY - SBAZ * SY;
    const double E = 2 * CZ * CZ - 1;
    const double BAZ = CU * CY * CF - SU * SY;
    double C = kR * std::sqrt(SA * SA + BAZ * BAZ);
    D = SU * CY + CU * SY * CF;
    const double phi2 = std::atan2(D, C);
    C = CU * CY - SU * SY * CF;
    const double X = std::atan2(SY * SF, C);
    C = ((-3 * C2A + 4) * kF + 4) * C2A * kF * (1.0 / 16);
    D = ((E * CY * C + CZ) * SY * C + Y) * SA;
    const double lambda2 = lambda1 + X - (1 - C) * D * kF;
    const double la = phi2 * kRadToDeg;
    const double lo = lambda2 * kRadToDeg;
    if (!std::isfinite(la) || !std::isfinite(lo))
        return false;
    outLat = la;
    outLon = lo;
    return true;
}

oGeoPos FGEOPOSBRGDST(const oGeoPos& NGEO, double NDIST, double NBEAR)
{
    oGeoPos r;
    geoDirect(NGEO.LAT, NGEO.LON, NDIST, NBEAR, r.LAT, r.LON);
    return r;
}

} // namespace kelm
