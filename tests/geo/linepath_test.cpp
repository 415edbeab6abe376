// Projection of line paths onto the map plane (FLINEC).
#include <gtest/gtest.h>

#include "geo/geodesy.h"
#include "geo/linepath.h"
#include "qstringprint.h"

using namespace kelm;

namespace {

oGeoPos at(double lat, double lon)
{
    oGeoPos g;
    g.LAT = lat;
    g.LON = lon;
    return g;
}

MapFrame frame(qint32 rotation = 0)
{
    MapFrame f;
    f.RGEO = FGEOTOSTR(52, 5);
    f.MAP_VERTICAL_RATIO = 50;
    f.MAP_HORIZONTAL_RATIO = 65;
    f.NRDRROT = rotation;
    return f;
}

oLinePath line(const oGeoPos& a, const oGeoPos& b)
{
    oLinePath p;
    p.FRGEO = a;
    p.TOGEO = b;
    return p;
}

} // namespace

TEST(LineC, UnturnedProjection)
{
    const MapFrame f = frame();
    const oLinePath north = FLINEC(f, f.RGEO, line(at(53, 5), at(53, 5)), 0, false);
    EXPECT_DOUBLE_EQ(north.FRX, 4000);
    EXPECT_DOUBLE_EQ(north.FRY, 4000 - 50);
    const oLinePath east = FLINEC(f, f.RGEO, line(at(52, 6), at(51.5, 4)), 0, false);
    EXPECT_DOUBLE_EQ(east.FRX, 4000 + 65);
    EXPECT_DOUBLE_EQ(east.FRY, 4000);
    EXPECT_DOUBLE_EQ(east.TOX, 4000 - 65);
    EXPECT_DOUBLE_EQ(east.TOY, 4000 + 25);
    EXPECT_TRUE(east.LVIS);

    // Unturned ends are copied whole, texts included; the map origin is the sector centre
    // whatever the rotation centre.
    const oLinePath p = FLINEC(f, at(40, -70), line(FGEOTOSTR(52.5, 5.5), at(52, 5)), 0, false);
    EXPECT_EQ(p.FRGEOV.CLAT, FGEOTOSTR(52.5, 5.5).CLAT);
    EXPECT_DOUBLE_EQ(p.FRX, 4000 + 32.5);
    EXPECT_DOUBLE_EQ(p.FRY, 4000 - 25);

    // Far away, even on the other side of the earth, an item is still visible.
    EXPECT_TRUE(FLINEC(f, f.RGEO, line(at(-50, -170), at(-52, -176)), 0, false).LVIS);
}

TEST(LineC, TurnsAboutTheCentreKeepingDistances)
{
    const MapFrame f = frame(90);
    const oGeoPos ctr = f.RGEO;
    const oGeoPos n = FGEOPOSBRGDST(ctr, 40, 0);
    const oLinePath p = FLINEC(f, ctr, line(n, n), 0, false);
    // Due north at 40 NM is shown where due east at 40 NM is.
    const oQDM q = FQDM(ctr, p.FRGEOV);
    EXPECT_NEAR(q.DIST, 40, 1e-6);
    EXPECT_NEAR(q.BEAR, 90, 1e-7);
    EXPECT_GT(p.FRX, 4000 + 60);
    EXPECT_NEAR(p.FRY, 4000, 0.5);
    EXPECT_TRUE(p.FRGEOV.CLAT.isEmpty()); // turned ends carry only degrees
    EXPECT_EQ(p.FRGEO.LAT, n.LAT);        // the true ends stay

    // The angle is the variation passed plus the radar rotation.
    const oLinePath v = FLINEC(frame(92), ctr, line(n, n), -2, false);
    EXPECT_NEAR(v.FRGEOV.LAT, p.FRGEOV.LAT, 1e-12);
    EXPECT_NEAR(v.FRGEOV.LON, p.FRGEOV.LON, 1e-12);
    const oLinePath back = FLINEC(frame(90), ctr, line(n, n), -90, false);
    EXPECT_EQ(back.FRGEOV.LAT, n.LAT);
}

TEST(LineC, SecondEndAlreadyInTheDisplayFrame)
{
    const MapFrame f = frame(30);
    const oGeoPos mouse = at(52.2, 5.3);
    const oLinePath p = FLINEC(f, f.RGEO, line(at(52.5, 5), mouse), 0, true);
    EXPECT_EQ(p.TOGEOV.LAT, mouse.LAT);
    EXPECT_EQ(p.TOGEOV.LON, mouse.LON);
    EXPECT_NE(p.FRGEOV.LON, 5);
}

TEST(LineC, VisibilityOfItemsWithoutPosition)
{
    const struct {
        oGeoPos a, b;
        qint32 rotation;
        bool visible;
    } cases[] = {
        {at(0, 0), at(0, 0), 0, false},
        {at(0, 0), at(52, 5), 0, true},
        {at(52, 5), at(0, 0), 0, true},
        // Turned, a missing position would land somewhere real: it stays hidden.
        {at(0, 0), at(0, 0), 45, false},
        {at(0, 0), at(52, 5), 45, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FLINEC(frame(c.rotation), frame().RGEO, line(c.a, c.b), 0, false).LVIS, c.visible)
            << c.a.LAT << " " << c.b.LAT << " " << c.rotation;
}

TEST(LineC, LeavesTheOtherFieldsAlone)
{
    oLinePath in = line(at(52.1, 5.1), at(52.2, 5.2));
    in.CDESC = QStringLiteral("SPY");
    in.FREQ = QStringLiteral("113.950");
    in.NTYPE = 1;
    in.CCLR = kNoColour;
    in.NDIST = 7;
    in.LQDR = true;
    for (qint32 rot : {0, 10}) {
        const oLinePath out = FLINEC(frame(rot), frame().RGEO, in, 0, false);
        EXPECT_EQ(out.CDESC, in.CDESC);
        EXPECT_EQ(out.FREQ, in.FREQ);
        EXPECT_EQ(out.NTYPE, 1);
        EXPECT_EQ(out.CCLR, kNoColour);
        EXPECT_EQ(out.NDIST, 7);
        EXPECT_TRUE(out.LQDR);
        EXPECT_EQ(out.TOGEO.LAT, 52.2);
    }
}

// A rotation centre at the item itself: the turned point stays there.
TEST(LineC, ItemAtTheRotationCentre)
{
    for (double lat = 40; lat < 50; lat += 0.01) {
        const oGeoPos c = at(lat, 5);
        MapFrame f = frame(25);
        f.RGEO = c;
        const oLinePath p = FLINEC(f, c, line(c, c), 0, false);
        ASSERT_NEAR(p.FRX, 4000, 1e-6) << lat;
        ASSERT_NEAR(p.FRY, 4000, 1e-6) << lat;
    }
}
