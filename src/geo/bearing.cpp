#include "geo/bearing.h"
#include "geo/vectorstate.h"

#include <cmath>

#include "geo/smallangle.h"

namespace kelm {

using namespace bearing;

namespace {

constexpr double kTwoPi = 6.283185307179586;

// An angle from atan2 (-pi..pi) as 0 to below 2 pi, in degrees below 360: the same as
// FMOD(x + 2 pi, 2 pi), without the quotient that can round up to 1 and give -0.000...
double azimuthDegrees(double x)
{
    double v = x + kTwoPi;
    if (v >= kTwoPi)
        v -= kTwoPi;
    const double deg = v * RADTODEG;
    return deg >= 360.0 ? deg - 360.0 : deg;
}

} // namespace

double FMOD(double X, double Y)
{
    return X - std::trunc(X / Y) * Y;
}

bool TBearing::CALCULATE(const TLALODEGPOINT& P1, const TLALODEGPOINT& P2)
{
    clearVectorState();
    FDISTANCE = FINITIALBEARING = FFINALBEARING = 0;
    FITER = 0;
    if (!std::isfinite(P1.LATITUDE) || !std::isfinite(P1.LONGITUDE) || !std::isfinite(P2.LATITUDE)
        || !std::isfinite(P2.LONGITUDE))
        return false;
    const double LAT1 = P1.LATITUDE * DEGTORAD;
    const double LAT2 = P2.LATITUDE * DEGTORAD;
    const double DLON = (P2.LONGITUDE - P1.LONGITUDE) * DEGTORAD;

    // Reduced latitudes: sin and cos of atan((1 - F) tan LAT) straight from the tangent.
    const double TANBETA1 = (1 - F) * std::tan(LAT1);
    const double TANBETA2 = (1 - F) * std::tan(LAT2);
    const double cosU1 = 1 / std::sqrt(1 + TANBETA1 * TANBETA1);
    const double cosU2 = 1 / std::sqrt(1 + TANBETA2 * TANBETA2);
    // The tiny offset keeps coincident and equatorial points away from division by zero.
    const double COSBETA1 = cosU1 + 1e-15;
    const double SINBETA1 = TANBETA1 * cosU1 + 1e-15;
    const double COSBETA2 = cosU2;
    const double SINBETA2 = TANBETA2 * cosU2;

    const double cc = COSBETA1 * COSBETA2;
    const double ss = SINBETA1 * SINBETA2;
    const double cs = COSBETA1 * SINBETA2;
    const double sc = SINBETA1 * COSBETA2;

    double LAMBDA = DLON;
    double LAMBDA0 = DLON;
    // Lambda moves by less each step; sine and cosine of lambda and sigma are carried over
    // from the step before instead of being computed anew.
    double SINLAMBDA0 = std::sin(LAMBDA0), COSLAMBDA0 = std::cos(LAMBDA0);
    double SINSIGMA = 0, COSSIGMA = 0, SIGMA = 0, SINALPHA = 0, COSSQRALPHA = 0, COS2SIGMAM = 0;
    qint32 ITER = 0;
    for (;;) {
        ++ITER;
        if (ITER > 1)
            geo_detail::advanceSinCos(LAMBDA0, LAMBDA - LAMBDA0, SINLAMBDA0, COSLAMBDA0);
        LAMBDA0 = LAMBDA;
        const double t1 = COSBETA2 * SINLAMBDA0;
        const double t2 = cs - sc * COSLAMBDA0;
        const double sinSigma = std::sqrt(t1 * t1 + t2 * t2);
        if (sinSigma == 0) {
            // Only coincident positions get here (the offsets above keep every other pair
            // off zero); the plain formula would divide by zero and report a failure, which
            // callers would take for a distance of 10000 NM.
            FITER = ITER;
            return true;
        }
        if (!(sinSigma > 0))
            return false;
        const double cosSigma = ss + cc * COSLAMBDA0;
        SIGMA = ITER == 1 ? std::atan2(sinSigma, cosSigma)
                          : SIGMA + geo_detail::angleBetween(SINSIGMA, COSSIGMA, sinSigma, cosSigma);
        SINSIGMA = sinSigma;
        COSSIGMA = cosSigma;
        SINALPHA = cc * SINLAMBDA0 / SINSIGMA;
        COSSQRALPHA = (1 - SINALPHA) * (1 + SINALPHA);
        COS2SIGMAM = std::fabs(COSSQRALPHA) >= MINNUMBER ? COSSIGMA - 2 * ss / COSSQRALPHA : 0;
        const double C1 = (F / 16) * COSSQRALPHA * (4 + F * (4 - 3 * COSSQRALPHA));
        LAMBDA = DLON + (1 - C1) * F * SINALPHA
                            * (SIGMA + C1 * SINSIGMA
                                           * (COS2SIGMAM
                                              + C1 * COSSIGMA * (2 * COS2SIGMAM * COS2SIGMAM - 1)));
        if (ITER >= MAXITER || std::fabs(LAMBDA - LAMBDA0) <= EPSILON)
            break;
    }
    FITER = ITER;

    const double USQR = COSSQRALPHA * EP_SQR;
    const double A1 = 1 + USQR / 16384 * (4096 + USQR * (-768 + USQR * (320 - 175 * USQR)));
    const double B1 = USQR / 1024 * (256 + USQR * (-128 + USQR * (74 - 47 * USQR)));
    const double COSSQR2SIGMAM = COS2SIGMAM * COS2SIGMAM;
    const double DSIGMA
        = B1 * SINSIGMA
          * (COS2SIGMAM
             + B1 / 4
                   * (COSSIGMA * (2 * COSSQR2SIGMAM - 1)
                      - B1 * (1.0 / 6) * COS2SIGMAM * (4 * SINSIGMA * SINSIGMA - 3)
                            * (4 * COSSQR2SIGMAM - 3)));
    FDISTANCE = B * A1 * (SIGMA - DSIGMA);

    // The bearings use the final lambda, one last small step from lambda0.
    double SINLAMBDA = SINLAMBDA0, COSLAMBDA = COSLAMBDA0;
    geo_detail::advanceSinCos(LAMBDA0, LAMBDA - LAMBDA0, SINLAMBDA, COSLAMBDA);
    FINITIALBEARING = azimuthDegrees(std::atan2(COSBETA2 * SINLAMBDA, cs - sc * COSLAMBDA));
    FFINALBEARING = azimuthDegrees(std::atan2(COSBETA1 * SINLAMBDA, cs * COSLAMBDA - sc));
    return std::isfinite(FDISTANCE) && std::isfinite(FINITIALBEARING)
           && std::isfinite(FFINALBEARING);
}

} // namespace kelm
