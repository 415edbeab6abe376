// The traffic on the real radar view: drawn in its traffic stage, picked by a press, its label
// dragged with the middle button, and the flight plan window following the pick.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "traffic/trafficfixture.h"
#include "app/client.h"
#include "radar/ui/radarview.h"
#include "radar/ui/trafficoverlay.h"
#include "traffic/ui/tfflpl.h"

using namespace kelm;
using namespace kelm::test;

namespace {

void mouse(QWidget& w, QEvent::Type type, Qt::MouseButton button, QPointF at, Qt::MouseButtons held)
{
    QMouseEvent e(type, at, w.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

} // namespace

TEST(TrafficOverlay, DrawnPickedDraggedOnTheRadarView)
{
    Client client;
    client.sector().RSECTOR.RGEO = FGEOTOSTR(kCentreLat, kCentreLon);
    client.sector().RSECTOR.LCTRPNT.FRGEO = client.sector().RSECTOR.RGEO;
    client.sector().RSECTOR.NGENERATION = 1;
    client.profile().RCCOLSCH.CL_BACK = 0x000000;
    client.profile().RCCOLSCH.CL_AC_ARR = 0x0000FF; // arrivals filled in red
    RadarView view(client);
    view.resize(400, 300);
    TrafficOverlay overlay(view, nullptr);
    view.show();
    QApplication::processEvents();
    client.view().RVIEW.Z = 20;

    TrafficHub& hub = client.traffic();
    hub.PANTCPTRAF(report(QStringLiteral("KLM1"), offset(2, 0), 5000));
    oTraffic& t = *hub.env.ATRAF->find(QStringLiteral("KLM1"));
    t.LVIS = true;
    t.NPSIT = 2;
    t.RFP.CAIRC = QStringLiteral("B738");
    const QImage img = view.grabPicture();
    const QPointF at = client.view().RVIEW.toScreen(t.NPOS.FRX, t.NPOS.FRY);
    EXPECT_EQ(img.pixel(qRound(at.x()) - 2, qRound(at.y()) - 2) & 0xFFFFFF, 0xFF0000u);
    EXPECT_TRUE(view.trafficIndex.entry(t).LPAINTED);

    // F8 shows the flight plan window; a press on the symbol picks the aircraft and fills it.
    QTest::keyClick(&view, Qt::Key_F8);
    ASSERT_TRUE(overlay.flightPlanWindow().isVisible());
    mouse(view, QEvent::MouseButtonPress, Qt::LeftButton, at, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, at, Qt::NoButton);
    EXPECT_TRUE(t.LSEL);
    EXPECT_EQ(overlay.flightPlanWindow().fieldText(QStringLiteral("Type of a/c")), QStringLiteral("B738"));

    // A middle drag from the symbol moves the label to the mouse, and draws no zoom square.
    view.grabPicture();
    const QPointF to = at + QPointF(60, 0);
    mouse(view, QEvent::MouseButtonPress, Qt::MiddleButton, at, Qt::MiddleButton);
    mouse(view, QEvent::MouseMove, Qt::NoButton, to, Qt::MiddleButton);
    EXPECT_FALSE(client.view().RZOOMSQR.LVIS);
    mouse(view, QEvent::MouseButtonRelease, Qt::MiddleButton, to, Qt::NoButton);
    EXPECT_GT(view.trafficIndex.entry(t).NLNDST, 1);
    view.grabPicture();
    EXPECT_NEAR(view.trafficIndex.entry(t).RPOSLBL.FRX, to.x(), 3);
    EXPECT_NEAR(view.trafficIndex.entry(t).RPOSLBL.FRY, to.y(), 3);
    overlay.flightPlanWindow().hide();
}

TEST(TrafficOverlay, RightPressPicksFirstAndTabShowsTheRoute)
{
    Client client;
    client.sector().RSECTOR.RGEO = FGEOTOSTR(kCentreLat, kCentreLon);
    client.sector().RSECTOR.LCTRPNT.FRGEO = client.sector().RSECTOR.RGEO;
    client.sector().RSECTOR.NGENERATION = 1;
    client.profile().RCCOLSCH.CL_BACK = 0x000000;
    client.profile().RCCOLSCH.CL_AC_ROUTEPATH = 0x00FF00; // green
    RadarView view(client);
    view.resize(400, 300);
    TrafficOverlay overlay(view, nullptr);
    view.show();
    QApplication::processEvents();
    client.view().RVIEW.Z = 20;

    TrafficHub& hub = client.traffic();
    hub.PANTCPTRAF(report(QStringLiteral("KLM1"), offset(2, 0), 5000));
    hub.PANTCPTRAF(report(QStringLiteral("KLM2"), offset(2, 180), 6000));
    oTraffic& a = *hub.env.ATRAF->find(QStringLiteral("KLM1"));
    oTraffic& b = *hub.env.ATRAF->find(QStringLiteral("KLM2"));
    a.LVIS = b.LVIS = true;
    hub.select(a.CCALL);
    // B's planned route: two points left and right below it on the screen.
    view.grabPicture();
    const QPointF atB = client.view().RVIEW.toScreen(b.NPOS.FRX, b.NPOS.FRY);
    for (const QPointF px : {atB + QPointF(-120, 60), atB + QPointF(120, 60)}) {
        oLinePath p;
        const QPointF m = client.view().RVIEW.toMap(px);
        p.FRX = p.TOX = m.x();
        p.FRY = p.TOY = m.y();
        p.LVIS = true;
        p.CDESC = QStringLiteral("FIX");
        b.ARTPATH.append(p);
    }
    const QPoint routeMid = (atB + QPointF(60, 60)).toPoint();
    auto green = [&](const QImage& img) {
        // The one-pixel line may fall on either row next to the rounded middle.
        for (int dy = -1; dy <= 1; ++dy)
            if ((img.pixel(routeMid.x(), routeMid.y() + dy) & 0xFFFFFF) == 0x00FF00u)
                return true;
        return false;
    };
    EXPECT_FALSE(green(view.grabPicture()));

    // A right press on B picks B before the context window opens (its label does not turn).
    const double angle = view.trafficIndex.entry(b).NLNANG;
    mouse(view, QEvent::MouseButtonPress, Qt::RightButton, atB, Qt::RightButton);
    mouse(view, QEvent::MouseButtonRelease, Qt::RightButton, atB, Qt::NoButton);
    EXPECT_TRUE(b.LSEL);
    EXPECT_FALSE(a.LSEL);
    EXPECT_EQ(view.trafficIndex.entry(b).NLNANG, angle);
    mouse(view, QEvent::MouseButtonPress, Qt::RightButton, atB, Qt::RightButton); // again: still no turn
    EXPECT_EQ(view.trafficIndex.entry(b).NLNANG, angle);

    // Tab shows the selected aircraft's route, Tab again hides it; A's stays off throughout.
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_TRUE(b.LRTPTH);
    EXPECT_FALSE(a.LRTPTH);
    EXPECT_TRUE(green(view.grabPicture()));
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_FALSE(b.LRTPTH);
    EXPECT_FALSE(green(view.grabPicture()));
}
