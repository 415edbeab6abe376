// Distance and bearings (FQDM, FDISTLATLON, TBearing) and the direct problem (FGEOPOSBRGDST)
// against GeographicLib and Karney's test set.
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <GeographicLib/Geodesic.hpp>
#include <gtest/gtest.h>

#include "geo/bearing.h"
#include "geo/geodesy.h"
#include "geodtestset.h"
#include "support/testdirs.h"
#include "vincentyreference.h"

using namespace kelm;

namespace {

const GeographicLib::Geodesic& wgs84()
{
    return GeographicLib::Geodesic::WGS84();
}

// Difference of two azimuths in degrees, whatever their ranges.
double azimuthDiff(double a, double b)
{
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

oGeoPos at(double lat, double lon)
{
    oGeoPos g;
    g.LAT = lat;
    g.LON = lon;
    return g;
}

// Beyond this arc (degrees on the auxiliary sphere) the bearings of nearly antipodal points are
// too ill-conditioned to compare; distances still agree there.
constexpr double kNearlyAntipodalArc = 179.5;

struct Check {
    int compared = 0;
    int skipped = 0; // nearly antipodal
    double maxDistErrM = 0, maxAziErr = 0;
};

// Compares our inverse with GeographicLib's for one pair; pairs where Vincenty's iteration
// runs out are the nearly antipodal ones whose answer follows our own rules instead.
void compareInverse(double lat1, double lon1, double lat2, double lon2, Check& c)
{
    TBearing b;
    ASSERT_TRUE(b.CALCULATE({lat1, lon1}, {lat2, lon2}))
        << lat1 << " " << lon1 << " " << lat2 << " " << lon2;
    double s12, azi1, azi2;
    const double a12 = wgs84().Inverse(lat1, lon1, lat2, lon2, s12, azi1, azi2);
    if (b.ITER() >= bearing::MAXITER || a12 > kNearlyAntipodalArc) {
        ++c.skipped;
        return;
    }
    const oQDM q = FQDM(at(lat1, lon1), at(lat2, lon2));
    ++c.compared;
    const double de = std::fabs(q.DIST * kMetresPerNm - s12);
    const double ae = std::max(azimuthDiff(q.BEAR, azi1), azimuthDiff(q.FBEAR, azi2));
    c.maxDistErrM = std::max(c.maxDistErrM, de);
    c.maxAziErr = std::max(c.maxAziErr, ae);
    EXPECT_LE(de, 1e-3) << lat1 << " " << lon1 << " " << lat2 << " " << lon2;
    EXPECT_LE(ae, 1e-6) << lat1 << " " << lon1 << " " << lat2 << " " << lon2 << " bear " << q.BEAR
                        << "/" << azi1 << " fbear " << q.FBEAR << "/" << azi2;
    EXPECT_GE(q.BEAR, 0);
    EXPECT_LT(q.BEAR, 360);
    EXPECT_GE(q.FBEAR, 0);
    EXPECT_LT(q.FBEAR, 360);
}

// Runs f(lat1, lon1, lat2, lon2) on every line of Karney's set, mirrored into all four
// quadrants (the set itself has lat1 >= 0, lon1 = 0, azi1 in 0..180).
template <class F>
void forKarneyMirrored(F f)
{
    static const auto set
        = test::readGeodTestSet(test::fixture(QStringLiteral("geo/data/GeodTest-short.dat.gz")));
    ASSERT_EQ(set.size(), 10000);
    for (const auto& g : set) {
        for (int m = 0; m < 4; ++m) {
            const double sy = (m & 1) ? -1 : 1;
            const double sx = (m & 2) ? -1 : 1;
            f(g, sy * g.lat1, sx * g.lon1, sy * g.lat2, sx * g.lon2);
        }
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "at line " << g.line << " of the test set";
            return;
        }
    }
}

} // namespace

TEST(Inverse, RandomPairsMatchGeographicLib)
{
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Check global, local;
    for (int i = 0; i < 20000 && !HasFailure(); ++i) {
        // Uniform over the sphere, and pairs within a few hundred miles as a radar sees them.
        const double lat1 = std::asin(u(rng)) * 180 / M_PI;
        const double lon1 = 180 * u(rng);
        compareInverse(lat1, lon1, std::asin(u(rng)) * 180 / M_PI, 180 * u(rng), global);
        compareInverse(lat1 * 0.95, lon1, lat1 * 0.95 + 4 * u(rng), lon1 + 6 * u(rng), local);
    }
    std::printf("random pairs: %d compared (%d skipped), max %.2g m, %.2g deg; local %d, max %.2g m, "
                "%.2g deg\n",
                global.compared, global.skipped, global.maxDistErrM, global.maxAziErr,
                local.compared, local.maxDistErrM, local.maxAziErr);
    EXPECT_LE(global.skipped, 20);
    EXPECT_EQ(local.skipped, 0);
}

TEST(Inverse, KarneyTestSetInAllQuadrants)
{
    Check c;
    forKarneyMirrored([&](const test::Geodesic& g, double lat1, double lon1, double lat2,
                          double lon2) { compareInverse(lat1, lon1, lat2, lon2, c); });
    std::printf("test set: %d compared, %d nearly antipodal, max %.2g m, %.2g deg\n", c.compared,
                c.skipped, c.maxDistErrM, c.maxAziErr);
    EXPECT_GT(c.compared, 25000);
}

// Where Vincenty's iteration does not converge (or converges slowly, near the antipode) the
// answer is GeographicLib's, never the iteration's last values reported as a success: nearly
// antipodal, long equatorial and pole-crossing pairs, and every pair of Karney's set.
TEST(Inverse, HardPairsMatchGeographicLib)
{
    struct Case {
        const char* what;
        double lat1, lon1, lat2, lon2;
    };
    std::vector<Case> cases = {
        {"antipodal on the equator", 0, 0, 0.5, 179.7},
        {"antipodal, mid latitudes", 10, 20, -10.0001, -160.0003},
        {"antipodal, high latitudes", 60, -30, -59.9995, 149.9995},
        {"exactly antipodal", 30, 40, -30, -140},
        {"long equatorial", 0, 0, 0, 179.5},
        {"long equatorial, off the line", 0, -90, 0.001, 89.9},
        {"long equatorial, past the limit", 0.0, 0.0, 0.0, 179.9},
        {"across the north pole", 89.9, 0, 89.9, 180},
        {"across the south pole", -89.5, 10, -89.7, -170},
        {"over the pole, far apart", 80, 0, 85, 180},
        {"pole to pole", 90, 0, -90, 0},
    };
    // Random nearly antipodal pairs: the second point within a few hundredths of a degree of
    // the antipode of the first.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int i = 0; i < 3000; ++i) {
        const double lat = 89 * u(rng), lon = 180 * u(rng);
        const double d = std::pow(10.0, -4 * std::fabs(u(rng))) * 0.05;
        cases.push_back({"random nearly antipodal", lat, lon, -lat + d * u(rng), lon + 180 + d * u(rng)});
    }
    auto check = [](const char* what, double lat1, double lon1, double lat2, double lon2) {
        double s12, azi1, azi2;
        wgs84().Inverse(lat1, lon1, lat2, lon2, s12, azi1, azi2);
        const oQDM q = FQDM(at(lat1, lon1), at(lat2, lon2));
        ASSERT_FALSE(q.failed()) << what;
        EXPECT_LE(std::fabs(q.DIST * kMetresPerNm - s12), 1e-3)
            << what << ": " << lat1 << " " << lon1 << " " << lat2 << " " << lon2;
        EXPECT_LE(std::fabs(FDISTLATLON(lat1, lon1, lat2, lon2) * kMetresPerNm - s12), 1e-3) << what;
        EXPECT_LE(azimuthDiff(q.BEAR, azi1), 1e-5)
            << what << ": " << lat1 << " " << lon1 << " " << lat2 << " " << lon2 << " " << q.BEAR << "/" << azi1;
        EXPECT_LE(azimuthDiff(q.FBEAR, azi2), 1e-5)
            << what << ": " << lat1 << " " << lon1 << " " << lat2 << " " << lon2 << " " << q.FBEAR << "/" << azi2;
        EXPECT_TRUE(q.BEAR >= 0 && q.BEAR < 360 && q.FBEAR >= 0 && q.FBEAR < 360) << what;
    };
    for (const Case& c : cases) {
        check(c.what, c.lat1, c.lon1, c.lat2, c.lon2);
        if (HasFailure())
            return;
    }
    forKarneyMirrored([&](const test::Geodesic&, double lat1, double lon1, double lat2, double lon2) {
        check("Karney's set", lat1, lon1, lat2, lon2);
    });
}

// The fast inverse gives the step-by-step formula's answer wherever it converges and is well
// conditioned.
TEST(Inverse, SameAsTheFormulaStepByStep)
{
    std::mt19937_64 rng(99);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int i = 0; i < 20000; ++i) {
        const double lat1 = 90 * u(rng), lon1 = 180 * u(rng);
        const double lat2 = i % 2 ? 90 * u(rng) : lat1 + u(rng);
        const double lon2 = i % 2 ? 180 * u(rng) : lon1 + u(rng);
        TBearing b;
        ASSERT_TRUE(b.CALCULATE({lat1, lon1}, {lat2, lon2}));
        const auto ref = test::literalInverse(lat1, lon1, lat2, lon2);
        double s12;
        if (ref.iterations >= bearing::MAXITER
            || wgs84().Inverse(lat1, lon1, lat2, lon2, s12) > kNearlyAntipodalArc)
            continue;
        ASSERT_NEAR(b.DISTANCE(), ref.metres, 1e-6) << lat1 << " " << lon1 << " " << lat2 << " " << lon2;
        ASSERT_LE(azimuthDiff(b.INITIALBEARING(), ref.initial), 1e-9);
        ASSERT_LE(azimuthDiff(b.FINALBEARING(), ref.final), 1e-9);
    }
}

TEST(Inverse, BrokenComputationsGiveTheSentinels)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double lat1, lon1, lat2, lon2;
    } cases[] = {{nan, 0, 10, 10}, {10, 10, 10, nan}, {inf, 0, 0, 0}, {0, 0, 0, -inf}};
    for (const auto& c : cases) {
        const oQDM q = FQDM(at(c.lat1, c.lon1), at(c.lat2, c.lon2));
        EXPECT_EQ(q.DIST, 10000);
        EXPECT_EQ(q.BEAR, 360);
        EXPECT_EQ(q.FBEAR, 0);
        EXPECT_EQ(q.NTIME, 0);
        EXPECT_EQ(q.NALT, 0);
        EXPECT_EQ(FDISTLATLON(c.lat1, c.lon1, c.lat2, c.lon2), 10000);
    }
}

// The plain formula divides by zero for a position and itself at some latitudes (around 43 to
// 47 degrees), which would read as 10000 NM; every position is 0 NM from itself.
TEST(Inverse, APositionIsNoDistanceFromItself)
{
    for (double lat = -90; lat <= 90; lat += 0.0007) {
        const oQDM q = FQDM(at(lat, 7.25), at(lat, 7.25));
        ASSERT_FALSE(q.failed()) << lat;
        ASSERT_LT(q.DIST, 1e-9) << lat;
    }
}

TEST(Inverse, LongitudesBeyond180AreTheSameMeridians)
{
    const oQDM a = FQDM(at(10, 179.5), at(11, 181));
    const oQDM b = FQDM(at(10, 179.5), at(11, -179));
    EXPECT_NEAR(a.DIST, b.DIST, 1e-9);
    EXPECT_NEAR(a.BEAR, b.BEAR, 1e-9);
    EXPECT_NEAR(a.DIST, 106.9, 0.1);
}

TEST(Direct, RandomTracksMatchGeographicLib)
{
    std::mt19937_64 rng(777);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    double maxErr = 0;
    for (int i = 0; i < 20000; ++i) {
        const double lat1 = std::asin(2 * u(rng) - 1) * 180 / M_PI;
        const double lon1 = 360 * u(rng) - 180;
        const double azi = 360 * u(rng);
        // Log-uniform from 0.01 to 10000 NM.
        const double nm = std::pow(10.0, 6 * u(rng) - 2);
        double lat2, lon2;
        wgs84().Direct(lat1, lon1, azi, nm * kMetresPerNm, lat2, lon2);
        oGeoPos start = at(lat1, lon1);
        const oGeoPos r = FGEOPOSBRGDST(start, nm, azi);
        double err;
        wgs84().Inverse(r.LAT, r.LON, lat2, lon2, err);
        maxErr = std::max(maxErr, err);
        ASSERT_LE(err, 1e-3) << lat1 << " " << lon1 << " " << azi << " " << nm;
    }
    std::printf("direct: max %.2g m\n", maxErr);
}

// The Newton-accelerated loop reaches the same point as the formula's plain loop.
TEST(Direct, SameAsTheFormulaStepByStep)
{
    std::mt19937_64 rng(31);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int i = 0; i < 20000; ++i) {
        const double lat = 180 * u(rng) - 90, lon = 360 * u(rng) - 180, azi = 720 * u(rng) - 360;
        const double nm = i % 2 ? 10800 * u(rng) : 300 * u(rng);
        double la, lo, rla, rlo;
        ASSERT_TRUE(geoDirect(lat, lon, nm, azi, la, lo));
        test::literalDirect(lat, lon, nm, azi, rla, rlo);
        double metres;
        wgs84().Inverse(la, lo, rla, rlo, metres);
        ASSERT_LE(metres, 1e-6) << lat << " " << lon << " " << nm << " " << azi;
        ASSERT_NEAR(lo, rlo, 1e-9); // same longitude turn, not normalised
    }
}

TEST(Direct, EdgeCases)
{
    // Distance 0 stays at the start; only LAT and LON are set.
    oGeoPos start = FGEOTOSTR(52.3, 4.76);
    start.NCX = 12;
    const oGeoPos same = FGEOPOSBRGDST(start, 0, 123);
    EXPECT_NEAR(same.LAT, 52.3, 1e-12);
    EXPECT_NEAR(same.LON, 4.76, 1e-12);
    EXPECT_TRUE(same.CLAT.isEmpty());
    EXPECT_EQ(same.NCX, 0);
    EXPECT_EQ(same.CLATDEGR, 0);

    // The longitude is not brought back into -180..180.
    const oGeoPos east = FGEOPOSBRGDST(at(0, 179.9), 60, 90);
    EXPECT_NEAR(east.LON, 180.9, 0.01);
    EXPECT_NEAR(east.LAT, 0, 1e-9);

    // Due north along a meridian: 60 NM is close to one degree.
    const oGeoPos north = FGEOPOSBRGDST(at(50, 5), 60, 0);
    EXPECT_NEAR(north.LON, 5, 1e-12);
    EXPECT_NEAR(north.LAT, 50.9995, 0.001);

    // Inputs that give no position give the zero position, and huge distances end.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(FGEOPOSBRGDST(at(nan, 0), 10, 10).isZero());
    EXPECT_TRUE(FGEOPOSBRGDST(at(10, 10), inf, 10).isZero());
    EXPECT_TRUE(FGEOPOSBRGDST(at(10, 10), 10, nan).isZero());
    const oGeoPos far = FGEOPOSBRGDST(at(10, 10), 1e12, 45);
    EXPECT_TRUE(std::isfinite(far.LAT) && std::isfinite(far.LON));
}
