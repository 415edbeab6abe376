// The client core against kelm-sim over the real socket, with a small scenario flown fast: the
// aircraft appears, moves, gets its flight plan and pilot name, and disappears when it ends.
#include <QHostAddress>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "support/simsession.h"
#include "traffic/trafficfixture.h"
#include "app/client.h"
#include "memberstore.h"
#include "pilotfleet.h"
#include "scenario.h"
#include "simserver.h"

using namespace kelm;
using namespace kelm::sim;

TEST(TrafficEndToEnd, AircraftAppearsMovesGetsPlanAndLeaves)
{
    SimServer server(test::simMembers());
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));

    // About 8 NM at 240 kt: two minutes of flight, flown 40 times faster.
    const Scenario sc = parseScenario(QStringLiteral(
        "POINT A 52.30 4.70\nPOINT B 52.30 4.92\n"
        "FLIGHT callsign=KLM9 type=B738/M from=A to=B level=FL100 speed=240 squawk=4521 start=0 "
        "pilot=\"Jan de Vries\" remarks=\"CS/KLM\" dest=EDDH\n"));
    ASSERT_EQ(sc.flights.size(), 1);
    PilotFleet fleet(server, sc);
    PilotFleetOptions o;
    o.tickMs = 25;
    o.timeScale = 40;
    o.reportMs = 5000;
    fleet.setOptions(o);

    Client client;
    client.sector().RSECTOR.RGEO.LAT = 52.3;
    client.sector().RSECTOR.RGEO.LON = 4.8;
    client.sector().RSECTOR.LCTRPNT.FRGEO = client.sector().RSECTOR.RGEO;
    client.traffic().tmrTraf().setInterval(100);
    TcpSession& s = client.session();
    test::setUpStation(s.RCON, "EHAA_CTR", "100001", server.port(), 6);
    s.RCON.CFREQ1X = QStringLiteral("23850");
    ASSERT_TRUE(test::signOn(s));
    client.traffic().tmrTraf().setInterval(100);

    fleet.start();
    const TrafficTable& atraf = client.traffic().table();
    ASSERT_TRUE(QTest::qWaitFor([&] { return atraf.find(QStringLiteral("KLM9")); }, 3000));
    const double firstLon = atraf.find(QStringLiteral("KLM9"))->RPOS.RGEO.LON;
    // It moves east, its flight plan and its pilot's name arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const oTraffic* t = atraf.find(QStringLiteral("KLM9"));
        return t && t->RPOS.RGEO.LON > firstLon + 0.02 && !t->RFP.CARR.isEmpty() && !t->CNM.isEmpty();
    }, 5000));
    const oTraffic& t = *atraf.find(QStringLiteral("KLM9"));
    EXPECT_EQ(t.RFP.CARR, QStringLiteral("EDDH"));
    EXPECT_EQ(t.RFP.CAIRC, QStringLiteral("B738"));
    EXPECT_EQ(t.CCOMPANY, QStringLiteral("KLM"));
    EXPECT_EQ(t.CNM, QStringLiteral("Jan de Vries"));
    EXPECT_EQ(t.RPOS.CSSR, QStringLiteral("4521"));
    EXPECT_TRUE(t.LVIS);
    EXPECT_GT(t.RPOS.NSPD, 200);
    EXPECT_NEAR(t.RPOS.NHDG, 90, 5);
    // The flight ends over B: "#DP" takes it off the table.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !atraf.find(QStringLiteral("KLM9")); }, 8000));
    EXPECT_EQ(fleet.activeCount(), 0);
    s.disconnectFromServer();
}

namespace {

// A server with one long flight in the air from the start.
struct SimWithTraffic {
    SimServer server { test::simMembers() };
    std::unique_ptr<PilotFleet> fleet;

    bool start(quint16 port)
    {
        QString error;
        if (!server.listen(QHostAddress::LocalHost, port, &error))
            return false;
        fleet = std::make_unique<PilotFleet>(server, parseScenario(QStringLiteral(
            "POINT A 52.30 4.20\nPOINT B 52.30 5.60\n"
            "FLIGHT callsign=KLM9 from=A to=B level=FL200 speed=300 squawk=4521 start=-60\n")));
        PilotFleetOptions o;
        o.tickMs = 50;
        o.reportMs = 500;
        fleet->setOptions(o);
        fleet->start();
        return true;
    }
    ~SimWithTraffic() { fleet.reset(); } // the pilots leave before the server
};

} // namespace

// kelm-sim goes away and comes back on the same port: the client says so at once, tries again
// on its own with growing waits, and is back with traffic; the controller's own DISCONNECT is
// never retried.
TEST(TrafficEndToEnd, ServerRestartBringsTheTrafficBackByItself)
{
    auto sim = std::make_unique<SimWithTraffic>();
    ASSERT_TRUE(sim->start(0));
    const quint16 port = sim->server.port();

    Client client;
    client.sector().RSECTOR.RGEO.LAT = 52.3;
    client.sector().RSECTOR.RGEO.LON = 4.8;
    client.sector().RSECTOR.LCTRPNT.FRGEO = client.sector().RSECTOR.RGEO;
    TcpSession& s = client.session();
    test::setUpStation(s.RCON, "EHAA_CTR", "100001", port, 6);
    // One "second" of the backoff lasts 100 ms here: 0.1, 0.2, 0.4 ... s.
    constexpr int kSecondMs = 100;
    s.reconnector().setSecondMs(kSecondMs);
    QSignalSpy box(&client.shell(), &AppShell::messageRequested);
    ASSERT_TRUE(test::signOn(s));
    const TrafficTable& atraf = client.traffic().table();
    ASSERT_TRUE(QTest::qWaitFor([&] { return atraf.find(QStringLiteral("KLM9")) != nullptr; }, 3000));

    // The server dies: the loss is said at once, the traffic goes, reconnecting starts.
    sim.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.count() == 1; }, 2000));
    EXPECT_EQ(box.at(0).at(1).toString(), QStringLiteral("CONNECTION"));
    EXPECT_TRUE(box.at(0).at(0).toString().contains(QStringLiteral("SHARD1")));
    EXPECT_FALSE(s.LCONNECTED);
    EXPECT_TRUE(atraf.isEmpty());
    EXPECT_TRUE(s.reconnector().active());
    EXPECT_TRUE(s.reconnector().statusText().startsWith(QStringLiteral("CONNECTION LOST")));

    // A few attempts fail while nothing listens; each waits twice as long as the one before.
    QList<int> waits;
    QObject::connect(&s.reconnector(), &Reconnector::statusChanged, [&] {
        if (s.reconnector().active() && !s.reconnector().trying()
            && (waits.isEmpty() || waits.last() != s.reconnector().delaySeconds()))
            waits << s.reconnector().delaySeconds();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.reconnector().attempts() >= 3; }, 5000));
    EXPECT_GE(waits.size(), 2);
    for (qsizetype i = 1; i < waits.size(); ++i)
        EXPECT_EQ(waits[i], std::min(2 * waits[i - 1], Reconnector::kMaxDelaySeconds));
    EXPECT_EQ(box.count(), 1); // failed attempts are no new boxes

    // The server comes back on the same port: registered again, with the traffic, untouched.
    sim = std::make_unique<SimWithTraffic>();
    ASSERT_TRUE(sim->start(port));
    const int waitNow = s.reconnector().delaySeconds();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.state() == TcpSession::State::Registered; },
        (2 * waitNow + 2) * kSecondMs + 4000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return atraf.find(QStringLiteral("KLM9")) != nullptr; }, 3000));
    EXPECT_FALSE(s.reconnector().active());
    EXPECT_TRUE(s.reconnector().statusText().isEmpty());
    EXPECT_EQ(box.count(), 1);

    // The controller's DISCONNECT: nothing comes back, whatever the wait.
    s.disconnectFromServer();
    EXPECT_FALSE(s.reconnector().active());
    QTest::qWait(40 * kSecondMs);
    EXPECT_EQ(s.state(), TcpSession::State::Disconnected);
    EXPECT_FALSE(s.LCONNECTED);
    EXPECT_TRUE(atraf.isEmpty());

    // Lost again, and DISCONNECT while waiting for the next attempt stops the attempts too.
    ASSERT_TRUE(test::signOn(s));
    sim.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.reconnector().active(); }, 2000));
    s.disconnectFromServer();
    const int attempts = s.reconnector().attempts();
    sim = std::make_unique<SimWithTraffic>();
    ASSERT_TRUE(sim->start(port));
    QTest::qWait(40 * kSecondMs);
    EXPECT_FALSE(s.reconnector().active());
    EXPECT_EQ(s.reconnector().attempts(), attempts);
    EXPECT_EQ(s.state(), TcpSession::State::Disconnected);
}
