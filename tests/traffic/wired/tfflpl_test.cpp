// The flight plan window: what it shows of the selected aircraft, and that it follows a pick.
#include <gtest/gtest.h>

#include <QLabel>

#include "traffic/trafficfixture.h"
#include "app/client.h"
#include "traffic/flplanview.h"
#include "traffic/route.h"
#include "traffic/trafficupdate.h"
#include "traffic/ui/tfflpl.h"

using namespace kelm;
using namespace kelm::test;

TEST(FlightPlanWindow, ShowsTheLastSelectedAircraft)
{
    Client client;
    TrafficHub& hub = client.traffic();
    hub.PANTCPTRAF(report(QStringLiteral("KLM1"), offset(5, 0), 3000));
    hub.PANTCPTRAF(report(QStringLiteral("BAW2"), offset(6, 0), 4000));
    // The plan supplies the values checked below: A321 is the middle part of the type field, 1 and
    // 5 become an EET of 1:05, and 3 and 0 an endurance of 3:00.
    hub.PANTCPFLPL(QStringLiteral(
        "BAW2:*A:I:1/A321/M-SDFGW/LB1:N0450:EGLL:1230::F350:EHAM:1:5:3:0:EHRD:CS/SPEEDBIRD:CPT L980 SPY:S:150"));
    hub.setName(QStringLiteral("BAW2"), QStringLiteral("Ann Smith"));
    hub.env.ATRAF->find(QStringLiteral("BAW2"))->NRATE = 2;

    TfFlPl w(client);
    EXPECT_EQ(w.captionLabel()->text(), QStringLiteral("FLIGHT PLAN"));
    w.show();
    // Two aircraft are known by now, but the window must stay empty until one is selected rather
    // than pick one itself.
    EXPECT_EQ(w.fieldText(QStringLiteral("7. Aircraft ident")), QString()); // nothing selected

    hub.select(QStringLiteral("BAW2"));
    // Refills the open window from the current selection.
    w.PSETFP();
    EXPECT_EQ(w.fieldText(QStringLiteral("7. Aircraft ident")), QStringLiteral("BAW2"));
    EXPECT_EQ(w.fieldText(QStringLiteral("Type of a/c")), QStringLiteral("A321"));
    EXPECT_EQ(w.fieldText(QStringLiteral("Time")), QStringLiteral("12:30"));
    EXPECT_EQ(w.fieldText(QStringLiteral("Total EET")), QStringLiteral("1:05"));
    EXPECT_EQ(w.fieldText(QStringLiteral("19. Endurance")), QStringLiteral("3:00"));
    EXPECT_EQ(w.fieldText(QStringLiteral("Route")), QStringLiteral("CPT L980 SPY"));
    EXPECT_EQ(w.fieldText(QStringLiteral("18. Other info, remarks")), QStringLiteral("CS/SPEEDBIRD"));
    EXPECT_EQ(w.fieldText(QStringLiteral("Name")), QStringLiteral("Ann Smith"));
    EXPECT_EQ(w.fieldText(QStringLiteral("Pilot rate")), QStringLiteral("FS1")); // rating 2

    // Shown again, it fills itself from the selection of the moment.
    w.hide();
    hub.select(QStringLiteral("KLM1"));
    w.show();
    EXPECT_EQ(w.fieldText(QStringLiteral("7. Aircraft ident")), QStringLiteral("KLM1"));
    // KLM1 has no flight plan, so the type must be blank. A leftover A321 would mean that fields
    // of the previous aircraft were not cleared.
    EXPECT_EQ(w.fieldText(QStringLiteral("Type of a/c")), QString());
}

// The colon goes before the last two digits once outer blanks are trimmed. Three digits therefore
// give 9:30 with no leading zero, and empty text stays empty instead of becoming a lone colon.
TEST(FlightPlanWindow, TimeText)
{
    EXPECT_EQ(flightPlanTime(QStringLiteral("1230")), QStringLiteral("12:30"));
    EXPECT_EQ(flightPlanTime(QStringLiteral(" 930 ")), QStringLiteral("9:30"));
    EXPECT_EQ(flightPlanTime(QString()), QString());
}
