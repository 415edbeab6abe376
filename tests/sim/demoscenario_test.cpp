// The demo scenario flown for two simulated hours (stepped, not waited for): the traffic stays
// level, the three situations a controller must see come back every quarter hour, departures
// roll on the runways in use and arrivals land on them.
#include <gtest/gtest.h>

#include <QHash>

#include <cmath>

#include "geo/geodesy.h"
#include "memberstore.h"
#include "pilotfleet.h"
#include "scenario.h"
#include "simpilot.h"
#include "simserver.h"
#include "support/testdirs.h"

using namespace kelm;
using namespace kelm::sim;

namespace {

constexpr int kSeconds = 2 * 3600;
constexpr int kSampleEvery = 10;
constexpr int kRecurWithin = 20 * 60; // "every 15 minutes or so"

bool emergencyCode(const QString& c)
{
    return c == QLatin1String("7500") || c == QLatin1String("7600") || c == QLatin1String("7700");
}

bool exemptCode(const QString& c)
{
    return emergencyCode(c) || c == QLatin1String("2000") || c == QLatin1String("1200") || c == QLatin1String("7000")
        || c == QLatin1String("1000");
}

// The conflict rule of the client's refresh pass with the demo profile's minima.
bool inConflict(const SimPilot& a, const SimPilot& b)
{
    if (a.onGround() || b.onGround() || a.groundSpeed() <= 40 || b.groundSpeed() <= 40)
        return false;
    if (a.altitude() <= 3000 || std::fabs(a.altitude() - b.altitude()) >= 1000)
        return false;
    const double d = FDISTLATLON(a.lat(), a.lon(), b.lat(), b.lon());
    return d < 5 && d > 0.1;
}

double headingOff(double h, double want)
{
    return std::fabs(std::remainder(h - want, 360.0));
}

} // namespace

TEST(DemoScenario, TwoHoursKeepTheTrafficLevelAndTheAlertsRecur)
{
    Scenario sc;
    QString error;
    ASSERT_TRUE(loadScenario(test::sourceDir() + QStringLiteral("/data/demo-scenario.txt"), sc, &error))
        << error.toStdString();
    ASSERT_TRUE(sc.warnings.isEmpty()) << sc.warnings.join(QLatin1Char('\n')).toStdString();
    ASSERT_GT(sc.cycle, 0);

    SimServer server{MemberStore{}};
    PilotFleet fleet(server, sc);
    QSet<QString> takenOff, landed;
    QStringList wrongRunway;
    QObject::connect(&fleet, &PilotFleet::flightStarted, [&](const QString& call) {
        const SimPilot* p = fleet.pilot(call);
        if (!p || !p->onGround() || !p->flight().from.startsWith(QLatin1String("EHAM")))
            return;
        // A departure starts its roll on 24 or 18L, pointing down the runway.
        if (headingOff(p->heading(), 238.3) > 3 && headingOff(p->heading(), 183.4) > 3)
            wrongRunway << call + QStringLiteral(" takes off on heading ") + QString::number(p->heading());
        takenOff << call;
    });
    fleet.start(); // its wall-clock timer never fires here: the test steps the clock itself

    int minCount = 1000, maxCount = 0;
    long long sum = 0, samples = 0;
    QList<int> conflictAt, emergencyAt, dupeAt;
    for (int t = 1; t <= kSeconds; ++t) {
        fleet.step(1.0);
        QList<const SimPilot*> active;
        for (const ScenarioFlight& f : std::as_const(sc.flights))
            if (const SimPilot* p = fleet.pilot(f.callsign))
                active << p;
        for (const SimPilot* p : std::as_const(active))
            if (p->phase() == SimPilot::Phase::Rollout && p->flight().to.startsWith(QLatin1String("EHAM"))
                && !landed.contains(p->callsign)) {
                landed << p->callsign;
                if (headingOff(p->heading(), 183.5) > 5)
                    wrongRunway << p->callsign + QStringLiteral(" lands on heading ") + QString::number(p->heading());
            }
        if (t % kSampleEvery != 0)
            continue;
        ASSERT_EQ(active.size(), fleet.activeCount());
        minCount = std::min(minCount, int(active.size()));
        maxCount = std::max(maxCount, int(active.size()));
        sum += active.size();
        ++samples;
        EXPECT_GE(active.size(), 35) << "at " << t << " s";
        EXPECT_LE(active.size(), 45) << "at " << t << " s";

        bool conflict = false, emergency = false, dupe = false;
        QHash<QString, int> codes;
        for (qsizetype i = 0; i < active.size(); ++i) {
            const SimPilot& a = *active[i];
            emergency = emergency || (!a.onGround() && emergencyCode(a.flight().squawk));
            if (!a.onGround() && !exemptCode(a.flight().squawk))
                dupe = dupe || ++codes[a.flight().squawk] > 1;
            for (qsizetype j = i + 1; j < active.size() && !conflict; ++j)
                conflict = inConflict(a, *active[j]);
        }
        if (conflict)
            conflictAt << t;
        if (emergency)
            emergencyAt << t;
        if (dupe)
            dupeAt << t;
    }
    std::printf("[ demo     ] flights under way: %d to %d, %.1f on average\n", minCount, maxCount,
        double(sum) / double(std::max(1LL, samples)));

    // Each situation is on the scope within every 20 minutes of the two hours.
    const struct {
        const char* what;
        const QList<int>& at;
    } kinds[] = {{"conflict", conflictAt}, {"emergency", emergencyAt}, {"duplicate code", dupeAt}};
    for (const auto& k : kinds) {
        ASSERT_FALSE(k.at.isEmpty()) << k.what;
        int last = 0;
        for (int t : k.at) {
            EXPECT_LE(t - last, kRecurWithin) << k.what << " missing before " << t << " s";
            last = t;
        }
        EXPECT_LE(kSeconds - last, kRecurWithin) << k.what << " missing at the end";
    }
    EXPECT_GE(takenOff.size(), 30); // different call signs: each flies once an hour
    EXPECT_GE(landed.size(), 30);
    EXPECT_TRUE(wrongRunway.isEmpty()) << wrongRunway.join(QLatin1Char('\n')).toStdString();
}
