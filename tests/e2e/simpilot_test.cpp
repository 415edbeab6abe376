// kelm-sim's scenario files and simulated pilots: the file format with its bad lines, a
// departure climbing out and turning over its points, an arrival coming down to land, and the
// reports decoding to what the pilot flies.
#include <gtest/gtest.h>

#include "traffic/trafficfixture.h"
#include "geo/geodesy.h"
#include "scenario.h"
#include "simpilot.h"
#include "traffic/flightplanmsg.h"
#include "traffic/pilotreport.h"
#include "support/testdirs.h"

using namespace kelm;
using namespace kelm::sim;

namespace {

// Checks the simulated traffic without any network: text is parsed into a Scenario, a SimPilot is
// built from one of its flights, and advance() moves it by the seconds given until it returns
// false. The tests use this small world, except the one that loads the demo file. Flight 0 leaves
// the ground at EHAM and ends in the air over FAR, which has no elevation; flight 1 starts
// airborne and lands at EHLE. The tests refer to the flights by position, so their order matters,
// as do the numbers in the text.
const char* kSmall = R"(# a small world
CYCLE 600
POINT EHAM 52.3086 4.7639 -11
POINT SPY 52.5403 4.8538
POINT PAM 52.3348 5.0922
POINT EHLE 52.4532 5.5146 -13
POINT FAR 53.5 6.0
FLIGHT callsign=KLM1 type=B738/M from=EHAM to=FAR route="SPY" level=FL100 speed=300 squawk=4521 start=-30 pilot="Jan de Vries" remarks="CS/KLM SEL/ABCD" dest=EDDH
FLIGHT callsign=PHABC type=C172/L rules=V from=PAM to=EHLE level=A020 altitude=2000 speed=100 squawk=7000 start=10
)";

} // namespace

TEST(Scenario, ReadsPointsFlightsAndSkipsBadLines)
{
    // Seven bad lines give seven warnings: an unknown point, a missing destination, a call sign
    // already used, a speed that is no number, a latitude above 90, an unknown keyword and a
    // refused cycle. None may change what was read before, so the cycle stays 600 and the first
    // KLM1 stands.
    const Scenario sc = parseScenario(QString::fromLatin1(kSmall) + QStringLiteral(
        "FLIGHT callsign=BAD1 from=EHAM to=NOWHERE\n"
        "FLIGHT callsign=BAD2 from=EHAM\n"
        "FLIGHT callsign=KLM1 from=EHAM to=SPY\n"
        "FLIGHT callsign=BAD3 from=EHAM to=SPY speed=fast\n"
        "POINT X 95 4\n"
        "WHAT is this\n"
        "CYCLE 5\n"));
    ASSERT_EQ(sc.flights.size(), 2);
    EXPECT_EQ(sc.cycle, 600);
    EXPECT_EQ(sc.warnings.size(), 7) << sc.warnings.join(QLatin1Char('\n')).toStdString();
    const ScenarioFlight& f = sc.flights.at(0);
    EXPECT_EQ(f.callsign, QStringLiteral("KLM1"));
    EXPECT_EQ(f.type, QStringLiteral("B738"));
    EXPECT_EQ(f.wake, QStringLiteral("M"));
    EXPECT_EQ(f.route, QStringList { QStringLiteral("SPY") });
    // FL100 counts hundreds of feet, so it is stored as 10000.
    EXPECT_EQ(f.level, 10000);
    EXPECT_EQ(f.start, -30);
    EXPECT_EQ(f.pilot, QStringLiteral("Jan de Vries"));
    EXPECT_EQ(f.filedDest, QStringLiteral("EDDH"));
    EXPECT_EQ(sc.flights.at(1).rules, QStringLiteral("V"));
    // The lookup ignores case: "eham" finds EHAM.
    EXPECT_EQ(*sc.point(QStringLiteral("eham"))->elevation, -11);
    // A missing elevation stays unset instead of becoming 0, which would be a real height.
    EXPECT_FALSE(sc.point(QStringLiteral("SPY"))->elevation.has_value());
}

TEST(Scenario, DemoScenarioIsComplete)
{
    Scenario sc;
    ASSERT_TRUE(loadScenario(test::sourceDir() + QStringLiteral("/data/demo-scenario.txt"), sc));
    EXPECT_TRUE(sc.warnings.isEmpty()) << sc.warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(sc.flights.size(), 40);
    EXPECT_GT(sc.cycle, 0);
    int underway = 0, emergencies = 0;
    QHash<QString, int> codes;
    for (const ScenarioFlight& f : sc.flights) {
        // The comparison adds 1 or 0. A start of zero or less means the flight is already under
        // way when the scenario begins.
        underway += f.start <= 0;
        emergencies += f.squawk == QLatin1String("7700") || f.squawk == QLatin1String("7600")
            || f.squawk == QLatin1String("7500");
        ++codes[f.squawk];
    }
    EXPECT_GE(underway, 30);
    EXPECT_EQ(emergencies, 4); // one every quarter hour
    // Two flights share this code on purpose, so an edit to the demo file must keep the pair.
    EXPECT_EQ(codes.value(QStringLiteral("4521")), 2);
}

TEST(SimPilot, DepartureTakesOffClimbsAndTurns)
{
    const Scenario sc = parseScenario(QString::fromLatin1(kSmall));
    SimPilot p(sc.flights.at(0), sc);
    EXPECT_TRUE(p.onGround());
    // No altitude is given for this flight, so it begins at the field elevation of EHAM.
    EXPECT_EQ(p.altitude(), -11);
    // The flight plan it files.
    const oFlightPlanMsg fp = parseFlightPlan(p.flightPlan);
    EXPECT_EQ(fp.callsign, QStringLiteral("KLM1"));
    EXPECT_EQ(fp.plan.CAIRC, QStringLiteral("B738"));
    EXPECT_EQ(fp.plan.CDEP, QStringLiteral("EHAM"));
    // The plan files the dest= value, not the point FAR where the simulated flight ends.
    EXPECT_EQ(fp.plan.CARR, QStringLiteral("EDDH"));
    EXPECT_EQ(fp.plan.CCRSALT, QStringLiteral("F100"));
    EXPECT_EQ(fp.plan.CROUTE, QStringLiteral("SPY"));
    EXPECT_EQ(fp.plan.CREM, QStringLiteral("CS/KLM SEL/ABCD"));

    double lastHdg = p.heading();
    double maxTurn = 0;
    int t = 0;
    for (; t < 3600 && p.advance(1.0); ++t) {
        // remainder() brings the difference into -180 to 180 degrees, so going from 359 to 1
        // counts as a turn of 2 and not 358.
        maxTurn = std::max(maxTurn, std::fabs(std::remainder(p.heading() - lastHdg, 360.0)));
        lastHdg = p.heading();
        if (t == 60) {
            EXPECT_FALSE(p.onGround());
            EXPECT_GT(p.altitude(), 0);
        }
        if (t > 60) {
            EXPECT_LE(p.altitude(), 10000.5);
        }
    }
    // Steps are one second long, so the change per step is also degrees per second; the tiny extra
    // allows for rounding.
    EXPECT_LE(maxTurn, 3.0 + 1e-9); // never more than the standard rate
    EXPECT_NEAR(p.altitude(), 10000, 0.5);
    EXPECT_LT(FDISTLATLON(p.lat(), p.lon(), 53.5, 6.0), 1.0); // ended over its last point
    EXPECT_EQ(p.phase(), SimPilot::Phase::Done);
    EXPECT_GT(t, 600);
}

TEST(SimPilot, ArrivalDescendsAndLands)
{
    const Scenario sc = parseScenario(QString::fromLatin1(kSmall));
    SimPilot p(sc.flights.at(1), sc);
    EXPECT_FALSE(p.onGround());
    // The altitude= entry puts this flight in the air from the start, unlike the departure.
    EXPECT_EQ(p.altitude(), 2000);
    bool landed = false;
    // Remembers any moment on the ground, as the loop may go on after touchdown.
    for (int t = 0; t < 3600 && p.advance(1.0); ++t)
        landed = landed || p.onGround();
    EXPECT_TRUE(landed);
    EXPECT_EQ(p.altitude(), -13);
    EXPECT_LT(FDISTLATLON(p.lat(), p.lon(), 52.4532, 5.5146), 1.0);
}

TEST(SimPilot, ReportDecodesToTheFlownState)
{
    const Scenario sc = parseScenario(QString::fromLatin1(kSmall));
    SimPilot p(sc.flights.at(0), sc);
    // After 200 s the flight must still be climbing, or the nose-up check at the end would not
    // hold.
    for (int t = 0; t < 200; ++t)
        p.advance(1.0);
    const QString line = p.reportLine();
    ASSERT_TRUE(line.startsWith(QLatin1Char('@')));
    const oPilotReport r = parsePilotReport(line.mid(1));
    EXPECT_EQ(r.callsign, QStringLiteral("KLM1"));
    EXPECT_EQ(r.squawk, QStringLiteral("4521"));
    EXPECT_NEAR(r.lat, p.lat(), 1e-6);
    // Half a unit is the most that rounding to a whole number can shift the value.
    EXPECT_NEAR(r.alt, p.altitude(), 0.5);
    EXPECT_NEAR(r.speed, p.groundSpeed(), 0.5);
    const oPackedAttitude a = decodePacked(r.packed);
    EXPECT_NEAR(a.NHDG, p.heading(), 0.6);
    EXPECT_FALSE(a.LONGR);
    EXPECT_GT(a.NPTCH, 0); // climbing, nose up
}
