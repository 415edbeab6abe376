#include "geo/geodesy.h"

#include <cmath>

#include "geo/bearing.h"

namespace kelm {

namespace {

// Ellipsoid of the direct solution.
constexpr double kA = 6378137.0;
constexpr double kB = 6356752.314;
constexpr double kF = (kA - kB) / kA;
constexpr double kR = 1 - kF;
constexpr double kEps = 0.5e-13;
// The iteration converges in a handful of steps; the cap only stops a loop on distances so
// large that the step never gets below the limit in double precision.
constexpr int kDirectMaxIter = 100;
constexpr double kPi = 3.14159265358979323846;

} // namespace

oQDM FQDM(const oGeoPos& NGEO1, const oGeoPos& NGEO2)
{
    oQDM q;
    TBearing b;
    if (b.CALCULATE({NGEO1.LAT, NGEO1.LON}, {NGEO2.LAT, NGEO2.LON})) {
        q.BEAR = b.INITIALBEARING();
        q.DIST = b.DISTANCE() / kMetresPerNm;
        q.FBEAR = b.FINALBEARING();
    } else {
        q.BEAR = kFailedBearing;
        q.DIST = kFailedDistNm;
    }
    return q;
}

double FDISTLATLON(double LAT1, double LON1, double LAT2, double LON2)
{
    TBearing b;
    if (!b.CALCULATE({LAT1, LON1}, {LAT2, LON2}))
        return kFailedDistNm;
    return b.DISTANCE() / kMetresPerNm;
}

bool geoDirect(double lat, double lon, double distNm, double bearingDeg, double& outLat,
               double& outLon)
{
    const double phi1 = lat * kPi / 180;
    const double lambda1 = lon * kPi / 180;
    const double alpha = bearingDeg * kPi / 180;
    const double s = distNm * kMetresPerNm;
    if (!std::isfinite(phi1) || !std::isfinite(lambda1) || !std::isfinite(alpha)
        || !std::isfinite(s))
        return false;

    double TU = kR * std::sin(phi1) / std::cos(phi1);
    const double SF = std::sin(alpha);
    const double CF = std::cos(alpha);
    double BAZ = 0;
    if (CF != 0)
        BAZ = 2 * std::atan2(TU, CF);
    const double CU = 1 / std::sqrt(TU * TU + 1);
    const double SU = TU * CU;
    const double SA = CU * SF;
    const double C2A = 1 - SA * SA;
    double X = std::sqrt((1 / kR / kR - 1) * C2A + 1) + 1;
    X = (X - 2) / X;
    double C = (X * X / 4 + 1) / (1 - X);
    double D = (0.375 * X * X - 1) * X;
    TU = s / kR / kA / C;
    double Y = TU;
    // cos(BAZ + Y) by the sum formula, so the loop needs only the sine and cosine of Y.
    const double SBAZ = std::sin(BAZ);
    const double CBAZ = std::cos(BAZ);
    double SY, CY, CZ, E;
    int iter = 0;
    do {
        SY = std::sin(Y);
        CY = std::cos(Y);
        CZ = CBAZ * CY - SBAZ * SY;
        E = 2 * CZ * CZ - 1;
        C = Y;
        X = E * CY;
        Y = 2 * E - 1;
        Y = (((4 * SY * SY - 3) * Y * CZ * D / 6 + X) * D / 4 - CZ) * SY * D + TU;
    } while (std::fabs(Y - C) > kEps && ++iter < kDirectMaxIter);
    BAZ = CU * CY * CF - SU * SY;
    C = kR * std::sqrt(SA * SA + BAZ * BAZ);
    D = SU * CY + CU * SY * CF;
    const double phi2 = std::atan2(D, C);
    C = CU * CY - SU * SY * CF;
    X = std::atan2(SY * SF, C);
    C = ((-3 * C2A + 4) * kF + 4) * C2A * kF / 16;
    D = ((E * CY * C + CZ) * SY * C + Y) * SA;
    const double lambda2 = lambda1 + X - (1 - C) * D * kF;
    const double la = phi2 * 180 / kPi;
    const double lo = lambda2 * 180 / kPi;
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
