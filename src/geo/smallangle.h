#pragma once
// Sines, cosines and angles that an iteration moves by a little each step, carried over from
// the step before instead of computed anew. The Taylor series below are cut where the first
// dropped term is below 1e-20 of the result for the step sizes they are used for.
#include <cmath>

namespace kelm::geo_detail {

inline constexpr double kSmallTurn = 0.02;
inline constexpr double kTinyTurn = 1e-5;
inline constexpr double kSmallAtan = 1e-3;

// (s, c) = sin and cos of x; afterwards sin and cos of x + d. Falls back to the library for
// larger steps.
inline void advanceSinCos(double x, double d, double& s, double& c)
{
    const double ad = std::fabs(d);
    if (ad <= kTinyTurn) {
        // The last passes of a converging loop: two terms are exact here.
        const double d2 = d * d;
        const double sd = d * (1 - d2 * (1.0 / 6));
        const double cd = 1 - d2 * 0.5;
        const double ns = s * cd + c * sd;
        c = c * cd - s * sd;
        s = ns;
    } else if (ad <= kSmallTurn) {
        const double d2 = d * d;
        // Reciprocals as constants: a division by 6 is not turned into a multiplication by
        // the compiler, and divisions are what this loop would wait on.
        constexpr double i6 = 1.0 / 6, i20 = 1.0 / 20, i42 = 1.0 / 42, i12 = 1.0 / 12,
                         i30 = 1.0 / 30, i56 = 1.0 / 56;
        const double sd = d * (1 - d2 * i6 * (1 - d2 * i20 * (1 - d2 * i42)));
        const double cd = 1 - d2 * 0.5 * (1 - d2 * i12 * (1 - d2 * i30 * (1 - d2 * i56)));
        const double ns = s * cd + c * sd;
        c = c * cd - s * sd;
        s = ns;
    } else {
        s = std::sin(x + d);
        c = std::cos(x + d);
    }
}

// The angle from direction (sp, cp) to direction (sn, cn) (neither need be of unit length),
// by the arctangent series when it is small.
inline double angleBetween(double sp, double cp, double sn, double cn)
{
    const double y = sn * cp - cn * sp;
    const double x = cn * cp + sn * sp;
    if (x > 0 && std::fabs(y) <= kSmallAtan * x) {
        const double t = y / x;
        const double t2 = t * t;
        return t * (1 - t2 * (1.0 / 3 - t2 * (1.0 / 5 - t2 * (1.0 / 7))));
    }
    return std::atan2(y, x);
}

} // namespace kelm::geo_detail
