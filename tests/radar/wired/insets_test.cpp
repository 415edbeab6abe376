// Inset radars: Ctrl+Shift+n shows the main view's area in inset n, the same picture at the same
// view, places from the profile kept on the screen, layer toggles of the inset's own, and the
// place and transparency stored when it closes.
#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include "app/client.h"
#include "app/toggletable.h"
#include "app/ui/barbutton.h"
#include "app/ui/windowchrome.h"
#include "radar/ui/insets.h"
#include "radar/ui/radarview.h"
#include "radar/ui/tfinset.h"
#include "radar/ui/trafficoverlay.h"
#include "traffic/ui/tfflpl.h"

using namespace kelm;

namespace {

struct InsetFixture {
    Client client;
    RadarView view{client};
    InsetSet& insets = *new InsetSet(view, nullptr); // owned by the view

    InsetFixture()
    {
        client.sector().RSECTOR.RGEO = FGEOTOSTR(52.3, 4.76);
        client.sector().RSECTOR.MAP_VERTICAL_RATIO = 60;
        client.sector().RSECTOR.MAP_HORIZONTAL_RATIO = 37;
        client.sector().RSECTOR.LCTRPNT.FRGEO = client.sector().RSECTOR.RGEO;
        client.sector().RSECTOR.NGENERATION = 1;
        client.profile().RCPREF.LRANGER = false;
        client.profile().RCCOLSCH.CL_VOR = 0x0000FF;
        oLinePath vor;
        vor.FRGEO = vor.TOGEO = FGEOTOSTR(52.75, 5.25); // near the middle of the view below
        vor.CDESC = QStringLiteral("SPL");
        MapFrame f;
        f.RGEO = client.sector().RSECTOR.RGEO;
        f.MAP_VERTICAL_RATIO = 60;
        f.MAP_HORIZONTAL_RATIO = 37;
        projectLinePath(f, f.RGEO, vor, 0, false);
        vor.LVIS = true;
        client.sector().RSECTOR.LVOR.append(vor);
        view.resize(300, 240);
        view.show();
        client.view().RVIEW.setView(-20, 30, 6);
        QApplication::processEvents();
    }
    // Inset i's saved place in the profile.
    oScreenSet& place(int i, int left, int top, int width, int height)
    {
        oScreenSet& s = client.profile().RCPREF.SCINS[i];
        s.LEFT = left;
        s.TOP = top;
        s.WIDTH = width;
        s.HEIGHT = height;
        return s;
    }
    void press(int n, bool shift)
    {
        ToggleOutcome o;
        o.request = ToggleOutcome::Inset;
        o.value = n;
        o.shift = shift;
        insets.toggleRequested(o);
        QApplication::processEvents();
    }
};

} // namespace

TEST(Insets, ShiftStoresTheMainViewAndTheInsetDrawsTheSamePicture)
{
    InsetFixture f;
    TfInset* w = f.insets.inset(2);
    f.press(3, true);
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->transform().L, f.client.view().RVIEW.L);
    EXPECT_EQ(w->transform().T, f.client.view().RVIEW.T);
    EXPECT_EQ(w->transform().Z, f.client.view().RVIEW.Z);
    EXPECT_EQ(f.client.profile().RCPREF.SCINS[2].NZM, 6);
    // With the main view's layer choices and the same view size: the same map, pixel for pixel
    // (the VOR among it).
    w->markPreferences();
    w->refreshTick();
    w->view()->resize(f.view.size());
    QApplication::processEvents();
    ASSERT_EQ(w->transform().NCX, f.client.view().RVIEW.NCX);
    const QImage a = f.view.grabPicture();
    const QImage b = w->view()->grabPicture();
    ASSERT_EQ(a.size(), b.size());
    const QPointF vor = f.client.view().RVIEW.toScreen(f.client.sector().RSECTOR.LVOR[0].FRX, f.client.sector().RSECTOR.LVOR[0].FRY);
    int differing = 0, red = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            differing += a.pixel(x, y) != b.pixel(x, y);
            if (std::abs(x - vor.x()) < 8 && std::abs(y - vor.y()) < 8)
                red += qRed(b.pixel(x, y)) > 150;
        }
    EXPECT_EQ(differing, 0);
    if (differing) {
        a.save(QStringLiteral("/tmp/inset-main.png"));
        b.save(QStringLiteral("/tmp/inset-inset.png"));
    }
    EXPECT_GT(red, 0);
    // The airport nearest to the mouse stands beside the caption.
    oAirport eham;
    eham.ICAO = QStringLiteral("EHAM");
    eham.CNAME = QStringLiteral("SCHIPHOL");
    eham.RGEO = FGEOTOSTR(52.75, 5.25);
    f.client.sector().RSECTOR.AAIRP.append(eham);
    QMouseEvent move(QEvent::MouseMove, vor, w->view()->mapToGlobal(vor), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w->view(), &move);
    EXPECT_EQ(w->captionLabel()->text(), QStringLiteral("INSET 3   EHAM SCHIPHOL"));
    // Its own VOR toggle: hidden in the inset only.
    QTest::mouseClick(w->toggle(41), Qt::LeftButton);
    EXPECT_FALSE(w->RCPREF().LVOR);
    EXPECT_TRUE(f.client.profile().RCPREF.LVOR);
    const QImage c = w->view()->grabPicture();
    int redAfter = 0;
    for (int y = int(vor.y()) - 8; y < int(vor.y()) + 8; ++y)
        for (int x = int(vor.x()) - 8; x < int(vor.x()) + 8; ++x)
            redAfter += c.rect().contains(x, y) && qRed(c.pixel(x, y)) > 150;
    EXPECT_EQ(redAfter, 0);
    // Ctrl+3 hides it again; the main view's choices come back with the next profile load.
    f.press(3, false);
    EXPECT_FALSE(w->isVisible());
    w->markPreferences(true); // as a profile load marks it
    w->refreshTick();
    EXPECT_TRUE(w->RCPREF().LVOR);
}

TEST(Insets, PlaceFromTheProfileIsKeptOnTheScreenAndStoredOnClose)
{
    const QRect screen(0, 0, 1920, 1080);
    struct Case {
        QRect saved, expected;
    } cases[] = {
        {{100, 100, 350, 350}, {100, 100, 350, 350}},
        {{-5000, 99999, 350, 350}, {0, 730, 350, 350}},
        {{1800, 50, 350, 350}, {1570, 50, 350, 350}},
        {{10, 10, 5000, 20}, {0, 10, 1920, 51}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clampedInsetRect(c.saved, screen), c.expected) << c.saved.x() << "," << c.saved.y();

    InsetFixture f;
    oScreenSet& s = f.client.profile().RCPREF.SCINS[0];
    s.LEFT = -5000;
    s.TOP = -5000;
    s.OPACY = 180;
    f.press(1, false);
    TfInset* w = f.insets.inset(0);
    ASSERT_TRUE(w->isVisible());
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(avail.contains(w->geometry().topLeft()));
    EXPECT_EQ(w->alpha(), 180);
    w->setAlpha(150);
    w->move(avail.left() + 40, avail.top() + 30);
    f.press(1, false);
    EXPECT_EQ(s.LEFT, avail.left() + 40);
    EXPECT_EQ(s.OPACY, 150);
    EXPECT_EQ(f.client.profile().RCPREF.SCINS[1].OPACY, 255);
}

// Picking in an inset: a press on a target selects it here and in the main table (and nothing
// else), a press on the symbol of the selected aircraft turns its label one eighth round and a
// middle drag moves it, both in this inset only.
TEST(Insets, PickTurnAndDragALabelInTheInsetOnly)
{
    InsetFixture f;
    f.client.profile().RCPREF.LLBLAUTO = false;
    TfInset* w = f.insets.inset(1);
    f.press(2, true);
    ASSERT_TRUE(w->isVisible());
    w->markPreferences();
    w->refreshTick();
    w->view()->resize(f.view.size());
    QApplication::processEvents();
    Client& c = f.client;
    for (int i = 0; i < 2; ++i) {
        c.traffic().PANTCPTRAF(QStringLiteral("N:KLM1:1200:1:52.75:5.20:9000:250:0:0"));
        c.traffic().PANTCPTRAF(QStringLiteral("N:KLM2:1201:1:52.60:5.40:9000:250:0:0"));
    }
    c.traffic().PTRAFREFR();
    oTraffic* t = c.traffic().env.ATRAF->find(QStringLiteral("KLM1"));
    oTraffic* other = c.traffic().env.ATRAF->find(QStringLiteral("KLM2"));
    ASSERT_TRUE(t && other);
    t->LVIS = other->LVIS = true; // within the station's range, whatever this profile's says
    TrafficScreenIndex& mainIndex = f.view.trafficIndex;
    mainIndex.setLabel(QStringLiteral("KLM1"), 90, 3); // the main view's label to the west
    c.traffic().select(QStringLiteral("KLM2"));
    w->view()->grabPicture(); // the inset paints: the mouse finds what it drew
    const QPointF at = w->transform().toScreen(t->NPOS.FRX, t->NPOS.FRY);
    ASSERT_TRUE(QRectF(w->view()->rect()).contains(at));
    auto press = [&](Qt::MouseButton b, const QPointF& pos) {
        QMouseEvent e(QEvent::MouseButtonPress, pos, w->view()->mapToGlobal(pos), b, b, Qt::NoModifier);
        QApplication::sendEvent(w->view(), &e);
        w->view()->grabPicture();
    };
    auto release = [&](Qt::MouseButton b, const QPointF& pos) {
        QMouseEvent e(QEvent::MouseButtonRelease, pos, w->view()->mapToGlobal(pos), b, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w->view(), &e);
    };

    press(Qt::LeftButton, at);
    release(Qt::LeftButton, at);
    EXPECT_TRUE(t->LSEL);
    EXPECT_FALSE(other->LSEL);
    EXPECT_DOUBLE_EQ(mainIndex.find(QStringLiteral("KLM1"))->NLNANG, 90);
    // Again on its symbol: its label turns here, the main view's stays.
    press(Qt::LeftButton, at);
    release(Qt::LeftButton, at);
    EXPECT_DOUBLE_EQ(w->traffic().label(QStringLiteral("KLM1")).first, 135);
    EXPECT_DOUBLE_EQ(mainIndex.find(QStringLiteral("KLM1"))->NLNANG, 90);
    EXPECT_TRUE(t->LSEL);

    // A middle drag puts the label where the mouse goes (east of the target), in this inset only.
    const QImage before = w->view()->grabPicture(); // the label up to the north-west
    const QPointF to = at + QPointF(70, 0);
    press(Qt::MiddleButton, at + QPointF(0, 30));
    QMouseEvent move(QEvent::MouseMove, to, w->view()->mapToGlobal(to), Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(w->view(), &move);
    release(Qt::MiddleButton, to);
    EXPECT_NEAR(w->traffic().label(QStringLiteral("KLM1")).first, 270, 3);
    EXPECT_DOUBLE_EQ(mainIndex.find(QStringLiteral("KLM1"))->NLNANG, 90);
    EXPECT_DOUBLE_EQ(mainIndex.find(QStringLiteral("KLM1"))->NLNDST, 3);
    const QImage after = w->view()->grabPicture();
    auto ink = [&](const QImage& im, int from, int until) {
        int n = 0;
        for (int y = int(at.y()) - 30; y < int(at.y()) + 30; ++y)
            for (int x = int(at.x()) + from; x < int(at.x()) + until; ++x)
                n += im.rect().contains(x, y) && qGreen(im.pixel(x, y)) + qRed(im.pixel(x, y)) > 300;
        return n;
    };
    EXPECT_GT(ink(after, 20, 140), ink(before, 20, 140) + 20);
    EXPECT_GT(ink(before, -140, -5), ink(after, -140, -5) + 20);
}

// The height button collapses an inset to its title strip and expands it to its stored height;
// closing it collapsed keeps the height it had; a stored height below 40 gives way to the width.
TEST(Insets, CollapseAndExpand)
{
    InsetFixture f;
    oScreenSet& s = f.place(4, 50, 60, 320, 260);
    f.client.profile().RCPREF.SCINS[6].WIDTH = 300;
    f.client.profile().RCPREF.SCINS[6].HEIGHT = 22;
    f.press(5, false);
    TfInset* w = f.insets.inset(4);
    ASSERT_TRUE(w->isVisible());
    ASSERT_EQ(w->height(), 260);
    QTest::mouseClick(w->heightButton(), Qt::LeftButton);
    EXPECT_TRUE(w->isSmall());
    EXPECT_EQ(w->height(), w->titleStrip()->height());
    EXPECT_FALSE(w->view()->isVisible());
    // Closed while collapsed: the stored height stays.
    f.press(5, false);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(s.HEIGHT, 260);
    // Opened again: expanded at the stored height.
    f.press(5, false);
    EXPECT_FALSE(w->isSmall());
    EXPECT_EQ(w->height(), 260);
    EXPECT_TRUE(w->view()->isVisible());
    // Collapse and expand: back to the stored height; the other inset's height of 22 became its width.
    QTest::mouseClick(w->heightButton(), Qt::LeftButton);
    QTest::mouseClick(w->heightButton(), Qt::LeftButton);
    EXPECT_FALSE(w->isSmall());
    EXPECT_EQ(w->height(), 260);
    EXPECT_EQ(f.client.profile().RCPREF.SCINS[6].HEIGHT, 300);
}

TEST(Insets, ContextPanelShowsAndHidesTheBars)
{
    InsetFixture f;
    f.place(1, 40, 40, 360, 300);
    f.press(2, false);
    TfInset* w = f.insets.inset(1);
    ASSERT_TRUE(w->isVisible());
    InsetView* v = w->view();
    const int viewHeight = v->height();
    auto row = [&](const QString& caption) -> QLabel* {
        for (QLabel* l : w->contextPanel()->findChildren<QLabel*>())
            if (l->text() == caption)
                return l;
        return nullptr;
    };
    // Near the bottom-right corner: the panel stays inside the window, 22 px above its bottom.
    QTest::mousePress(v, Qt::RightButton, Qt::NoModifier, QPoint(v->width() - 2, v->height() - 2));
    QTest::mouseRelease(v, Qt::RightButton, Qt::NoModifier, QPoint(v->width() - 2, v->height() - 2));
    ASSERT_TRUE(w->contextPanel() && w->contextPanel()->isVisible());
    const QRect panel = w->contextPanel()->geometry();
    EXPECT_LE(panel.right(), w->width() - 5);
    EXPECT_LE(panel.bottom(), w->height() - 22);
    ASSERT_TRUE(row(QStringLiteral("GEO")) && row(QStringLiteral("NAV")));
    // "GEO" hides the geography bar and the view takes its room; the panel closes.
    QTest::mouseClick(row(QStringLiteral("GEO")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(w->contextPanel()->isVisible());
    EXPECT_FALSE(w->geoBar()->isVisible());
    EXPECT_TRUE(w->navBar()->isVisible());
    EXPECT_GT(v->height(), viewHeight);
    // "NAV" hides the other; "GEO" again brings the first back.
    QTest::mousePress(v, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseClick(row(QStringLiteral("NAV")), Qt::LeftButton);
    EXPECT_FALSE(w->navBar()->isVisible());
    QTest::mousePress(v, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseClick(row(QStringLiteral("GEO")), Qt::LeftButton);
    EXPECT_TRUE(w->geoBar()->isVisible());
    // A left press on the view closes an open panel.
    QTest::mousePress(v, Qt::RightButton, Qt::NoModifier, QPoint(30, 30));
    ASSERT_TRUE(w->contextPanel()->isVisible());
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    EXPECT_FALSE(w->contextPanel()->isVisible());
}

TEST(Insets, WhatChangesEveryViewMarksTheInsetsForRefresh)
{
    InsetFixture f;
    f.press(1, false);
    TfInset* w = f.insets.inset(0);
    ASSERT_TRUE(w->isVisible());
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"the mouse cursor setting", [&] {
             f.client.profile().RCPREF.LMOUSECURSO = !f.client.profile().RCPREF.LMOUSECURSO;
             f.client.profile().notifyPreferencesChanged();
         }},
        {"the colours", [&] { f.client.profile().notifyColorSchemeChanged(); }},
        {"a repaint of every view (METAR check, airports screen)", [&] { f.client.view().requestRadarRepaint(); }},
        {"a press on the main view", [&] { QTest::mousePress(&f.view, Qt::LeftButton, {}, QPoint(50, 50)); }},
    };
    for (const Case& c : cases) {
        w->refreshTick();
        ASSERT_FALSE(w->refreshDue()) << c.name;
        c.act();
        EXPECT_TRUE(w->refreshDue()) << c.name;
    }
}

// What a controller meets in an inset: Tab and Shift+Tab work as on the main view, the main
// view's display settings reach the inset while its own layer choice stays, and a pick here
// shows the aircraft in the flight plan window.
TEST(Insets, KeysSettingsAndPicksWorkAsOnTheMainView)
{
    InsetFixture f;
    auto* overlay = new TrafficOverlay(f.view, nullptr);
    TfFlPl& flpl = overlay->flightPlanWindow();
    flpl.show();
    f.press(1, true);
    TfInset* w = f.insets.inset(0);
    ASSERT_TRUE(w->isVisible());
    w->view()->resize(f.view.size());
    Client& c = f.client;
    for (int i = 0; i < 2; ++i)
        c.traffic().PANTCPTRAF(QStringLiteral("N:KLM1:1200:1:52.75:5.20:9000:250:0:0"));
    c.traffic().PTRAFREFR();
    oTraffic* t = c.traffic().env.ATRAF->find(QStringLiteral("KLM1"));
    ASSERT_TRUE(t);
    t->LVIS = true;
    w->view()->grabPicture();

    // A pick in the inset: the flight plan window shows the aircraft.
    const QPointF at = w->transform().toScreen(t->NPOS.FRX, t->NPOS.FRY);
    QTest::mouseClick(w->view(), Qt::LeftButton, {}, at.toPoint());
    ASSERT_TRUE(t->LSEL);
    EXPECT_EQ(flpl.fieldText(QStringLiteral("7. Aircraft ident")), QStringLiteral("KLM1"));

    // Tab shows the selected aircraft's route, Shift+Tab hides it; the focus stays in the inset.
    w->activateWindow();
    w->view()->setFocus();
    const bool routeBefore = t->LRTPTH;
    QTest::keyClick(w->view(), Qt::Key_Tab);
    EXPECT_NE(t->LRTPTH, routeBefore);
    QTest::keyClick(w->view(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(t->LRTPTH, routeBefore);

    // The inset switches a layer of its own; the main view then changes its display settings.
    const int vorTag = 41;
    const ToggleDef* vor = toggleDef(vorTag);
    ASSERT_TRUE(vor && vor->flag);
    const bool mainVor = c.profile().RCPREF.*(vor->flag);
    QTest::mouseClick(w->toggle(vorTag), Qt::LeftButton);
    ASSERT_NE(w->RCPREF().*(vor->flag), mainVor);
    c.profile().RCPREF.NTRAFHYSDOTS = 3;
    c.profile().RCPREF.NACSPVCT = 4;
    c.profile().RCPREF.NAIRCFNT = 14;
    c.profile().RCPREF.LSHSOLID = !c.profile().RCPREF.LSHSOLID;
    c.profile().notifyPreferencesChanged();
    w->refreshTick();
    EXPECT_EQ(w->RCPREF().NTRAFHYSDOTS, 3);
    EXPECT_EQ(w->RCPREF().NACSPVCT, 4);
    EXPECT_EQ(w->RCPREF().NAIRCFNT, 14);
    EXPECT_EQ(w->RCPREF().LSHSOLID, c.profile().RCPREF.LSHSOLID);
    EXPECT_NE(w->RCPREF().*(vor->flag), mainVor); // its own layer choice stays
}

// A pick on the main radar is the traffic hub's: the hub names it, and an inset, painting on
// its own, draws the aircraft as picked; a press on empty map picks nothing in both.
TEST(Insets, APickOnTheMainRadarShowsInTheHubAndInAnInset)
{
    InsetFixture f;
    new TrafficOverlay(f.view, nullptr);
    f.press(1, true);
    TfInset* w = f.insets.inset(0);
    ASSERT_TRUE(w->isVisible());
    w->view()->resize(f.view.size());
    Client& c = f.client;
    oColorScheme& cs = c.profile().RCCOLSCH;
    cs.CL_AC_SELECT = cs.CL_AC_SELECT_LBL = cs.CL_AC_SELECT_TML = 0xFF00FF; // picked: magenta
    for (int i = 0; i < 2; ++i) {
        c.traffic().PANTCPTRAF(QStringLiteral("N:KLM1:1200:1:52.75:5.20:9000:250:0:0"));
        c.traffic().PANTCPTRAF(QStringLiteral("N:KLM2:1201:1:52.60:5.40:9000:250:0:0"));
    }
    c.traffic().PTRAFREFR();
    for (const char* call : {"KLM1", "KLM2"})
        c.traffic().env.ATRAF->find(QString::fromLatin1(call))->LVIS = true; // within range, whatever the profile says
    const oTraffic& t = *c.traffic().table().find(QStringLiteral("KLM1"));
    auto magenta = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += (img.pixel(x, y) & 0xFFFFFF) == 0xFF00FFu;
        return n;
    };
    f.view.grabPicture(); // the main view paints: the mouse finds what it drew
    EXPECT_EQ(magenta(w->view()->grabPicture()), 0);

    const QPointF at = c.view().RVIEW.toScreen(t.NPOS.FRX, t.NPOS.FRY);
    QTest::mouseClick(&f.view, Qt::LeftButton, {}, at.toPoint());
    EXPECT_EQ(c.traffic().selected(), QStringLiteral("KLM1"));
    EXPECT_TRUE(t.LSEL);
    EXPECT_GT(magenta(w->view()->grabPicture()), 20);

    f.view.grabPicture();
    QTest::mouseClick(&f.view, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(c.traffic().selected().isEmpty());
    EXPECT_EQ(magenta(w->view()->grabPicture()), 0);
}

// An inset with no view of its own yet opens on the main view's centre, closer in, and every
// toggle caption of its bars is readable. The picture is left in the temporary folder.
TEST(Insets, ANewInsetOpensOnTheMainViewsCentreWithReadableBars)
{
    InsetFixture f;
    f.press(1, false);
    TfInset* w = f.insets.inset(0);
    ASSERT_TRUE(w->isVisible());
    const ViewTransform& main = f.client.view().RVIEW;
    EXPECT_DOUBLE_EQ(w->transform().L, main.L);
    EXPECT_DOUBLE_EQ(w->transform().T, main.T);
    EXPECT_DOUBLE_EQ(w->transform().Z, main.Z * 2);
    EXPECT_DOUBLE_EQ(w->place().NZM, main.Z * 2); // kept as its own from now on
    QApplication::processEvents();
    for (int tag : {20, 21, 22, 31, 24, 41, 42, 43, 30, 23, 61}) {
        BarButton* b = w->toggle(tag);
        ASSERT_NE(b, nullptr) << tag;
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->caption().toStdString(); // caption and its margins
    }
    w->grab().save(QDir::temp().filePath(QStringLiteral("kelm-inset1.png")));
}
