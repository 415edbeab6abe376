// The refresh pass: ageing, history, visibility, situation, duplicates, conflicts, vertical
// speed, promotion, and the pair prefilter agreeing with the plain all-pairs scan.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QThreadPool>

#include <bit>

#include "trafficfixture.h"
#include "traffic/trafficrefresh.h"
#include "traffic/trafficupdate.h"

using namespace kelm;
using namespace kelm::test;

namespace {

// Two reports 5 s apart and one pass: the second report is promoted.
oTraffic* reportTwice(TrafficWorld& w, const QString& call, const oGeoPos& p1, const oGeoPos& p2, int alt1,
    int alt2, int speed = 250, const QString& squawk = QStringLiteral("4521"), bool ground = false)
{
    PANTCPTRAF(w.env, report(call, p1, alt1, speed, squawk, 90, ground));
    w.advance(5000);
    return PANTCPTRAF(w.env, report(call, p2, alt2, speed, squawk, 90, ground));
}

} // namespace

TEST(TrafficRefresh, PromotesAndComputesVerticalSpeed)
{
    struct Case {
        int alt1, alt2;
        qint64 dtMs;
        int vs;
    };
    const Case cases[] = {
        { 5000, 5100, 6000, 1000 },
        { 5000, 4952, 6000, -480 },
        { 5000, 5000, 6000, 0 },
        { 5000, 5001, 7000, 9 }, // 8.57 rounds to 9
    };
    for (const Case& c : cases) {
        TrafficWorld w;
        // The traffic's first report starts no interval: one promoted report comes first.
        PANTCPTRAF(w.env, report(QStringLiteral("VS1"), offset(9, 0), c.alt1));
        w.advance(5000);
        PANTCPTRAF(w.env, report(QStringLiteral("VS1"), offset(10, 0), c.alt1));
        PTRAFREFR(w.env);
        w.advance(c.dtMs);
        oTraffic* t = PANTCPTRAF(w.env, report(QStringLiteral("VS1"), offset(11, 0), c.alt2));
        const RefreshResult r = PTRAFREFR(w.env);
        EXPECT_EQ(r.newReports, 1);
        EXPECT_EQ(t->RPOS.NTM, t->RPOST.NTM);
        EXPECT_EQ(t->RPOS.NALT, c.alt2);
        EXPECT_EQ(t->RPOS.NVS, c.vs) << c.alt2;
        // Nothing new at the next pass: the displayed report and its rate stay.
        EXPECT_EQ(PTRAFREFR(w.env).newReports, 0);
        EXPECT_EQ(t->RPOS.NVS, c.vs);
    }
}

// The picture a server sends at sign-on is drawn at the next pass, not at each aircraft's second
// report; that first report still starts no vertical-speed interval.
TEST(TrafficRefresh, ANewTrafficIsDrawnAtTheNextPass)
{
    TrafficWorld w;
    oTraffic* t = PANTCPTRAF(w.env, report(QStringLiteral("NEW1"), offset(40, 30), 9000));
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->LVIS);
    EXPECT_EQ(PTRAFREFR(w.env).newReports, 1);
    EXPECT_TRUE(t->LVIS);
    EXPECT_NEAR(t->RQDMCTR.DIST, 40, 1e-3);
    EXPECT_TRUE(t->NSPV.LVIS); // its speed vector too
    EXPECT_EQ(PTRAFREFR(w.env).newReports, 0); // taken once

    w.advance(5000);
    PANTCPTRAF(w.env, report(QStringLiteral("NEW1"), offset(41, 30), 9500));
    PTRAFREFR(w.env);
    EXPECT_EQ(t->RPOS.NVS, 0); // measured from the first report, which may be old
    w.advance(6000);
    PANTCPTRAF(w.env, report(QStringLiteral("NEW1"), offset(42, 30), 9600));
    PTRAFREFR(w.env);
    EXPECT_EQ(t->RPOS.NVS, 1000);
}

// At sign-on the server replays every pilot's last report at once: those reports are up to one
// report interval old but arrive together. A climb of 2,000 ft/min must never read as anything
// else, whichever pass first sees the live report that follows.
TEST(TrafficRefresh, SignOnBurstGivesNoFalseVerticalSpeed)
{
    constexpr int kClimb = 2000;       // ft/min, all aircraft
    constexpr qint64 kReportMs = 5000; // the pilots' report interval
    constexpr int kAircraft = 10;
    TrafficWorld w;
    const qint64 t0 = w.clock;
    // Aircraft i made its last report i/10 of an interval before the burst; its next comes then.
    auto altAt = [&](int i, qint64 ms) { return 10000 + int(std::lround(kClimb * double(ms) / 60000.0)) + i * 1000; };
    std::vector<qint64> made(kAircraft), next(kAircraft);
    for (int i = 0; i < kAircraft; ++i) {
        made[i] = t0 - kReportMs * i / kAircraft;
        next[i] = made[i] + kReportMs;
        PANTCPTRAF(w.env, report(QStringLiteral("CLB%1").arg(i), offset(10 + i, 90), altAt(i, made[i] - t0)));
    }
    std::vector<bool> seen(kAircraft, false);
    for (qint64 ms = 0; ms <= 30000; ms += 100) {
        w.clock = t0 + ms;
        for (int i = 0; i < kAircraft; ++i)
            if (w.clock >= next[i]) {
                PANTCPTRAF(w.env, report(QStringLiteral("CLB%1").arg(i), offset(10 + i, 90), altAt(i, next[i] - t0)));
                next[i] += kReportMs;
            }
        if (ms % 1500 != 0)
            continue;
        PTRAFREFR(w.env);
        for (int i = 0; i < kAircraft; ++i) {
            const oTraffic* t = w.table.find(QStringLiteral("CLB%1").arg(i));
            ASSERT_NE(t, nullptr);
            const int vs = t->RPOS.NVS;
            // Unknown (0) until two live reports are in, then the climb within rounding.
            EXPECT_TRUE(vs == 0 || std::abs(vs - kClimb) <= 20) << t->CCALL.toStdString() << " at " << ms << " ms: " << vs;
            seen[i] = seen[i] || vs != 0;
        }
    }
    for (int i = 0; i < kAircraft; ++i)
        EXPECT_TRUE(seen[i]) << "no rate for aircraft " << i << " within 30 s";
}

// A moving aircraft leaves its track behind: each pass pushes the position it had before the new
// report. Moving along a parallel or a meridian, the newest point is repeated instead.
TEST(TrafficRefresh, HistoryFollowsAMovingAircraft)
{
    struct Case {
        const char* what;
        double bearing; // of each 2 NM step
        bool pushed;
    };
    const Case cases[] = {
        { "north-east", 45, true },
        { "south-west", 225, true },
        { "due north", 0, false },
        { "due east", 90, false },
    };
    for (const Case& c : cases) {
        TrafficWorld w;
        oGeoPos p[4];
        p[0] = offset(10, 90);
        for (int i = 1; i < 4; ++i) {
            p[i] = FGEOPOSBRGDST(p[i - 1], 2, c.bearing);
            if (c.bearing == 0)
                p[i].LON = p[0].LON; // exactly along the meridian
            if (c.bearing == 90)
                p[i].LAT = p[0].LAT; // and along the parallel
        }
        oTraffic* t = PANTCPTRAF(w.env, report(QStringLiteral("MV1"), p[0], 5000));
        ASSERT_NE(t, nullptr);
        const oHisPos start = t->AHIS[0];
        for (int i = 1; i < 4; ++i) {
            w.advance(5000);
            PANTCPTRAF(w.env, report(QStringLiteral("MV1"), p[i], 5000));
            PTRAFREFR(w.env);
        }
        // Shown at the last report; the history holds the ones before it, newest first.
        EXPECT_NEAR(t->NPOS.FRGEO.LAT, p[3].LAT, 1e-6) << c.what;
        if (c.pushed) {
            for (int k = 0; k < 2; ++k) {
                EXPECT_NEAR(t->AHIS[k].LAT, p[2 - k].LAT, 1e-6) << c.what << " point " << k;
                EXPECT_NEAR(t->AHIS[k].LON, p[2 - k].LON, 1e-6) << c.what << " point " << k;
            }
            EXPECT_FALSE(t->AHIS[0].samePoint(start)) << c.what;
        } else {
            for (int k = 0; k < 4; ++k)
                EXPECT_TRUE(t->AHIS[k].samePoint(start)) << c.what << " point " << k;
        }
    }
}

TEST(TrafficRefresh, Visibility)
{
    struct Case {
        double nm;
        int alt;
        bool owned;
        bool lvis, lvispsr;
    };
    const Case cases[] = {
        { 100, 10000, false, true, true },
        { 200, 10000, false, false, false },
        { 200, 10000, true, true, false },  // owned stays visible
        { 100, 45000, false, false, true }, // above the ceiling
        { 100, 500, false, false, true },   // below the floor
        { 100, 500, true, true, true },
    };
    for (const Case& c : cases) {
        TrafficWorld w;
        w.prefs.NRDRRNGH = 150;
        w.prefs.NRDRRNGV = 40000;
        w.prefs.NRDRRNGVF = 1000;
        w.prefs.NRDRRNGHPR = 120;
        w.prefs.NRDRRNGVPR = 60000;
        w.prefs.NRDRRNGVFPR = 0;
        const oGeoPos p = offset(c.nm, 30);
        oTraffic* t = reportTwice(w, QStringLiteral("V1"), p, p, c.alt, c.alt);
        if (c.owned)
            t->RLBL.OWNBY = w.prof.RCON.CALLS;
        PTRAFREFR(w.env);
        EXPECT_EQ(t->LVIS, c.lvis) << c.nm << " " << c.alt << " " << c.owned;
        EXPECT_EQ(t->LVISPSR, c.lvispsr) << c.nm << " " << c.alt;
        EXPECT_NEAR(t->RQDMCTR.DIST, c.nm, 1e-3); // the line carries 6 decimals
    }
}

TEST(TrafficRefresh, SituationBetweenControlledAirports)
{
    struct Case {
        double fromA, aToB;
        int psit;
    };
    const Case cases[] = { { 10, 70, 1 }, { 20, 80, 2 } };
    for (const Case& c : cases) {
        TrafficWorld w;
        oAirport a, b;
        a.ICAO = QStringLiteral("EHAA");
        a.RGEO = offset(0, 0);
        a.LCTRL = true;
        a.NTRANSALT = 3000;
        b.ICAO = QStringLiteral("EHBB");
        b.RGEO = offset(c.aToB, 90);
        b.LCTRL = true;
        b.NTRANSALT = 4000;
        w.sector.AAIRP = { a, b };
        const oGeoPos p = offset(c.fromA, 90);
        oTraffic* t = reportTwice(w, QStringLiteral("S1"), p, p, 5000, 5000);
        t->RFP.CDEP = a.ICAO;
        t->RFP.CARR = b.ICAO;
        PTRAFREFR(w.env);
        EXPECT_EQ(t->NPSIT, c.psit) << c.fromA;
        EXPECT_EQ(t->RFP.NTRANSALT, 4000);
    }
    // An uncontrolled departure and no destination: other.
    TrafficWorld w;
    oAirport a;
    a.ICAO = QStringLiteral("EHAA");
    w.sector.AAIRP = { a };
    oTraffic* t = reportTwice(w, QStringLiteral("S2"), offset(5, 0), offset(5, 0), 5000, 5000);
    t->RFP.CDEP = a.ICAO;
    t->NPSIT = 1;
    PTRAFREFR(w.env);
    EXPECT_EQ(t->NPSIT, 3);
    EXPECT_EQ(t->RFP.NTRANSALT, 0);
}

TEST(TrafficRefresh, DuplicateSquawks)
{
    struct Case {
        const char* code;
        bool dupe;
    };
    const Case cases[] = { { "4521", true }, { "7000", false }, { "2000", false }, { "1200", false },
        { "1000", false }, { "7500", false }, { "7600", false }, { "7700", false } };
    for (const Case& c : cases) {
        TrafficWorld w;
        const QString code = QString::fromLatin1(c.code);
        oTraffic* a = reportTwice(w, QStringLiteral("D1"), offset(10, 0), offset(10, 0), 5000, 5000, 250, code);
        oTraffic* b = reportTwice(w, QStringLiteral("D2"), offset(40, 90), offset(40, 90), 9000, 9000, 250, code);
        PTRAFREFR(w.env); // the first pass decides visibility
        w.advance(1000);
        PANTCPTRAF(w.env, report(QStringLiteral("D1"), offset(10, 0), 5000, 250, code));
        PANTCPTRAF(w.env, report(QStringLiteral("D2"), offset(40, 90), 9000, 250, code));
        PTRAFREFR(w.env);
        EXPECT_EQ(a->LDUPE, c.dupe) << c.code;
        EXPECT_EQ(b->LDUPE, c.dupe) << c.code;
    }
    // A hidden aircraft is no duplicate.
    TrafficWorld w;
    w.prefs.NRDRRNGH = 50;
    oTraffic* a = reportTwice(w, QStringLiteral("D1"), offset(10, 0), offset(10, 0), 5000, 5000);
    reportTwice(w, QStringLiteral("D2"), offset(90, 0), offset(90, 0), 5000, 5000);
    PTRAFREFR(w.env);
    w.advance(1000);
    PANTCPTRAF(w.env, report(QStringLiteral("D1"), offset(10, 0), 5000));
    PTRAFREFR(w.env);
    EXPECT_FALSE(a->LDUPE);
}

TEST(TrafficRefresh, Conflicts)
{
    struct Case {
        double apartNm;
        int alt1, alt2, speed2;
        bool alert;
    };
    const Case cases[] = {
        { 3, 12000, 12500, 250, true },
        { 3, 12000, 12500, 30, false },  // one is taxiing
        { 0.05, 12000, 12000, 250, false }, // the same place
        { 3, 12000, 13000, 250, false }, // vertical separation met (not less than 1000)
        { 6, 12000, 12000, 250, false }, // horizontal separation met
        { 3, 4000, 4000, 250, false },   // at or below the ignore level
        { 4.9, 12000, 12999, 250, true },
    };
    for (const Case& c : cases) {
        TrafficWorld w;
        w.prefs.NCNFLVSEP = 1000;
        w.prefs.NCNFLHSEP = 5;
        w.prefs.NCNFLALT = 5000;
        int sounds = 0;
        w.env.hooks.conflictSound = [&] { ++sounds; };
        const oGeoPos p1 = offset(20, 0), p2 = FGEOPOSBRGDST(p1, c.apartNm, 90);
        oTraffic* a = reportTwice(w, QStringLiteral("C1"), p1, p1, c.alt1, c.alt1);
        oTraffic* b = reportTwice(w, QStringLiteral("C2"), p2, p2, c.alt2, c.alt2, c.speed2);
        b->RLBL.OWNBY = w.prof.RCON.CALLS;
        PTRAFREFR(w.env);
        const bool bAlerts = c.alert && c.alt2 > w.prefs.NCNFLALT;
        EXPECT_EQ(a->LALRT, c.alert) << c.apartNm << " " << c.alt2 << " " << c.speed2;
        EXPECT_EQ(b->LALRT, bAlerts) << c.apartNm << " " << c.alt2;
        // The sound is played once, while the owned partner is not yet in conflict.
        EXPECT_EQ(sounds, c.alert ? 1 : 0);
    }
}

TEST(TrafficRefresh, AgeingOfTrafficAndAtc)
{
    TrafficWorld w;
    QStringList atc { QStringLiteral("EHAM_TWR") };
    qint64 atcHeard = w.clock;
    w.env.hooks.agedAtc = [&](qint64 now) {
        return wholeSecondsBetween(atcHeard, now) > kAtcAgeoutSeconds ? atc : QStringList();
    };
    w.env.hooks.removeAtc = [&](const QString& c) { return atc.removeOne(c); };
    PANTCPTRAF(w.env, report(QStringLiteral("OLD"), offset(5, 0), 3000));
    w.advance(25'999);
    PTRAFREFR(w.env);
    EXPECT_EQ(atc.size(), 1); // 25 whole seconds
    w.advance(1);
    PTRAFREFR(w.env);
    EXPECT_TRUE(atc.isEmpty()); // 26
    w.advance(4'999);
    PTRAFREFR(w.env);
    EXPECT_EQ(w.table.size(), 1); // 30.999 s: 30 whole seconds
    w.advance(1);
    const RefreshResult r = PTRAFREFR(w.env);
    EXPECT_EQ(w.table.size(), 0); // 31
    EXPECT_EQ(r.removed, QStringList { QStringLiteral("OLD") });

    EXPECT_EQ(wholeSecondsBetween(0, 1999), 1);
    EXPECT_EQ(wholeSecondsBetween(0, 2000), 2);
}

TEST(TrafficRefresh, UpkeepOfSquawkHaloAndGates)
{
    TrafficWorld w;
    const oGeoPos gate = offset(1, 10);
    QString occupant = QStringLiteral("stale");
    w.env.hooks.clearGates = [&] { occupant.clear(); };
    w.env.hooks.occupyGates = [&](const oGeoPos& p, const QString& c) {
        if (FQDM(p, gate).DIST < 0.018)
            occupant = c;
    };
    oTraffic* t = reportTwice(w, QStringLiteral("G1"), gate, gate, 0, 0, 0, QStringLiteral("2000"), true);
    PTRAFREFR(w.env); // promote the ground report
    t->RLBL.CSSR = QStringLiteral("2000 ");
    t->NHALO = 5;
    PTRAFREFR(w.env);
    EXPECT_TRUE(t->RLBL.CSSR.isEmpty());
    EXPECT_EQ(t->NHALO, 0);
    EXPECT_EQ(occupant, QStringLiteral("G1"));
    // It leaves: the gate is free at the next pass.
    w.advance(1000);
    PANTCPTRAF(w.env, report(QStringLiteral("G1"), offset(1, 200), 0, 15, QStringLiteral("2000"), 90, true));
    PTRAFREFR(w.env);
    PTRAFREFR(w.env);
    EXPECT_TRUE(occupant.isEmpty());
}

TEST(TrafficRefresh, AnchorTimeOfOwnedTraffic)
{
    TrafficWorld w;
    w.prefs.LANCHOR = true;
    w.sector.LANCHOR.FRGEO = offset(0, 0);
    oTraffic* t = reportTwice(w, QStringLiteral("AN1"), offset(30, 0), offset(30, 0), 5000, 5000, 240);
    t->RLBL.OWNBY = w.prof.RCON.CALLS;
    PTRAFREFR(w.env);
    EXPECT_EQ(t->RLBL.CANTXT, QStringLiteral("7:30")); // 30 NM at 240 kt
    t->RLBL.OWNBY = QStringLiteral("OTHER");
    w.advance(1000);
    PANTCPTRAF(w.env, report(QStringLiteral("AN1"), offset(30, 0), 5000, 240));
    PTRAFREFR(w.env);
    EXPECT_TRUE(t->RLBL.CANTXT.isEmpty());
}

// The prefiltered pass must give exactly what the all-pairs pass gives, and working out the
// geodesics ahead on other threads must change nothing the pass writes.
TEST(TrafficRefresh, PrefilterMatchesAllPairs)
{
    // Around the sector, across the antimeridian (on the equator and far south, where the
    // longitude cells of the index are wide), round the pole.
    QThreadPool pool;
    pool.setMaxThreadCount(2); // helpers even on a one-core machine
    struct Area {
        quint32 seed;
        double lat, lon;
    };
    for (const Area area : { Area { 1u, kCentreLat, kCentreLon }, Area { 7u, kCentreLat, kCentreLon },
             Area { 42u, kCentreLat, kCentreLon }, Area { 3u, 0.5, 179.9 }, Area { 9u, -65.0, -179.95 },
             Area { 5u, 89.5, 30.0 } }) {
        const quint32 seed = area.seed;
        TrafficWorld plain, fast, threaded;
        threaded.env.pool = &pool;
        int soundsPlain = 0, soundsFast = 0, soundsThreaded = 0;
        for (TrafficWorld* w : { &plain, &fast, &threaded }) {
            w->prefs.NACSPVCT = 2;
            w->sector.NVAR = -2;
            w->prefs.NCNFLVSEP = 1000;
            w->prefs.NCNFLHSEP = 5;
            w->prefs.NCNFLALT = 3000;
            w->prefs.NRDRRNGH = 60;
            w->sector.RGEO.LAT = area.lat;
            w->sector.RGEO.LON = area.lon;
            w->sector.LCTRPNT.FRGEO = w->sector.LCTRPNT.TOGEO = w->sector.RGEO;
        }
        plain.env.hooks.conflictSound = [&] { ++soundsPlain; };
        fast.env.hooks.conflictSound = [&] { ++soundsFast; };
        threaded.env.hooks.conflictSound = [&] { ++soundsThreaded; };
        QRandomGenerator rng(seed);
        const QStringList codes { QStringLiteral("1234"), QStringLiteral("4521"), QStringLiteral("7000"),
            QStringLiteral("2000"), QStringLiteral("6601") };
        const int n = 500;
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < n; ++i) {
                if (round > 0 && rng.bounded(3) == 0)
                    continue; // not every traffic reports every time
                const oGeoPos p = offset(rng.bounded(80.0), rng.bounded(360.0), area.lat, area.lon);
                const int alt = 2000 + int(rng.bounded(8)) * 600;
                const int spd = rng.bounded(5) == 0 ? 20 : 280;
                const QString code = codes.at(int(rng.bounded(codes.size())));
                const QString line = report(QStringLiteral("T%1").arg(i), p, alt, spd, code);
                for (TrafficWorld* w : { &plain, &fast, &threaded }) {
                    PANTCPTRAF(w->env, line);
                    if (round == 0 && i % 7 == 0)
                        w->table[i].RLBL.OWNBY = w->prof.RCON.CALLS;
                }
            }
            for (TrafficWorld* w : { &plain, &fast, &threaded })
                w->advance(3000);
            PTRAFREFR(plain.env, PairScan::AllPairs);
            PTRAFREFR(fast.env, PairScan::Prefiltered);
            PTRAFREFR(threaded.env, PairScan::Prefiltered);
            int alerts = 0, dupes = 0;
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(plain.table[i].LALRT, fast.table[i].LALRT) << seed << " " << i;
                ASSERT_EQ(plain.table[i].LDUPE, fast.table[i].LDUPE) << seed << " " << i;
                const oTraffic& a = plain.table[i];
                const oTraffic& b = threaded.table[i];
                auto same = [](double x, double y) { return std::bit_cast<quint64>(x) == std::bit_cast<quint64>(y); };
                ASSERT_EQ(a.LALRT, b.LALRT) << seed << " " << i;
                ASSERT_EQ(a.LDUPE, b.LDUPE) << seed << " " << i;
                ASSERT_EQ(a.LVIS, b.LVIS) << seed << " " << i;
                ASSERT_EQ(a.LVISPSR, b.LVISPSR) << seed << " " << i;
                ASSERT_EQ(a.NPSIT, b.NPSIT) << seed << " " << i;
                ASSERT_EQ(a.RPOS.NVS, b.RPOS.NVS) << seed << " " << i;
                ASSERT_TRUE(same(a.RPOS.NTRC, b.RPOS.NTRC)) << seed << " " << i;
                ASSERT_TRUE(same(a.RQDMCTR.DIST, b.RQDMCTR.DIST) && same(a.RQDMCTR.BEAR, b.RQDMCTR.BEAR)) << seed << " " << i;
                for (const auto& [p, q] : { std::pair { &a.NPOS, &b.NPOS }, std::pair { &a.NSPV, &b.NSPV } }) {
                    ASSERT_TRUE(same(p->FRX, q->FRX) && same(p->FRY, q->FRY) && same(p->TOX, q->TOX) && same(p->TOY, q->TOY))
                        << seed << " " << i;
                    ASSERT_TRUE(same(p->TOGEO.LAT, q->TOGEO.LAT) && same(p->TOGEO.LON, q->TOGEO.LON)) << seed << " " << i;
                    ASSERT_TRUE(same(p->FRGEOV.LAT, q->FRGEOV.LAT) && same(p->TOGEOV.LON, q->TOGEOV.LON)) << seed << " " << i;
                    ASSERT_EQ(p->LVIS, q->LVIS) << seed << " " << i;
                }
                ASSERT_TRUE(same(a.AHIS[0].FRX, b.AHIS[0].FRX)) << seed << " " << i;
                alerts += plain.table[i].LALRT;
                dupes += plain.table[i].LDUPE;
            }
            if (round > 0) {
                EXPECT_GT(alerts, 0); // the data does exercise both checks
                EXPECT_GT(dupes, 0);
            }
        }
        EXPECT_EQ(soundsPlain, soundsFast);
        EXPECT_EQ(soundsPlain, soundsThreaded);
    }
}

TEST(TrafficRefresh, DistanceLowerBoundNeverExceedsGeodesic)
{
    QRandomGenerator rng(3);
    for (int i = 0; i < 20000; ++i) {
        oGeoPos a, b;
        a.LAT = rng.bounded(178.0) - 89;
        a.LON = rng.bounded(360.0) - 180;
        b = FGEOPOSBRGDST(a, rng.bounded(30.0), rng.bounded(360.0));
        const oQDM q = FQDM(a, b);
        if (q.failed())
            continue;
        EXPECT_LE(distanceLowerBoundNm(a.LAT, a.LON, b.LAT, b.LON), q.DIST + 1e-9) << a.LAT << " " << a.LON;
    }
}

// The pass hands the position's geodesics on to the speed vector: the vectors must be those
// computed on their own.
TEST(TrafficRefresh, SpeedVectorsAsComputedAlone)
{
    for (double nvar : { 0.0, -2.0 }) {
        TrafficWorld w;
        w.sector.NVAR = nvar;
        w.prefs.NACSPVCT = 2;
        w.prefs.NRDRRNGH = 500;
        QRandomGenerator rng(3);
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 50; ++i)
                PANTCPTRAF(w.env,
                    report(QStringLiteral("V%1").arg(i), offset(rng.bounded(400.0), rng.bounded(360.0)), 9000, 300));
            w.advance(1500);
            PTRAFREFR(w.env);
        }
        for (qsizetype i = 0; i < w.table.size(); ++i) {
            oTraffic alone = w.table[i];
            PTRAFSPDVCT(w.env, alone);
            const oLinePath& a = w.table[i].NSPV;
            EXPECT_TRUE(a.LVIS);
            ASSERT_EQ(a.FRX, alone.NSPV.FRX) << i;
            ASSERT_EQ(a.FRY, alone.NSPV.FRY) << i;
            ASSERT_EQ(a.TOX, alone.NSPV.TOX) << i;
            ASSERT_EQ(a.TOY, alone.NSPV.TOY) << i;
            ASSERT_EQ(a.FRGEOV.LAT, alone.NSPV.FRGEOV.LAT) << i;
            ASSERT_EQ(a.FRGEOV.LON, alone.NSPV.FRGEOV.LON) << i;
        }
    }
}

TEST(TrafficRefresh, SharedSquawkCodes)
{
    for (const char* c : { "2000", "1200", "7000", "1000", "7500", "7600", "7700" })
        EXPECT_TRUE(isSharedSquawk(QString::fromLatin1(c))) << c;
    for (const char* c : { "", "200", "20000", " 2000", "2000 ", "2001", "0200", "7777", "4521" })
        EXPECT_FALSE(isSharedSquawk(QString::fromLatin1(c))) << c;
    EXPECT_FALSE(isSharedSquawk(QString()));
}
