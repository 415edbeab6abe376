// The airports screen on a small sector: the FIND box and the CONTROLL buttons, hiding
// uncontrolled airports, the zoom, runway marks and the procedures of the selected runway with
// their switches, all changing the sector model the radar draws from.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "app/client.h"
#include "app/ui/windowchrome.h"
#include "sector/ui/tfairport.h"

using namespace kelm;

namespace {

struct AirportFixture {
    Client client;
    TfAirport w{client};

    AirportFixture()
    {
        oSector& s = client.sector().RSECTOR;
        s.NGENERATION = 1;
        double x = 3900;
        for (const char* icao : {"EBBR", "EHAM", "EHRD"}) {
            oAirport a;
            a.ICAO = QLatin1String(icao);
            a.X = x += 50;
            a.Y = 4020;
            a.LVFR = true;
            a.RMETAR.QNH = 1013;
            a.RMETAR.WND = QStringLiteral("270  15KT");
            oRunWay r;
            r.ID = QStringLiteral("27");
            r.CRS = 266.6;
            a.ARW = {r};
            s.AAIRP.append(a);
        }
        oStarSid star;
        star.CICAO = QStringLiteral("EHAM");
        star.CNM = QStringLiteral("ARTIP1A");
        star.CRW = QStringLiteral("27L/27R");
        s.ASTAR = {star};
        w.show();
        QApplication::processEvents();
    }
    void click(QTableWidget* g, int row, int col)
    {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(row, col)).center());
    }
};

} // namespace

TEST(TfAirport, FindControlHideAndZoom)
{
    AirportFixture f;
    QTableWidget* g = f.w.sgAirp();
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->item(1, TfAirport::kApQnh)->text(), QStringLiteral("1013"));
    // FIND "EH": EHAM selected; CONTROLL FOUND marks EHAM and EHRD.
    QTest::keyClicks(f.w.edFndIcao(), QStringLiteral("eh"));
    EXPECT_EQ(f.w.edFndIcao()->text(), QStringLiteral("EH"));
    EXPECT_EQ(g->currentRow(), 1);
    QTest::mouseClick(f.w.button(QStringLiteral("CONTROLL FOUND")), Qt::LeftButton);
    EXPECT_FALSE(f.client.sector().RSECTOR.AAIRP[0].LCTRL);
    EXPECT_TRUE(f.client.sector().RSECTOR.AAIRP[1].LCTRL);
    EXPECT_TRUE(f.client.sector().RSECTOR.AAIRP[2].LCTRL);
    // HIDE UNCO lists the two; CONTROLL NONE leaves the rows listed; "C" off removes a row at once.
    QTest::mouseClick(f.w.button(QStringLiteral("HIDE UNCO")), Qt::LeftButton);
    ASSERT_EQ(g->rowCount(), 2);
    QTest::mouseClick(f.w.button(QStringLiteral("CONTROLL NONE")), Qt::LeftButton);
    EXPECT_EQ(g->rowCount(), 2);
    QTest::mouseClick(f.w.button(QStringLiteral("CONTROLL ALL")), Qt::LeftButton);
    EXPECT_TRUE(f.client.sector().RSECTOR.AAIRP[0].LCTRL);
    QTest::mouseClick(f.w.button(QStringLiteral("HIDE UNCO")), Qt::LeftButton);
    QTest::mouseClick(f.w.button(QStringLiteral("HIDE UNCO")), Qt::LeftButton);
    ASSERT_EQ(g->rowCount(), 3);
    f.click(g, 0, TfAirport::kApCtrl); // EBBR off again
    ASSERT_EQ(g->rowCount(), 2);
    f.click(g, 0, TfAirport::kApCtrl);
    EXPECT_FALSE(f.client.sector().RSECTOR.AAIRP[1].LCTRL);
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->item(0, TfAirport::kApIcao)->text(), QStringLiteral("EHRD"));
    // "V" shows the VFR points of that airport; "Z" centres the radar on it.
    f.click(g, 0, TfAirport::kApVfr);
    EXPECT_TRUE(f.client.sector().RSECTOR.AAIRP[2].LVFRC);
    f.click(g, 0, TfAirport::kApZoom);
    EXPECT_EQ(f.client.view().RVIEW.Z, 100);
    EXPECT_DOUBLE_EQ(f.client.view().RVIEW.L, kMapCentre - f.client.sector().RSECTOR.AAIRP[2].X);
    EXPECT_DOUBLE_EQ(f.client.view().RVIEW.T, kMapCentre - f.client.sector().RSECTOR.AAIRP[2].Y);
}

TEST(TfAirport, RunwayMarksAndProceduresOfTheSelectedRunway)
{
    AirportFixture f;
    f.click(f.w.sgAirp(), 1, TfAirport::kApIcao);
    ASSERT_EQ(f.w.sgRW()->rowCount(), 1);
    EXPECT_EQ(f.w.sgRW()->item(0, TfAirport::kRwCrs)->text(), QStringLiteral("267"));
    f.click(f.w.sgRW(), 0, TfAirport::kRwArr);
    EXPECT_TRUE(f.client.sector().RSECTOR.AAIRP[1].ARW[0].LARR);
    EXPECT_FALSE(f.client.sector().RSECTOR.AAIRP[1].ARW[0].LDEP);
    ASSERT_EQ(f.w.sgSidStar()->rowCount(), 1);
    EXPECT_EQ(f.w.sgSidStar()->item(0, TfAirport::kPrName)->text(), QStringLiteral("ARTIP1A"));
    f.click(f.w.sgSidStar(), 0, TfAirport::kPrLabels);
    EXPECT_TRUE(f.client.sector().RSECTOR.ASTAR[0].LVISL);
    EXPECT_TRUE(f.client.sector().RSECTOR.ASTAR[0].LVIS);
    f.click(f.w.sgSidStar(), 0, TfAirport::kPrRoute);
    EXPECT_FALSE(f.client.sector().RSECTOR.ASTAR[0].LVIS);
    EXPECT_FALSE(f.client.sector().RSECTOR.ASTAR[0].LVISL);
    QString wp;
    f.w.waypointChosen = [&](const QString& t) { wp = t; };
    emit f.w.sgSidStar()->cellDoubleClicked(0, TfAirport::kPrName);
    EXPECT_EQ(wp, QStringLiteral("ARTIP1A 27"));
    // Another airport without procedures for its runway: the procedure list empties.
    f.click(f.w.sgAirp(), 0, TfAirport::kApIcao);
    EXPECT_EQ(f.w.sgSidStar()->rowCount(), 0);
}

// A window made narrower than its buttons (a stored geometry from a small screen) keeps every
// caption whole.
TEST(TfAirport, ButtonCaptionsAreNeverCut)
{
    AirportFixture f;
    f.w.resize(300, f.w.height());
    QApplication::processEvents();
    for (const char* caption : {"CONTROLL ALL", "CONTROLL NONE", "CONTROLL FOUND", "GATES", "HIDE UNCO"}) {
        QAbstractButton* b = f.w.button(QLatin1String(caption));
        ASSERT_NE(b, nullptr) << caption;
        EXPECT_GE(b->width(), QFontMetrics(b->font()).horizontalAdvance(b->text())) << caption;
    }
}

// A profile that stored the screen narrower than its contents: it opens wide enough for a whole
// wind and whole button captions. FIND selects what it holds when entered. The picture is left
// in the temporary folder for a look.
TEST(TfAirport, OpensWideEnoughAndFindSelectsOnEntry)
{
    Client client;
    client.profile().RCPREF.SCAIRP = oScreenSet{20, 20, 300, 400, 255, 0, 0, 1, true};
    client.sector().RSECTOR.NGENERATION = 1;
    oAirport a;
    a.ICAO = QStringLiteral("EHAM");
    a.RMETAR.QNH = 1013;
    a.RMETAR.WND = QStringLiteral("270/15G25KT");
    client.sector().RSECTOR.AAIRP.append(a);
    TfAirport w(client);
    w.show();
    QApplication::processEvents();
    QTableWidget* g = w.sgAirp();
    ASSERT_GE(g->rowCount(), 1);
    const QString wind = g->item(0, TfAirport::kApWind)->text();
    EXPECT_GE(g->columnWidth(TfAirport::kApWind), QFontMetrics(g->font()).horizontalAdvance(wind) + 6) << wind.toStdString();
    for (const char* caption : {"CONTROLL ALL", "CONTROLL NONE", "CONTROLL FOUND", "GATES", "HIDE UNCO"}) {
        QAbstractButton* b = w.button(QLatin1String(caption));
        EXPECT_GE(b->width(), QFontMetrics(b->font()).horizontalAdvance(b->text())) << caption;
    }
    w.grab().save(QDir::temp().filePath(QStringLiteral("kelm-airports.png")));
    // The METAR line is network text: shown as it is, never as markup.
    QLabel* metar = w.findChild<QLabel*>(QStringLiteral("lblMetar"));
    ASSERT_NE(metar, nullptr);
    EXPECT_EQ(metar->textFormat(), Qt::PlainText);

    w.edFndIcao()->setText(QStringLiteral("EHAM"));
    QApplication::setActiveWindow(&w);
    w.sgAirp()->setFocus();
    w.edFndIcao()->setFocus(Qt::TabFocusReason);
    QTest::qWait(20);
    EXPECT_EQ(w.edFndIcao()->selectedText(), QStringLiteral("EHAM"));

    // The gate list is read again from a reloaded sector (which has no gates here).
    w.LGATES = true;
    w.AGATES = { oGates {} };
    w.sectorReloaded();
    EXPECT_TRUE(w.AGATES.isEmpty());
    EXPECT_EQ(w.sgGates()->rowCount(), 0);
}
