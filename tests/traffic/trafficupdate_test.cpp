// Position reports, removals and speed vectors of the traffic table.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "trafficfixture.h"
#include "traffic/trafficupdate.h"

using namespace kelm;
using namespace kelm::test;

// One report is enough to create the record, project it, fill its history and send a query, with
// no refresh in between. The test checks the record right after that single call.
TEST(TrafficReport, FirstReportAddsAndShowsAtOnce)
{
    TrafficWorld w;
    const oGeoPos p = offset(20, 45);
    oTraffic* t = PANTCPTRAF(w.env, report(QStringLiteral("KLM123"), p, 12000, 250, QStringLiteral("4521"), 100));
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(w.table.size(), 1);
    EXPECT_EQ(t->CCALL, QStringLiteral("KLM123"));
    // RPOST takes every incoming report, while RPOS is the position in use. The two agree here
    // only because the aircraft is new; a later report moves RPOST alone.
    EXPECT_EQ(t->RPOS.NTM, t->RPOST.NTM);
    EXPECT_EQ(t->RPOS.NALT, 12000);
    EXPECT_EQ(t->RPOS.CSSR, QStringLiteral("4521"));
    EXPECT_EQ(t->NPSIT, 3);
    EXPECT_FALSE(t->LVIS);
    EXPECT_TRUE(t->RLBL.LVOICE);
    EXPECT_DOUBLE_EQ(t->labelStartAngle, 190);
    EXPECT_NEAR(t->NPOS.FRGEO.LAT, p.LAT, 1e-6);
    EXPECT_TRUE(t->NPOS.LVIS);
    // The first position is copied into every history slot, geographic and projected alike, so no
    // slot is left unset before more positions arrive.
    for (int i = 0; i < TrafHistory::kSize; ++i) {
        EXPECT_EQ(t->AHIS[i].LAT, t->NPOS.FRGEO.LAT);
        EXPECT_EQ(t->AHIS[i].FRX, t->NPOS.FRX);
    }
    // Comparing the whole list proves that the RN query is the only message sent. The flight plan
    // query must not go out yet, which is why LRTREQ is still false.
    EXPECT_EQ(w.sent, QStringList { QStringLiteral("$CQEHAA_CTR:KLM123:RN") });
    EXPECT_FALSE(t->RFP.LRTREQ);
}

TEST(TrafficReport, FlightPlanQueryOnceFromSecondReport)
{
    TrafficWorld w;
    const QString line = report(QStringLiteral("KLM123"), offset(20, 45), 12000);
    PANTCPTRAF(w.env, line);
    // Drops the RN query of the first report, so the next comparison sees only what the second
    // report sends.
    w.sent.clear();
    // The clock has to move between the reports, otherwise the NTM values of RPOS and RPOST could
    // not differ below.
    w.advance(5000);
    oTraffic* t = PANTCPTRAF(w.env, line);
    EXPECT_EQ(w.sent, QStringList { QStringLiteral("$CQEHAA_CTR:SERVER:FP:KLM123") });
    EXPECT_TRUE(t->RFP.LRTREQ);
    // A known traffic waits for the refresh: RPOS keeps the first report.
    EXPECT_NE(t->RPOS.NTM, t->RPOST.NTM);
    // With LRTREQ already set, a third report must send nothing at all, or each position update
    // would repeat the query.
    w.sent.clear();
    PANTCPTRAF(w.env, line);
    EXPECT_TRUE(w.sent.isEmpty());
    EXPECT_EQ(w.table.size(), 1);
}

TEST(TrafficReport, PressureAltitudeAboveTransition)
{
    // The difference is added only when the altitude is strictly above the transition altitude:
    // 6000 is above 5000 and becomes 6120, while 5000 itself stays. Text that is empty or not a
    // number counts as 0, so 3000 with -50 gives 2950, but an altitude of 0 is not above 0 and
    // stays 0.
    struct Case {
        const char* ta;
        int alt, diff, shown;
    };
    const Case cases[] = {
        { "5000", 6000, 120, 6120 },
        { "5000", 4000, 120, 4000 },
        { "5000", 5000, 120, 5000 }, // only above
        { "", 3000, -50, 2950 },     // no ATIS: 0
        { "abc", 0, 70, 0 },
    };
    for (const Case& c : cases) {
        // A new world for each case makes AB1 a first report every time, with nothing carried over
        // from the previous case.
        TrafficWorld w;
        w.prof.RAT.NTRNSA = QString::fromLatin1(c.ta);
        oTraffic* t = PANTCPTRAF(w.env, report(QStringLiteral("AB1"), offset(5, 0), c.alt, 250, QStringLiteral("1234"),
            0, false, QStringLiteral("N"), c.diff));
        EXPECT_EQ(t->RPOST.NALT, c.shown) << c.ta << " " << c.alt;
        // The difference is stored even when it was not added: the 4000 case keeps its altitude
        // but still has 120 here.
        EXPECT_EQ(t->FLAGS, c.diff);
    }
}

TEST(TrafficReport, BadInputTakesDefaultsOrIsIgnored)
{
    TrafficWorld w;
    // Each unreadable field falls back on its own default instead of rejecting the line: latitude
    // "abc" becomes 0.01 and the altitude 0. The short code 7 is padded to four digits.
    oTraffic* t = PANTCPTRAF(w.env, QStringLiteral("N:GARB:7:x:abc:4.7:y:z:w:v"));
    ASSERT_NE(t, nullptr);
    EXPECT_DOUBLE_EQ(t->RPOST.RGEO.LAT, 0.01);
    EXPECT_EQ(t->RPOST.CSSR, QStringLiteral("0007"));
    EXPECT_EQ(t->RPOST.NALT, 0);
    EXPECT_EQ(t->RPOST.CPS, QString(32, QLatin1Char('0')));
    // No call sign: nothing is added.
    EXPECT_EQ(PANTCPTRAF(w.env, QStringLiteral("N: :1234:1:52:4:1000:100:0:0")), nullptr);
    EXPECT_EQ(PANTCPTRAF(w.env, QString()), nullptr);
    EXPECT_EQ(w.table.size(), 1);
    // A call sign longer than the key stays one record.
    const QString longCall = QStringLiteral("ABCDEFGHIJKLMNOPQRS");
    PANTCPTRAF(w.env, report(longCall, offset(1, 0), 1000));
    PANTCPTRAF(w.env, report(longCall, offset(1, 0), 1000));
    // The 19 letters are cut to a key of 15, and the lookup has to cut them the same way. If it
    // searched for the full text, the second report would miss the record and add a third one
    // beside GARB.
    EXPECT_EQ(w.table.size(), 2);
    EXPECT_NE(w.table.find(longCall.left(15)), nullptr);
}

TEST(TrafficReport, TableIsBounded)
{
    TrafficWorld w;
    // The last five appends go past the limit and must leave the size at kMaxTraffic.
    for (int i = 0; i < TrafficTable::kMaxTraffic + 5; ++i)
        w.table.append(QStringLiteral("T%1").arg(i));
    EXPECT_EQ(w.table.size(), TrafficTable::kMaxTraffic);
    // When the table is full, a report for a new call sign returns null, so callers must check the
    // pointer before using it.
    EXPECT_EQ(PANTCPTRAF(w.env, report(QStringLiteral("NEW1"), offset(1, 0), 1000)), nullptr);
}

TEST(TrafficRemoval, TrafficThenAtcStation)
{
    TrafficWorld w;
    QStringList atc { QStringLiteral("EHAM_TWR") };
    // Stands in for the ATC list. removeOne returns true only if the name was there, which tells
    // PDELTRAF whether a station was removed.
    w.env.hooks.removeAtc = [&](const QString& c) { return atc.removeOne(c); };
    for (const char* c : { "A1", "B2", "C3" })
        PANTCPTRAF(w.env, report(QString::fromLatin1(c), offset(1, 0), 1000));
    // Only the text before the colon names the aircraft. The rows behind it move up, so C3 goes
    // from index 2 to 1 and the order is kept.
    PDELTRAF(w.env, QStringLiteral("B2:12345"));
    ASSERT_EQ(w.table.size(), 2);
    EXPECT_EQ(w.table[0].CCALL, QStringLiteral("A1"));
    EXPECT_EQ(w.table[1].CCALL, QStringLiteral("C3"));
    EXPECT_EQ(w.table.find(QStringLiteral("B2")), nullptr);
    // No aircraft has this name, so the removal goes on to the hook. A name unknown to both, as
    // below, changes nothing.
    PDELTRAF(w.env, QStringLiteral("EHAM_TWR"));
    EXPECT_TRUE(atc.isEmpty());
    PDELTRAF(w.env, QStringLiteral("NOBODY"));
    EXPECT_EQ(w.table.size(), 2);
}

TEST(SpeedVector, TrackFromHistoryAndLength)
{
    TrafficWorld w;
    w.prefs.NACSPVCT = 2;
    oTraffic* t = PANTCPTRAF(w.env, report(QStringLiteral("SV1"), offset(0, 0), 5000, 240));
    // One distinct history point: the track stays as it was, a track of 0 gives no length.
    PTRAFSPDVCT(w.env, QStringLiteral("SV1"));
    EXPECT_EQ(t->RPOS.NTRC, 0);
    EXPECT_NEAR(FQDM(t->NSPV.FRGEO, t->NSPV.TOGEO).DIST, 0, 1e-9);

    t->RPOS.NTRC = 725; // normalised before use
    PTRAFSPDVCT(w.env, *t);
    // 240 kt is 4 nautical miles a minute, so 2 minutes give 8. The bearing checked next is 725
    // less two full turns, which is 5.
    EXPECT_NEAR(FQDM(t->NSPV.FRGEO, t->NSPV.TOGEO).DIST, 8.0, 1e-6); // 2 min at 240 kt
    EXPECT_NEAR(FQDM(t->NSPV.FRGEO, t->NSPV.TOGEO).BEAR, 5, 1e-6);

    // Two distinct history points give the track, rounded.
    const oGeoPos a = offset(10, 0), b = FGEOPOSBRGDST(a, 3, 123.4);
    // The older point goes in first, because the track runs from the second newest to the newest.
    // Pushed the other way round, it would point in roughly the opposite direction, near 303
    // instead of 123.
    t->AHIS.push({ a.LAT, a.LON, 0, 0, true });
    t->AHIS.push({ b.LAT, b.LON, 0, 0, true });
    PTRAFSPDVCT(w.env, *t);
    EXPECT_EQ(t->RPOS.NTRC, 123);
    EXPECT_EQ(t->RPOST.NTRC, 123);
    EXPECT_TRUE(t->NSPV.LVIS);
    EXPECT_NE(t->NSPV.FRX, t->NSPV.TOX);
}

TEST(TrafficHistoryRing, PushFillRepeat)
{
    // Index 0 is the newest entry and 79 the oldest. After the fill and two pushes, the filled
    // value 1 still holds every slot from 2 on.
    TrafHistory h;
    h.fill({ 1, 1, 0, 0, true });
    h.push({ 2, 2, 0, 0, true });
    h.push({ 3, 3, 0, 0, true });
    EXPECT_EQ(h[0].LAT, 3);
    EXPECT_EQ(h[1].LAT, 2);
    EXPECT_EQ(h[2].LAT, 1);
    EXPECT_EQ(h[79].LAT, 1);
    // The newest entry is pushed once more, so the older ones each move back a place and 2 ends up
    // at index 2.
    h.repeatNewest();
    EXPECT_EQ(h[0].LAT, 3);
    EXPECT_EQ(h[1].LAT, 3);
    EXPECT_EQ(h[2].LAT, 2);
    // The values 10 to 109 are pushed, and only the last 80 fit, so 30 is the oldest one left.
    for (int i = 0; i < 100; ++i)
        h.push({ double(10 + i), 0, 0, 0, true });
    EXPECT_EQ(h[0].LAT, 109);
    EXPECT_EQ(h[79].LAT, 30); // the oldest are dropped
}

// The one-geodesic projection of a traffic position must give what FLINEC gives.
TEST(TrafficProjection, SameAsLinePathProjection)
{
    TrafficWorld w;
    QRandomGenerator rng(5);
    for (double nvar : { 0.0, -2.0, 7.5 })
        for (int rot : { 0, 30 })
            for (int i = 0; i < 200; ++i) {
                w.sector.NVAR = nvar;
                w.prefs.NRDRROT = rot;
                oLinePath p;
                p.FRGEO = i % 50 == 0 ? oGeoPos() : offset(rng.bounded(3000.0), rng.bounded(360.0));
                if (i % 37 == 0)
                    p.FRGEO.LON += 200; // far beyond the quick test's longitude spread
                // A position is a line of zero length. With both ends equal, one geodesic can
                // serve for both.
                p.TOGEO = p.FRGEO;
                oLinePath mine = p;
                projectTrafficPosition(w.env, mine);
                const MapFrame f = w.env.frame();
                const oLinePath ref = FLINEC(f, f.RGEO, p, nvar, true);
                // The comparisons are exact, without a tolerance: the short way must give the same
                // bits as FLINEC, not merely a close result.
                ASSERT_EQ(mine.FRX, ref.FRX) << i;
                ASSERT_EQ(mine.FRY, ref.FRY);
                ASSERT_EQ(mine.TOX, ref.TOX);
                ASSERT_EQ(mine.TOY, ref.TOY);
                ASSERT_EQ(mine.LVIS, ref.LVIS) << i;
                ASSERT_EQ(mine.FRGEOV.LAT, ref.FRGEOV.LAT);
                ASSERT_EQ(mine.TOGEOV.LON, ref.TOGEOV.LON);
            }
}

// The speed vector made with the geodesics kept from the position's projection must be the one
// made from scratch, and what FLINEC gives; kept geodesics of another position are not taken.
TEST(SpeedVector, KeptProjectionGivesSameVector)
{
    TrafficWorld w;
    w.prefs.NACSPVCT = 3;
    QRandomGenerator rng(9);
    // A failed ASSERT leaves only this lambda, so the loop carries on with its remaining
    // comparisons.
    auto expectSame = [](const oLinePath& a, const oLinePath& b, int i) {
        ASSERT_EQ(a.FRX, b.FRX) << i;
        ASSERT_EQ(a.FRY, b.FRY) << i;
        ASSERT_EQ(a.TOX, b.TOX) << i;
        ASSERT_EQ(a.TOY, b.TOY) << i;
        ASSERT_EQ(a.LVIS, b.LVIS) << i;
        ASSERT_EQ(a.FRGEOV.LAT, b.FRGEOV.LAT) << i;
        ASSERT_EQ(a.FRGEOV.LON, b.FRGEOV.LON) << i;
        ASSERT_EQ(a.TOGEOV.LAT, b.TOGEOV.LAT) << i;
        ASSERT_EQ(a.TOGEOV.LON, b.TOGEOV.LON) << i;
    };
    for (double nvar : { 0.0, -2.0, 7.5 })
        for (int rot : { 0, 30 })
            for (int i = 0; i < 100; ++i) {
                // Set again in each round, because the end of the round changes NVAR.
                w.sector.NVAR = nvar;
                w.prefs.NRDRROT = rot;
                oTraffic t;
                t.RPOS.RGEO = i % 25 == 0 ? oGeoPos() : offset(rng.bounded(3000.0), rng.bounded(360.0));
                if (i % 37 == 0)
                    t.RPOS.RGEO.LON += 200;
                t.RPOS.NSPD = 100 + int(rng.bounded(400));
                t.RPOS.NTRC = i % 10 == 0 ? 0 : rng.bounded(360.0);
                // The kept geodesics belong to NPOS, while the vector starts at RPOS.RGEO. Both
                // must be the same point for the kept ones to be usable.
                t.NPOS.FRGEO = t.NPOS.TOGEO = t.RPOS.RGEO;
                ProjectedStart kept;
                projectTrafficPosition(w.env, t.NPOS, &kept);

                // Copied before either call, since PTRAFSPDVCT writes its result into the record
                // it is given.
                oTraffic plain = t;
                PTRAFSPDVCT(w.env, plain);
                PTRAFSPDVCT(w.env, t, &kept);
                expectSame(t.NSPV, plain.NSPV, i);
                const MapFrame f = w.env.frame();
                expectSame(t.NSPV, FLINEC(f, f.RGEO, t.NSPV, nvar, false), i);

                // Kept for another position, or under another turn: not taken.
                oTraffic other = plain;
                other.RPOS.RGEO = offset(rng.bounded(300.0), rng.bounded(360.0));
                oTraffic otherPlain = other;
                PTRAFSPDVCT(w.env, otherPlain);
                PTRAFSPDVCT(w.env, other, &kept);
                expectSame(other.NSPV, otherPlain.NSPV, i);
                // The position is still the one the geodesics were kept for and only the turn
                // differs, so matching the position alone is not enough to accept them.
                w.sector.NVAR = nvar + 1;
                oTraffic turned = plain, turnedPlain = plain;
                PTRAFSPDVCT(w.env, turnedPlain);
                PTRAFSPDVCT(w.env, turned, &kept);
                expectSame(turned.NSPV, turnedPlain.NSPV, i);
            }
}
