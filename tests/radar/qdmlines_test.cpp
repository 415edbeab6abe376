// Measuring lines: the read-outs against hand-checked figures, the crossing prediction of two
// tracks (and the cases that have none), the double-click life of a line in both modes, the
// ends that follow their aircraft, and the lines and circles drawn into an image.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "paintworld.h"
#include "geo/geodesy.h"
#include "radar/qdmlines.h"
#include "radar/qdmpainter.h"

using namespace kelm;
using namespace kelm::test;

namespace {

oGeoPos at(double lat, double lon)
{
    oGeoPos p;
    p.LAT = lat;
    p.LON = lon;
    return p;
}

QdmFrame testFrame(double nvar = 0)
{
    QdmFrame f;
    f.frame.RGEO = at(kCentreLat, kCentreLon);
    f.NVAR = nvar;
    return f;
}

oTraffic& plane(TrafficTable& table, const QString& call, const oGeoPos& pos, int speed, double track, int alt = 10000)
{
    oTraffic* t = table.append(call);
    t->NPOS.FRGEO = t->NPOS.TOGEO = pos;
    t->RPOS.RGEO = pos;
    t->RPOS.NSPD = speed;
    t->RPOS.NTRC = track;
    t->RPOS.NALT = alt;
    projectLinePath(testFrame().frame, testFrame().frame.RGEO, t->NPOS, 0, false);
    return *t;
}

} // namespace

TEST(QdmReadout, TextsOfBearingDistanceAndTime)
{
    struct Case {
        double dist, speed;
        const char* time;
    } times[] = {
        {10, 240, "2:30"},  // ten miles at 240 kt
        {10, 239, "2:31"},  // 150.6 s: rounded, not cut
        {10, 241, "2:29"},  // 149.4 s
        {1, 60.5, "1:00"},  // 59.5 s rounds up into the next minute
        {360, 0, "0:06"},   // standing still: 360 NM count as 0.1 minutes, no division by zero
        {60, 120, "30:00"},
        {1, 60, "1:00"},
        {0, 300, "0:00"},
        {-5, 300, "0:00"},  // a broken distance shows nothing negative
    };
    for (const Case& c : times)
        EXPECT_EQ(qdmTimeText(c.dist, c.speed), QLatin1String(c.time)) << c.dist << " NM at " << c.speed;
    EXPECT_FALSE(qdmTimeText(1e12, 1).contains(QLatin1String("nan")));
    EXPECT_LE(qdmTimeText(1e12, 1).size(), 10);
    struct Brg {
        double b;
        const char* text;
    } bearings[] = {{365, "005"}, {355 + 10, "005"}, {0, "000"}, {359.7, "000"}, {-5, "355"}, {90.4, "090"},
                    {std::nan(""), "000"}};
    for (const Brg& b : bearings)
        EXPECT_EQ(qdmBearingText(b.b), QLatin1String(b.text)) << b.b;
}

TEST(QdmReadout, LineFromPointOrAircraft)
{
    TrafficTable table;
    const oGeoPos centre = at(kCentreLat, kCentreLon);
    // A point to a point 10 NM north; with a variation of -2 the magnetic bearing is 358.
    oLinePath l;
    l.FRGEO = centre;
    l.TOGEO = FGEOPOSBRGDST(centre, 10, 0);
    QdmReadout r = qdmReadout(l, table, 0);
    EXPECT_EQ(r.bearingText, QStringLiteral("000"));
    EXPECT_EQ(r.distanceText, QStringLiteral("10.0"));
    EXPECT_TRUE(r.timeText.isEmpty());
    EXPECT_EQ(qdmReadout(l, table, -2).bearingText, QStringLiteral("358"));
    // From an aircraft flying 240 kt to a point 10 NM east: 090, 10.0 and 2:30.
    plane(table, QStringLiteral("KLM1"), centre, 240, 90);
    l.CDESC = QStringLiteral("KLM1");
    l.TOGEO = FGEOPOSBRGDST(centre, 10, 90);
    r = qdmReadout(l, table, 0);
    EXPECT_EQ(r.bearingText, QStringLiteral("090"));
    EXPECT_EQ(r.timeText, QStringLiteral("2:30"));
    EXPECT_EQ(l.CTM, QStringLiteral("2:30"));
    EXPECT_NEAR(l.NDIST, 10, 1e-6);
    // Drawn from the point onto the aircraft: the line turned round still reads from the point.
    l.LQDR = true;
    EXPECT_EQ(qdmReadout(l, table, 0).bearingText, QStringLiteral("270"));
}

TEST(QdmCrossing, PredictionByCase)
{
    const oGeoPos x = at(52.5, 5.0);
    const oGeoPos west20 = FGEOPOSBRGDST(x, 20, 270);
    const oGeoPos south20 = FGEOPOSBRGDST(x, 20, 180);
    const oGeoPos east20 = FGEOPOSBRGDST(x, 20, 90);
    struct Case {
        const char* name;
        oGeoPos a;
        double trackA, speedA;
        oGeoPos b;
        double trackB, speedB;
        bool crosses;
        double distXP; // NM, when it crosses
    } cases[] = {
        {"converging at the same speed", west20, 90, 240, south20, 0, 240, true, 0},
        {"the second at half the speed", west20, 90, 240, south20, 0, 120, true, 10},
        {"the second standing still", west20, 90, 240, south20, 0, 0, true, 20},
        {"parallel", west20, 90, 240, FGEOPOSBRGDST(west20, 5, 0), 90, 240, false, 0},
        {"diverging", west20, 270, 240, south20, 180, 240, false, 0},
        // Head-on on one line: they meet half way.
        {"head-on", west20, 90, 240, east20, 270, 240, true, 0},
        {"the first standing still", west20, 90, 0, south20, 0, 240, false, 0},
        {"one position", west20, 90, 240, west20, 0, 240, false, 0},
        {"no track", west20, std::nan(""), 240, south20, 0, 240, false, 0},
    };
    for (const Case& c : cases) {
        const QdmCrossing r = qdmCrossing(c.a, c.trackA, c.speedA, c.b, c.trackB, c.speedB);
        EXPECT_EQ(r.valid, c.crosses) << c.name;
        EXPECT_TRUE(std::isfinite(r.distanceXP)) << c.name;
        if (!r.valid || !c.crosses)
            continue;
        // The crossing is found in the plane of latitude and longitude: near the true one.
        EXPECT_LT(FQDM(r.X, x).DIST, 0.5) << c.name;
        EXPECT_NEAR(r.distanceXP, c.distXP, 0.5) << c.name;
    }
}

TEST(QdmLinesLife, SingleLineStartsEndsOnAnAircraftAndGoes)
{
    TrafficTable table;
    const QdmFrame f = testFrame();
    QdmLines lines;
    const oGeoPos m1 = at(52.4, 4.9);
    oTraffic& a = plane(table, QStringLiteral("KLM1"), at(52.2, 4.6), 200, 45);
    // Started on empty map at the mouse.
    EXPECT_FALSE(qdmDoubleClick(lines, false, table, m1, f, 0x123456));
    EXPECT_TRUE(lines.RQDMDATA.LQDMTR);
    EXPECT_TRUE(lines.RQDMDATA.CDESC.isEmpty());
    // The end follows the mouse.
    const oGeoPos m2 = at(52.0, 4.0);
    EXPECT_TRUE(qdmMouseMove(lines, false, table, m2, f));
    EXPECT_EQ(lines.RQDMDATA.TOGEO.LAT, m2.LAT);
    // Ended on the selected aircraft: turned round to start there.
    a.LSEL = true;
    EXPECT_TRUE(qdmDoubleClick(lines, false, table, a.NPOS.FRGEO, f, 0x123456));
    const oLinePath& l = lines.RQDMDATA;
    EXPECT_FALSE(l.LQDMTR);
    EXPECT_TRUE(l.LVIS);
    EXPECT_TRUE(l.LQDR);
    EXPECT_EQ(l.CDESC, QStringLiteral("KLM1"));
    EXPECT_EQ(l.FRGEO.LAT, a.NPOS.FRGEO.LAT);
    EXPECT_EQ(l.TOGEO.LAT, m1.LAT);
    EXPECT_EQ(l.CCLR, 0x123456u);
    // The next double click removes it.
    EXPECT_TRUE(qdmDoubleClick(lines, false, table, m1, f, 0x123456));
    EXPECT_FALSE(lines.RQDMDATA.LVIS);
    EXPECT_TRUE(lines.RQDMDATA.CDESC.isEmpty());
}

TEST(QdmLinesLife, ListKeepsFiftyOneLinesAndEndsFollowTheirAircraft)
{
    TrafficTable table;
    const QdmFrame f = testFrame();
    QdmLines lines;
    oTraffic& a = plane(table, QStringLiteral("KLM1"), at(52.2, 4.6), 200, 45, 12000);
    oTraffic& b = plane(table, QStringLiteral("KLM2"), at(52.4, 4.9), 200, 200, 9500);
    // From A to B: A selected at the start, B at the end.
    a.LSEL = true;
    qdmDoubleClick(lines, true, table, a.NPOS.FRGEO, f, 1);
    a.LSEL = false;
    b.LSEL = true;
    EXPECT_TRUE(qdmDoubleClick(lines, true, table, b.NPOS.FRGEO, f, 1));
    b.LSEL = false;
    ASSERT_EQ(lines.AQDMDATA.size(), 1);
    EXPECT_EQ(lines.AQDMDATA[0].CDESC, QStringLiteral("KLM1"));
    EXPECT_EQ(lines.AQDMDATA[0].CDESC2, QStringLiteral("KLM2"));
    // B moves: the end goes with it and the altitude difference is renewed.
    b.NPOS.FRGEO = b.NPOS.TOGEO = at(52.45, 4.95);
    EXPECT_TRUE(qdmFollow(lines, b, table, f));
    EXPECT_EQ(lines.AQDMDATA[0].TOGEO.LAT, 52.45);
    EXPECT_EQ(lines.AQDMDATA[0].CALT, QStringLiteral("025"));
    EXPECT_FALSE(qdmFollow(lines, *table.append(QStringLiteral("OTHER")), table, f));
    // Fifty more starts and ends fill the list to 51 lines; the next start does nothing.
    for (int i = 1; i < QdmLines::kMaxLines; ++i) {
        qdmDoubleClick(lines, true, table, at(52.3, 4.7), f, 1);
        qdmDoubleClick(lines, true, table, at(52.35, 4.75), f, 1);
    }
    ASSERT_EQ(lines.AQDMDATA.size(), QdmLines::kMaxLines);
    EXPECT_FALSE(qdmDoubleClick(lines, true, table, at(52.3, 4.7), f, 1));
    EXPECT_EQ(lines.AQDMDATA.size(), QdmLines::kMaxLines);
    for (const oLinePath& l : lines.AQDMDATA)
        EXPECT_FALSE(l.LQDMTR);
}

TEST(QdmPainter, CrossingLegsAndCirclesAreDrawn)
{
    PaintWorld w;
    w.view.Z = 20;
    QdmFrame f;
    f.frame.RGEO = w.sector.RGEO;
    f.frame.MAP_HORIZONTAL_RATIO = w.sector.MAP_HORIZONTAL_RATIO;
    f.frame.MAP_VERTICAL_RATIO = w.sector.MAP_VERTICAL_RATIO;
    const oGeoPos x = offset(0, 0);
    oTraffic& a = plane(w.table, QStringLiteral("KLM1"), FGEOPOSBRGDST(x, 6, 270), 240, 90);
    oTraffic& b = plane(w.table, QStringLiteral("KLM2"), FGEOPOSBRGDST(x, 6, 180), 240, 0);
    projectLinePath(f.frame, f.frame.RGEO, a.NPOS, 0, false);
    projectLinePath(f.frame, f.frame.RGEO, b.NPOS, 0, false);
    QdmLines lines;
    lines.RQDMDATA.FRGEO = a.NPOS.FRGEO;
    lines.RQDMDATA.TOGEO = b.NPOS.FRGEO;
    lines.RQDMDATA.CDESC = a.CCALL;
    lines.RQDMDATA.CDESC2 = b.CCALL;
    projectQdm(lines.RQDMDATA, f);
    QdmPaintInput in;
    in.lines = &lines;
    in.table = &w.table;
    in.frame = f;
    in.colour = 0x00FFFF; // yellow
    in.separationNm = 5;
    auto paint = [&] {
        w.image.fill(Qt::black);
        QPainter p(&w.image);
        paintQdmLines(p, w.view, in);
    };
    // The circle of 2.5 NM around the crossing (and around B's point there, the same place).
    oLinePath cp;
    cp.FRGEO = cp.TOGEO = x;
    projectQdm(cp, f);
    const QPointF px = w.view.toScreen(cp.FRX, cp.FRY);
    const double r = 2.5 / 60.0 * f.frame.MAP_VERTICAL_RATIO * w.view.Z;
    const QRect top(qRound(px.x()) - 3, qRound(px.y() - r) - 3, 7, 7);
    paint();
    EXPECT_GT(countPixels(w.image, top, qRgb(255, 255, 0)), 0);
    // Tracks that never meet: only the line between them, no circle.
    b.RPOS.NTRC = 180;
    paint();
    EXPECT_EQ(countPixels(w.image, top, qRgb(255, 255, 0)), 0);
    EXPECT_GT(countPixels(w.image, w.image.rect(), qRgb(255, 255, 0)), 0);
}
