/*
 * Checks that turning a mouse position into latitude and longitude undoes the map projection. Two
 * tests project a known point, take it to the screen and expect mouseReadout to give the same
 * coordinates back; the others place the mouse by hand. The round trip closes only if both
 * directions get the same frame, view and variation. captionData works on what mouseReadout filled
 * in, so it has to come second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "radar/mousereadout.h"

using namespace kelm;

namespace {

MapFrame frameAt(double lat, double lon)
{
    MapFrame f;
    f.RGEO = FGEOTOSTR(lat, lon);
    return f;
}

// The 1000 x 600 size puts the middle at (500, 300), which is the sector centre when there is no
// pan.
ViewTransform view(double l, double t, double z)
{
    ViewTransform v;
    v.setViewSize({1000, 600});
    v.L = l;
    v.T = t;
    v.Z = z;
    return v;
}

} // namespace

TEST(MouseReadout, ViewCentreIsTheSectorCentreAtHome)
{
    const MapFrame f = frameAt(52.3, 4.76);
    oMouseMove m;
    mouseReadout(m, view(0, 0, 1), {500, 300}, f, 0);
    EXPECT_NEAR(m.RGEO.LAT, 52.3, 1e-12);
    EXPECT_NEAR(m.RGEO.LON, 4.76, 1e-12);
    EXPECT_NEAR(m.RGEOVAR.LAT, 52.3, 1e-9);
    EXPECT_NEAR(m.RQDM.DIST, 0, 1e-9);
    EXPECT_TRUE(m.NPOS.LVIS);
    EXPECT_DOUBLE_EQ(m.NPOS.FRX, 4000);
}

TEST(MouseReadout, MatchesTheProjectionOfTheSamePoint)
{
    // A point 1 degree north-east of the centre, drawn with variation 0, reads back as itself.
    const MapFrame f = frameAt(50, 10);
    oLinePath p;
    p.FRGEO = p.TOGEO = FGEOTOSTR(51, 11);
    projectLinePath(f, f.RGEO, p, 0, false);
    // Pan and zoom both differ from neutral, so a read-out that ignored either would miss the
    // point.
    const ViewTransform v = view(30, -12, 3.5);
    oMouseMove m;
    mouseReadout(m, v, v.toScreen(p.FRX, p.FRY), f, 0);
    EXPECT_NEAR(m.RGEO.LAT, 51, 1e-9);
    EXPECT_NEAR(m.RGEO.LON, 11, 1e-9);
    EXPECT_NEAR(m.RGEOVAR.LAT, 51, 1e-7);
    EXPECT_NEAR(m.RGEOVAR.LON, 11, 1e-7);
}

TEST(MouseReadout, VariationIsTurnedBack)
{
    // Drawn with variation -10 (NVAR) the point appears turned; the read-out finds it again.
    const MapFrame f = frameAt(50, 10);
    oLinePath p;
    p.FRGEO = p.TOGEO = FGEOTOSTR(50.5, 10.2);
    projectLinePath(f, f.RGEO, p, -10, false);
    const ViewTransform v = view(0, 0, 20);
    oMouseMove m;
    mouseReadout(m, v, v.toScreen(p.FRX, p.FRY), f, -10);
    EXPECT_NEAR(m.RGEOVAR.LAT, 50.5, 1e-7);
    EXPECT_NEAR(m.RGEOVAR.LON, 10.2, 1e-7);
}

TEST(MouseReadout, CaptionOfALongitudeOf181)
{
    const MapFrame f = frameAt(0.5, 180);
    const ViewTransform v = view(0, 0, 1);
    oMouseMove m;
    // One degree east of the centre: 181 degrees.
    mouseReadout(m, v, {500 + f.MAP_HORIZONTAL_RATIO, 300}, f, 0);
    EXPECT_NEAR(m.RGEOVAR.LON, 181, 1e-7);
    const CaptionData d = captionData(m, v, false, {}, f.RGEO, {}, QStringLiteral("1.1.57"));
    // 181 - 360 = -179, hence W 179°. A rounding error just short of the full degree may show as
    // 178° 59', so both count.
    EXPECT_TRUE(d.clon.startsWith(QStringLiteral("W 178° 59'")) || d.clon.startsWith(QStringLiteral("W 179°")))
        << d.clon.toStdString();
    EXPECT_NEAR(d.distance, 60.0, 1.0); // ~60 NM at the equator
    EXPECT_NEAR(d.bearing, 90.0, 0.1);
    // Stricter than the tolerance above: a distance of 59.9 would pass there but fail here.
    EXPECT_TRUE(captionText(d).startsWith(QStringLiteral(" KELM ATC 1.1.57   60.")));
}

TEST(MouseReadout, FarOutsideGivesNumbers)
{
    const MapFrame f = frameAt(52, 4);
    oMouseMove m;
    mouseReadout(m, view(1e6, -1e6, 0.4), {0, 0}, f, 3);
    // Tested for NaN only; no particular position is expected this far out.
    EXPECT_FALSE(std::isnan(m.RGEOVAR.LAT));
    EXPECT_FALSE(std::isnan(m.RQDM.DIST));
    const CaptionData d = captionData(m, view(1e6, -1e6, 0.4), true, f.RGEO, f.RGEO, {}, {});
    EXPECT_FALSE(std::isnan(d.distance));
}
