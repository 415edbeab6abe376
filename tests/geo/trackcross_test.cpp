// Crossing test and intersection of two tracks.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "geo/geodesy.h"
#include "geo/trackcross.h"

using namespace kelm;

namespace {

oGeoPos at(double lat, double lon)
{
    oGeoPos g;
    g.LAT = lat;
    g.LON = lon;
    return g;
}

} // namespace

TEST(PathCross, Table)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        oGeoPos p1, p2;
        double b1, b2;
        bool cross;
    } cases[] = {
        {at(50, 5), at(50.5, 5.5), 90, 180, true},    // east-bound meets south-bound
        {at(50.5, 5.5), at(50, 5), 180, 90, true},    // either order
        {at(50, 5), at(50.5, 5.5), 270, 180, false},  // the crossing is behind the first start
        {at(50, 5), at(50, 5), 45, 45, false},        // same start and bearing
        {at(0, 0), at(0, 0.5), 90, 90, false},        // collinear
        {at(50, 5), at(50.5, 5), 90, 90, false},      // parallel
        {at(50, 5), at(52, 5.5), 90, 180, false},     // out of the 100 NM reach
        {at(50, 5), at(50.5, 5.5), nan, 180, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FPATHCROSS(c.p1, c.p2, c.b1, c.b2), c.cross)
            << c.p1.LAT << "," << c.p1.LON << " " << c.b1 << " / " << c.p2.LAT << "," << c.p2.LON << " " << c.b2;
}

TEST(FindInters, IntersectionOfTheLines)
{
    // Along a meridian and a parallel: the tracks meet near (50, 5.5).
    const oGeoPos x = FFINDINTERS(at(50, 5), at(50.5, 5.5), 90, 180);
    EXPECT_NEAR(x.LON, 5.5, 1e-9);
    EXPECT_NEAR(x.LAT, 50, 0.01);
    EXPECT_TRUE(x.CLAT.isEmpty());

    // Behind a start: the lines still meet.
    const oGeoPos behind = FFINDINTERS(at(50, 5), at(50.5, 5.5), 270, 180);
    EXPECT_NEAR(behind.LON, 5.5, 1e-9);

    // Bearings out of range are brought into 0..360 first; huge ones end too.
    const oGeoPos wrapped = FFINDINTERS(at(50, 5), at(50.5, 5.5), 90 + 720, 180 - 1080);
    EXPECT_NEAR(wrapped.LAT, x.LAT, 1e-9);
    EXPECT_NEAR(wrapped.LON, x.LON, 1e-9);
    const oGeoPos huge = FFINDINTERS(at(50, 5), at(50.5, 5.5), 1e300, -1e300);
    EXPECT_TRUE(std::isfinite(huge.LAT));
}

TEST(FindInters, ParallelOrBrokenGivesTheFirstStart)
{
    const oGeoPos p1 = FGEOTOSTR(0, 0);
    const oGeoPos p2 = FGEOTOSTR(0, 1);
    const oGeoPos r = FFINDINTERS(p1, p2, 0, 0); // two meridians: the divisor is exactly 0
    EXPECT_EQ(r.LAT, 0);
    EXPECT_EQ(r.LON, 0);
    EXPECT_EQ(r.CLAT, p1.CLAT);
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FFINDINTERS(FGEOTOSTR(10, 10), p2, inf, 0).LAT, 10);
    EXPECT_EQ(FFINDINTERS(FGEOTOSTR(10, 10), p2, std::nan(""), 0).LAT, 10);
}
