// Protocol lines injected into the session's dispatcher, without a socket: the traffic
// handlers take "@", "$FP", "$CR" name replies and "#DP".
#include <gtest/gtest.h>

#include "trafficfixture.h"
#include "net/tcpsession.h"
#include "traffic/traffichub.h"

using namespace kelm;
using namespace kelm::test;

TEST(TrafficHub, HandlersOnTheDispatcher)
{
    TcpSession session;
    TrafficHub hub;
    TrafficWorld w;
    hub.env.RSECTOR = &w.sector;
    hub.env.RCPREF = &w.prefs;
    hub.env.RCPROF = &w.prof;
    hub.attach(session);
    int changes = 0;
    QObject::connect(&hub, &TrafficHub::tableChanged, [&] { ++changes; });

    EXPECT_TRUE(session.PANTCPDATA.dispatch(QLatin1Char('@') + report(QStringLiteral("KLM1"), offset(5, 0), 3000)));
    ASSERT_EQ(hub.table().size(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(session.PANTCPDATA.dispatch(
        QStringLiteral("$FPKLM1:*A:I:1/B738/M-S/C:N0450:EHAM:1230::F350:EDDH:1:5:3:0:EHBK:CS/KLM:A:S:150")));
    EXPECT_EQ(hub.table()[0].RFP.CARR, QStringLiteral("EDDH"));
    EXPECT_TRUE(session.PANTCPDATA.dispatch(QStringLiteral("$CRKLM1:EHAA_CTR:RN:Jan Jansen")));
    EXPECT_EQ(hub.table()[0].CNM, QStringLiteral("Jan Jansen"));
    EXPECT_TRUE(session.PANTCPDATA.dispatch(QStringLiteral("#DPKLM1:1234")));
    EXPECT_EQ(hub.table().size(), 0);
    EXPECT_EQ(changes, 2);

    // The disconnect empties the table.
    session.PANTCPDATA.dispatch(QLatin1Char('@') + report(QStringLiteral("KLM2"), offset(5, 0), 3000));
    emit session.listsCleared();
    EXPECT_EQ(hub.table().size(), 0);
    EXPECT_FALSE(hub.tmrTraf().isActive());
}
