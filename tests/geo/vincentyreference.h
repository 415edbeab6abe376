/*
 * Solves both geodesic problems on an ellipsoid: literalInverse gives distance and bearings
 * between two points, literalDirect the point reached from a start. Each repeats one equation
 * until its unknown settles, then applies the remaining corrections once. They share no state or
 * constants: the inverse uses those of kelm::bearing and answers in metres, the direct holds its
 * own and takes nautical miles.
 */
#pragma once
// Vincenty's two formulas written out step by step as the program's rules state them, with
// no shortcuts: the reference that the fast versions in src/geo must reproduce.
#include <cmath>

#include "geo/bearing.h"

namespace kelm::test {

// Both bearings are in degrees and point along the direction of travel; iterations equal to
// MAXITER can mean the loop stopped unsettled.
struct InverseResult {
    double metres, initial, final;
    int iterations;
};

inline InverseResult literalInverse(double lat1, double lon1, double lat2, double lon2)
{
    using namespace kelm::bearing;
    const double LAT1 = lat1 * DEGTORAD, LAT2 = lat2 * DEGTORAD;
    const double L = (lon2 - lon1) * DEGTORAD;
    const double U1 = std::atan((1 - F) * std::tan(LAT1));
    const double U2 = std::atan((1 - F) * std::tan(LAT2));
    // The offset on the first point alone keeps equal points from cancelling: for two points at 0,
    // 0 sinSigma becomes 1e-15, so the division by it gives 0, not NaN.
    const double cosU1 = std::cos(U1) + 1e-15, sinU1 = std::sin(U1) + 1e-15;
    const double cosU2 = std::cos(U2), sinU2 = std::sin(U2);
    double lambda = L, lambda0, sinSigma, cosSigma, sigma, cos2Alpha, cos2SigmaM;
    int iter = 0;
    // Written as a negated stop test, so a NaN difference runs on to MAXITER instead of ending the
    // loop early.
    do {
        ++iter;
        lambda0 = lambda;
        const double sl = std::sin(lambda0), cl = std::cos(lambda0);
        sinSigma = std::sqrt(std::pow(cosU2 * sl, 2) + std::pow(cosU1 * sinU2 - sinU1 * cosU2 * cl, 2));
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cl;
        sigma = std::atan2(sinSigma, cosSigma);
        const double sinAlpha = cosU1 * cosU2 * sl / sinSigma;
        cos2Alpha = (1 - sinAlpha) * (1 + sinAlpha);
        // Along the equator cos2Alpha goes to 0 and the quotient would blow up, so the term is set
        // to 0.
        cos2SigmaM = std::fabs(cos2Alpha) >= MINNUMBER ? cosSigma - 2 * sinU1 * sinU2 / cos2Alpha : 0;
        const double C = (F / 16) * cos2Alpha * (4 + F * (4 - 3 * cos2Alpha));
        lambda = L + (1 - C) * F * sinAlpha
                         * (sigma + C * sinSigma * (cos2SigmaM + C * cosSigma * (2 * cos2SigmaM * cos2SigmaM - 1)));
    } while (!(iter >= MAXITER || std::fabs(lambda - lambda0) <= EPSILON));
    const double u2 = cos2Alpha * EP_SQR;
    const double A1 = 1 + u2 / 16384 * (4096 + u2 * (-768 + u2 * (320 - 175 * u2)));
    const double B1 = u2 / 1024 * (256 + u2 * (-128 + u2 * (74 - 47 * u2)));
    const double dSigma = B1 * sinSigma
                          * (cos2SigmaM + B1 / 4 * (cosSigma * (2 * cos2SigmaM * cos2SigmaM - 1)
                                                    - B1 / 6 * cos2SigmaM * (4 * sinSigma * sinSigma - 3)
                                                          * (4 * cos2SigmaM * cos2SigmaM - 3)));
    const double sl = std::sin(lambda), cl = std::cos(lambda);
    // atan2 can be negative; a full turn is added before FMOD, so -90 degrees comes out as 270.
    const double twoPi = 2 * M_PI;
    return {B * A1 * (sigma - dSigma),
            FMOD(std::atan2(cosU2 * sl, cosU1 * sinU2 - sinU1 * cosU2 * cl) + twoPi, twoPi) * RADTODEG,
            FMOD(std::atan2(cosU1 * sl, cosU1 * sinU2 * cl - sinU1 * cosU2) + twoPi, twoPi) * RADTODEG,
            iter};
}

// Latitude and longitude in degrees reached from (lat, lon) after nm on bearing deg.
inline void literalDirect(double lat, double lon, double nm, double deg, double& lat2, double& lon2)
{
    const double a = 6378137.0, b = 6356752.314, f = (a - b) / a, r = 1 - f, EPS = 0.5e-13;
    const double phi1 = lat * M_PI / 180, lambda1 = lon * M_PI / 180, alpha = deg * M_PI / 180;
    const double s = nm * 1852;
    double TU = r * std::sin(phi1) / std::cos(phi1);
    const double SF = std::sin(alpha), CF = std::cos(alpha);
    double BAZ = 0;
    if (CF != 0)
        BAZ = 2 * std::atan2(TU, CF);
    const double CU = 1 / std::sqrt(TU * TU + 1), SU = TU * CU, SA = CU * SF, C2A = 1 - SA * SA;
    double X = std::sqrt((1 / r / r - 1) * C2A + 1) + 1;
    X = (X - 2) / X;
    double C = (X * X / 4 + 1) / (1 - X);
    double D = (0.375 * X * X - 1) * X;
    // TU now changes meaning, from the tangent of the reduced latitude to the first estimate of
    // the angular distance.
    TU = s / r / a / C;
    double Y = TU, SY, CY, CZ, E;
    do {
        SY = std::sin(Y);
        CY = std::cos(Y);
        CZ = std::cos(BAZ + Y);
        E = 2 * CZ * CZ - 1;
        // C keeps the previous Y for the stop test. SY, CY, CZ and E of the last pass are used
        // after the loop.
        C = Y;
        X = E * CY;
        Y = 2 * E - 1;
        Y = (((4 * SY * SY - 3) * Y * CZ * D / 6 + X) * D / 4 - CZ) * SY * D + TU;
    } while (std::fabs(Y - C) > EPS);
    BAZ = CU * CY * CF - SU * SY;
    C = r * std::sqrt(SA * SA + BAZ * BAZ);
    D = SU * CY + CU * SY * CF;
    // C is a scaled square root, never negative, so the latitude stays within -90 to 90.
    const double phi2 = std::atan2(D, C);
    C = CU * CY - SU * SY * CF;
    X = std::atan2(SY * SF, C);
    C = ((-3 * C2A + 4) * f + 4) * C2A * f / 16;
    D = ((E * CY * C + CZ) * SY * C + Y) * SA;
    lat2 = phi2 * 180 / M_PI;
    // The longitude is not wrapped: going east from 179 can give 181.
    lon2 = (lambda1 + X - (1 - C) * D * f) * 180 / M_PI;
}

} // namespace kelm::test
