#pragma once
// The inverse geodesic problem (Vincenty) on the WGS-84 ellipsoid: distance and the two
// azimuths between two positions. One instance per computation, on the stack.
#include <QtGlobal>

namespace kelm {

struct TLALODEGPOINT {
    double LATITUDE = 0;  // degrees
    double LONGITUDE = 0; // degrees
};

namespace bearing {
inline constexpr double B = 6356752.3142;         // semi-minor axis, metres
inline constexpr double F = 0.00335281066474;     // flattening
inline constexpr double EP_SQR = 0.00673949674227; // second eccentricity squared
inline constexpr double EPSILON = 1e-12;          // convergence limit on lambda, radians
inline constexpr double MINNUMBER = 1e-50;        // smallest cos^2 alpha treated as non-zero
inline constexpr qint32 MAXITER = 100;
inline constexpr double DEGTORAD = 0.017453292519943295;
inline constexpr double RADTODEG = 57.29577951308232;
} // namespace bearing

// X - Int(X / Y) * Y with Int truncating toward zero.
double FMOD(double X, double Y);

class TBearing {
public:
    // Fills DISTANCE, INITIALBEARING and FINALBEARING. Reaching the iteration limit (nearly
    // antipodal points) is not a failure here: the last values are kept, and FQDM, which sees it
    // in ITER, answers from GeographicLib instead. Coincident positions give
    // 0 for all three. Returns false when the computation broke down (not a number,
    // infinity); the results are then meaningless.
    bool CALCULATE(const TLALODEGPOINT& P1, const TLALODEGPOINT& P2);

    double DISTANCE() const { return FDISTANCE; }             // metres
    double INITIALBEARING() const { return FINITIALBEARING; } // degrees, 0 to below 360
    double FINALBEARING() const { return FFINALBEARING; }     // degrees, 0 to below 360
    qint32 ITER() const { return FITER; }                      // iterations used (MAXITER: not converged)

private:
    double FDISTANCE = 0;
    double FINITIALBEARING = 0;
    double FFINALBEARING = 0;
    qint32 FITER = 0;
};

} // namespace kelm
