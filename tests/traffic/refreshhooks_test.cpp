// The refresh pass runs the hooks that reach windows, sounds and other records after it has
// updated the whole table, never per aircraft in the middle of it: whatever such a hook looks at,
// it sees every new report taken.
#include <gtest/gtest.h>

#include <QThreadPool>

#include "trafficfixture.h"
#include "traffic/trafficrefresh.h"
#include "traffic/trafficupdate.h"

using namespace kelm;
using namespace kelm::test;

namespace {

// Every traffic's latest report is the displayed one.
bool wholeTableTaken(const TrafficTable& table)
{
    for (qsizetype i = 0; i < table.size(); ++i)
        if (table[i].RPOS.NTM != table[i].RPOST.NTM || !table[i].LREFRESHED)
            return false;
    return true;
}

} // namespace

TEST(RefreshHooks, RunAfterThePassWithTheWholeTableUpdated)
{
    for (const bool threaded : { false, true }) {
        TrafficWorld w;
        QThreadPool pool;
        pool.setMaxThreadCount(2);
        if (threaded)
            w.env.pool = &pool;
        w.prefs.NCNFLVSEP = 1000;
        w.prefs.NCNFLHSEP = 5;
        w.prefs.NCNFLALT = 5000;
        // Enough traffic for the helpers, in conflicting pairs owned by this station, one on the
        // ground at a gate.
        const int n = 100;
        for (int i = 0; i < n; ++i) {
            const oGeoPos p = offset(10 + (i / 2) * 8, (i % 2) ? 1 : 0);
            PANTCPTRAF(w.env, report(QStringLiteral("T%1").arg(i), p, 10000));
        }
        PANTCPTRAF(w.env, report(QStringLiteral("GND1"), offset(2, 90), 0, 0, QStringLiteral("2000"), 90, true));
        for (qsizetype i = 0; i < w.table.size(); ++i)
            w.table[i].RLBL.OWNBY = w.prof.RCON.CALLS;

        QStringList order;
        int follows = 0, sounds = 0, gates = 0, notYet = 0;
        auto look = [&](const char* hook) {
            if (!wholeTableTaken(w.table))
                ++notYet;
            if (order.isEmpty() || order.last() != QLatin1String(hook))
                order << QString::fromLatin1(hook);
        };
        w.env.hooks.qdmFollow = [&](const oTraffic&) { ++follows; look("qdmFollow"); };
        w.env.hooks.conflictSound = [&] { ++sounds; look("conflictSound"); };
        w.env.hooks.clearGates = [&] { look("clearGates"); };
        w.env.hooks.occupyGates = [&](const oGeoPos&, const QString& call) {
            EXPECT_EQ(call, QStringLiteral("GND1"));
            ++gates;
            look("occupyGates");
        };
        w.env.hooks.gatesRefreshed = [&] { look("gatesRefreshed"); };
        w.env.hooks.repaint = [&] { look("repaint"); };

        const RefreshResult r = PTRAFREFR(w.env);
        EXPECT_EQ(r.newReports, n + 1);
        EXPECT_EQ(notYet, 0) << "threaded " << threaded;
        EXPECT_EQ(follows, n + 1);
        EXPECT_GT(sounds, 0);
        EXPECT_EQ(gates, 1);
        EXPECT_EQ(order,
            (QStringList { "clearGates", "occupyGates", "gatesRefreshed", "qdmFollow", "conflictSound", "repaint" }))
            << order.join(QLatin1Char(' ')).toStdString();
    }
}
