// The client core against kelm-sim over the real socket, with a small scenario flown fast: the
// aircraft appears, moves, gets its flight plan and pilot name, and disappears when it ends.
#include <QHostAddress>
#include <QTest>

#include <gtest/gtest.h>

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
    MemberStore members;
    members.add(Member { QStringLiteral("100001"), MemberStore::hashPassword(QStringLiteral("demo"), 1000), 5, 0,
        QStringLiteral("Demo Controller") });
    SimServer server(std::move(members));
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
    client.RSECTOR.RGEO.LAT = 52.3;
    client.RSECTOR.RGEO.LON = 4.8;
    client.RSECTOR.LCTRPNT.FRGEO = client.RSECTOR.RGEO;
    client.traffic.tmrTraf().setInterval(100);
    TcpSession& s = client.net;
    s.RCON.CALLS = QStringLiteral("EHAA_CTR");
    s.RCON.CVID = QStringLiteral("100001");
    s.RCON.CPASSW = QStringLiteral("demo");
    s.RCON.CADDR = QStringLiteral("127.0.0.1");
    s.RCON.CADDRNM = QStringLiteral("SHARD1");
    s.RCON.CADDRVCNM = QStringLiteral("NO VOICE");
    s.RCON.PORT = server.port();
    s.RCON.NFACILITY = 6;
    s.RCON.CFREQ1X = QStringLiteral("23850");
    s.connectToServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.state() == TcpSession::State::Registered; }, 5000));
    client.traffic.tmrTraf().setInterval(100);

    fleet.start();
    TrafficTable& atraf = client.traffic.ATRAF;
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
