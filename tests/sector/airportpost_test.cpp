// Airports after parsing: saved choices, sorting, runway ends, centre and vectoring lines.
#include <cmath>

#include <gtest/gtest.h>

#include "geo/geodesy.h"
#include "sector/airportpost.h"

using namespace kelm;

namespace {

struct ChoiceCase {
    const char* CIN;
    bool ctr, rwact, vfr, mrva;
};

class Choices : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Choices, FromTheProfileList)
{
    const ChoiceCase& c = GetParam();
    const oAPCtrl r = FCHECKCTRAP(QString::fromLatin1(c.CIN), "ABCD");
    EXPECT_EQ(r.LCTR, c.ctr) << c.CIN;
    EXPECT_EQ(r.LRWACT, c.rwact) << c.CIN;
    EXPECT_EQ(r.LVFR, c.vfr) << c.CIN;
    EXPECT_EQ(r.LMRVA, c.mrva) << c.CIN;
}

// A lone 1 switches on all four choices. With four fields the third is LMRVA and the fourth LCTR,
// as ABCD:0:x:1:0 shows: only LMRVA is set, and the x counts as off. That row also shows a later
// entry for a code replacing the earlier one, whose fields were all 1. Codes match by case, and a
// code without fields sets nothing.
INSTANTIATE_TEST_SUITE_P(AirportPost, Choices,
                         ::testing::Values(ChoiceCase{"ABCD:1;", true, true, true, true},
                                           ChoiceCase{"ABCD:0:0:1:1;", true, false, false, true},
                                           ChoiceCase{"EFGH:1:1:1:1;", false, false, false, false},
                                           ChoiceCase{"abcd:1:1:1:1;", false, false, false, false},
                                           ChoiceCase{"ABCD;ABCD", false, false, false, false},
                                           ChoiceCase{"ABCD:1:1:1:1;ABCD:0:x:1:0;", false, false, false, true},
                                           ChoiceCase{"", false, false, false, false}));

TEST(AirportPost, ChoicesRoundTrip)
{
    oAirport a;
    a.ICAO = "ABCD";
    a.LCTRL = true;
    a.LMRVC = true;
    const QString cin = airportChoicesText({a});
    EXPECT_EQ(cin, "ABCD:0:0:1:1;");
    const oAPCtrl r = FCHECKCTRAP(cin, "ABCD");
    EXPECT_TRUE(r.LCTR && r.LMRVA && !r.LVFR && !r.LRWACT);
}

TEST(AirportPost, SortsStableInByteOrder)
{
    QList<oAirport> airports;
    for (const char* code : {"ZZZZ", "AAAA", "AAA", "aaaa", "AAAA"}) {
        oAirport a;
        a.ICAO = code;
        // CNAME records the position before sorting. The two AAAA entries must come out as 1 then
        // 4, which an unstable sort could swap; AAA sorts before its longer form, and lower case
        // follows Z.
        a.CNAME = QString::number(airports.size());
        airports.append(a);
    }
    PSORTAIRP(airports);
    QStringList order;
    for (const oAirport& a : airports)
        order << a.ICAO + a.CNAME;
    EXPECT_EQ(order, (QStringList{"AAA2", "AAAA1", "AAAA4", "ZZZZ0", "aaaa3"}));

    QList<oStarSid> sids, stars;
    for (const char* name : {"B1", "A1", "A"}) {
        oStarSid p;
        p.CNM = name;
        sids.append(p);
        stars.prepend(p);
    }
    PSORTSIDSTAR(sids, stars);
    EXPECT_EQ(sids[0].CNM, "A");
    EXPECT_EQ(sids[2].CNM, "B1");
    EXPECT_EQ(stars[1].CNM, "A1");
}

// Builds a map centred on 52, 4 with one runway running east from there. The runway's code is
// fixed to ABCD, so icao decides whether the airports match it, and a count above 1 gives several
// airports with the same code.
oSector sectorWithRunway(const QString& icao, double crs1, double crs2, int airports = 1)
{
    oSector s;
    s.RGEO = FGEOTOSTR(52, 4);
    for (int i = 0; i < airports; ++i) {
        oAirport a;
        a.ICAO = icao;
        s.AAIRP.append(a);
    }
    oLinePath rw;
    rw.RWICAO = "ABCD";
    rw.RWID1 = "09";
    rw.RWID2 = "27";
    // A course of 0 stands for none given: RWCRS1 falls back to 90 while RWCRS1O keeps the 0, so a
    // real course can be told from a filled-in one.
    rw.RWCRS1 = crs1 ? crs1 : 90;
    rw.RWCRS2 = crs2 ? crs2 : 270;
    rw.RWCRS1O = crs1;
    rw.RWCRS2O = crs2;
    rw.FRGEO = FGEOTOSTR(52, 4);
    rw.TOGEO = FGEOTOSTR(52, 4.05);
    s.LRWC.append(rw);
    return s;
}

TEST(AirportPost, RunwayEndsGoToEveryAirportOfTheirCode)
{
    oSector s = sectorWithRunway("ABCD", 90, 270, 2);
    oAirport other;
    other.ICAO = "EFGH";
    s.AAIRP.append(other);
    PAIRPRW(s, {});
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(s.AAIRP[i].ARW.size(), 2);
        EXPECT_EQ(s.AAIRP[i].ARW[0].ID, "09");
        EXPECT_DOUBLE_EQ(s.AAIRP[i].ARW[1].RGEO.LON, 4.05);
    }
    EXPECT_TRUE(s.AAIRP[2].ARW.isEmpty());
}

TEST(AirportPost, CentreLineRunsAwayFromTheRunwayWithTicks)
{
    oSector s = sectorWithRunway("ABCD", 90, 270);
    PAIRPRW(s, {});
    const oRunWay& r09 = s.AAIRP[0].ARW[0];
    // Default settings give 10 NM of centre line at three segments a mile, so 30. Mile k starts at
    // index (k - 1) * 3 with the stretch along the line, and the next segment is a tick: mile 5
    // uses 12 and 13, and its tick is 0.3 NM instead of 0.1.
    ASSERT_EQ(r09.LCNTR.size(), 30);
    ASSERT_EQ(r09.LVECT.size(), 4);
    for (int k = 1; k <= 10; ++k) {
        const oLinePath seg = r09.LCNTR.at((k - 1) * 3);
        // Due west of the threshold, k NM out.
        const oQDM q = FQDM(r09.RGEO, seg.TOGEO);
        EXPECT_NEAR(q.DIST, k, 1e-6);
        EXPECT_NEAR(q.BEAR, 270, 1e-3);
        const oLinePath tick = r09.LCNTR.at((k - 1) * 3 + 1);
        EXPECT_NEAR(FQDM(tick.FRGEO, tick.TOGEO).DIST, k % 5 == 0 ? 0.3 : 0.1, 1e-6) << k;
    }
    EXPECT_TRUE(r09.LCNTR[0].LVIS);
    EXPECT_LT(r09.LCNTR[29].TOX, r09.LCNTR[0].FRX); // west is to the left on the map
}

TEST(AirportPost, VectoringLines)
{
    oSector s = sectorWithRunway("ABCD", 90, 270);
    RunwayLineSettings settings;
    // Runway 27's centre line runs out on bearing 90, so an angle of 30 puts the two legs at 90 +
    // 30 = 120 and 90 - 30 = 60. The first leg starts at the far end of the 10 NM centre line; the
    // base lines, NVECTBL long, follow at indexes 2 and 3.
    settings.NVECTINTA = 30;
    settings.NVECTINTD = 5;
    settings.NVECTBL = 3;
    PAIRPRW(s, settings);
    // This reference is used again after PSETRWCENTLN, so that call must rebuild the lines inside
    // the existing ends and not replace the elements of ARW.
    const oRunWay& r27 = s.AAIRP[0].ARW[1];
    const oLinePath leg1 = r27.LVECT.at(0);
    EXPECT_NEAR(FQDM(r27.RGEO, leg1.FRGEO).DIST, 10, 1e-6);
    EXPECT_NEAR(FQDM(r27.RGEO, leg1.FRGEO).BEAR, 90, 1e-3);
    EXPECT_NEAR(FQDM(leg1.FRGEO, leg1.TOGEO).BEAR, 120, 1e-3);
    EXPECT_NEAR(FQDM(r27.LVECT.at(1).FRGEO, r27.LVECT.at(1).TOGEO).BEAR, 60, 1e-3);
    EXPECT_NEAR(FQDM(r27.LVECT.at(2).FRGEO, r27.LVECT.at(2).TOGEO).BEAR, 180, 0.1);
    EXPECT_NEAR(FQDM(r27.LVECT.at(3).FRGEO, r27.LVECT.at(3).TOGEO).DIST, 3, 1e-6);

    // A centre length of 0 removes the centre line but not the vectoring lines: four remain, and
    // the first leg now starts at the threshold.
    settings.NRWCTR = 0;
    PSETRWCENTLN(s, settings);
    EXPECT_TRUE(s.AAIRP[0].ARW[1].LCNTR.isEmpty());
    ASSERT_EQ(s.AAIRP[0].ARW[1].LVECT.size(), 4);
    EXPECT_NEAR(FQDM(r27.RGEO, s.AAIRP[0].ARW[1].LVECT.at(0).FRGEO).DIST, 0, 1e-9);
}

// Whatever lengths arrive (a profile asking for two billion miles), the lines built stay within
// the settings screen's limits: 50 NM of centre line, legs of 50 NM, an angle of 90 degrees.
TEST(AirportPost, LineLengthsAreBounded)
{
    struct Case {
        qint32 centre;
        double leg, angle, base;
        int centreSegments;
        double legNm, baseNm;
    };
    // The first row is cut to the limits: 50 NM * 3 segments = 150. Negative lengths and NaN
    // become 0, yet four vectoring lines are still built, with no length. The third row sits on
    // the limits and the last inside them, so their lengths pass unchanged: 12 * 3 = 36.
    const Case cases[] = {
        {2000000000, 1e9, 1e9, 1e300, 150, 50, 50},
        {-7, -1, -30, std::nan(""), 0, 0, 0},
        {50, 50, 90, 50, 150, 50, 50},
        {12, 4, 30, 3, 36, 4, 3},
    };
    for (const Case& c : cases) {
        oSector s = sectorWithRunway("ABCD", 90, 270);
        RunwayLineSettings settings;
        settings.NRWCTR = c.centre;
        settings.NVECTINTD = c.leg;
        settings.NVECTINTA = c.angle;
        settings.NVECTBL = c.base;
        PAIRPRW(s, settings);
        const oRunWay& r = s.AAIRP[0].ARW[0];
        EXPECT_EQ(r.LCNTR.size(), c.centreSegments) << c.centre;
        ASSERT_EQ(r.LVECT.size(), 4) << c.centre;
        EXPECT_NEAR(FQDM(r.LVECT.at(0).FRGEO, r.LVECT.at(0).TOGEO).DIST, c.legNm, 1e-6) << c.leg;
        EXPECT_NEAR(FQDM(r.LVECT.at(2).FRGEO, r.LVECT.at(2).TOGEO).DIST, c.baseNm, 1e-6) << c.base;
    }
}

// Each line's ends are projected once and shared: every line must still be the one projecting it
// on its own gives, on a plain map and on one turned by the variation and the radar rotation.
TEST(AirportPost, SharedEndsProjectAsEachLineAlone)
{
    for (const auto& [variation, rotation] : {std::pair{0.0, 0}, std::pair{-2.5, 0}, std::pair{1.0, 30}}) {
        oSector s = sectorWithRunway("ABCD", 87, 267);
        s.NVAR = variation;
        s.MAP_HORIZONTAL_RATIO = 65;
        s.MAP_VERTICAL_RATIO = 50;
        RunwayLineSettings settings;
        settings.NRDRROT = rotation;
        PAIRPRW(s, settings);
        // The frame must repeat the sector's centre, ratios and rotation, because projectLinePath
        // is given the map through it; a differing value could fail the comparison for reasons
        // unrelated to sharing.
        MapFrame frame;
        frame.RGEO = s.RGEO;
        frame.MAP_HORIZONTAL_RATIO = s.MAP_HORIZONTAL_RATIO;
        frame.MAP_VERTICAL_RATIO = s.MAP_VERTICAL_RATIO;
        frame.NRDRROT = rotation;
        for (const oRunWay& r : s.AAIRP[0].ARW) {
            for (const LinePathArray* lines : {&r.LCNTR, &r.LVECT}) {
                ASSERT_FALSE(lines->isEmpty());
                for (qsizetype i = 0; i < lines->size(); ++i) {
                    const oLinePath got = lines->at(i);
                    // Only the geographic ends are copied, so the positions and visibility
                    // compared below come from projectLinePath alone. The comparison is exact,
                    // with no tolerance for rounding.
                    oLinePath alone;
                    alone.FRGEO = got.FRGEO;
                    alone.TOGEO = got.TOGEO;
                    projectLinePath(frame, s.RGEO, alone, s.NVAR, false);
                    EXPECT_EQ(got.FRX, alone.FRX) << variation << " " << i;
                    EXPECT_EQ(got.FRY, alone.FRY) << variation << " " << i;
                    EXPECT_EQ(got.TOX, alone.TOX) << variation << " " << i;
                    EXPECT_EQ(got.TOY, alone.TOY) << variation << " " << i;
                    EXPECT_EQ(got.FRGEOV.LAT, alone.FRGEOV.LAT) << variation << " " << i;
                    EXPECT_EQ(got.TOGEOV.LON, alone.TOGEOV.LON) << variation << " " << i;
                    EXPECT_EQ(got.LVIS, alone.LVIS) << variation << " " << i;
                }
            }
        }
    }
}

TEST(AirportPost, NoCourseNoLines)
{
    // Both ends are still created, with CRS at the fallback 90 and CRSO at 0. The empty lists show
    // that lines depend on the given course, not on the fallback.
    oSector s = sectorWithRunway("ABCD", 0, 0);
    PAIRPRW(s, {});
    ASSERT_EQ(s.AAIRP[0].ARW.size(), 2);
    EXPECT_DOUBLE_EQ(s.AAIRP[0].ARW[0].CRSO, 0);
    EXPECT_DOUBLE_EQ(s.AAIRP[0].ARW[0].CRS, 90);
    EXPECT_TRUE(s.AAIRP[0].ARW[0].LCNTR.isEmpty());
    EXPECT_TRUE(s.AAIRP[0].ARW[0].LVECT.isEmpty());
}

} // namespace
