// The traffic painter into an image: the target at its projected pixel, the reduced label of a
// conspicuity code, "DUPE" in red, ground traffic hidden with "GTR" off, and the mouse actions
// that use the geometry the painter recorded.
#include <gtest/gtest.h>

#include <functional>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "paintworld.h"
#include "profile/colorscheme.h"
#include "sector/colorvalue.h"
#include "radar/textlabels.h"
#include "radar/traffichits.h"
#include "radar/trafficmouse.h"
#include "radar/trafficpainter.h"
#include "traffic/trafficdisplayops.h"
#include "traffic/trafficrefresh.h"
#include "traffic/trafficupdate.h"

using namespace kelm;
using namespace kelm::test;

TEST(TrafficPainter, TargetAtItsProjectedPixel)
{
    PaintWorld w;
    oTraffic& t = w.aircraft(QStringLiteral("KLM1"), offset(5, 45), 8000);
    ASSERT_TRUE(t.LVIS);
    t.NPSIT = 1;     // departure: the symbol is filled in CL_AC_DEP
    w.at(t).NLNDST = 2;    // the label away from the symbol
    w.at(t).NLNANG = 270;
    const QImage& img = w.render();
    const QPointF at = w.view.toScreen(t.NPOS.FRX, t.NPOS.FRY);
    // Inside the circle, off the history dots and the lines that start at its centre.
    EXPECT_EQ(img.pixel(qRound(at.x() - 2), qRound(at.y() - 2)) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(img.pixel(qRound(at.x() - 8), qRound(at.y() - 8)) & 0xFFFFFF, 0u);
    // The symbol box for the mouse is 8 pixels around it; the label sits 2 NM to the east.
    EXPECT_DOUBLE_EQ(w.at(t).RPOSMDL.FRX, at.x() - 8);
    EXPECT_DOUBLE_EQ(w.at(t).RPOSMDL.TOY, at.y() + 8);
    EXPECT_GT(w.at(t).RPOSLBL.FRX, at.x() + 20);
    EXPECT_TRUE(w.at(t).LPAINTED);
}

TEST(TrafficPainter, FullAndReducedLabels)
{
    PaintWorld w;
    oTraffic& full = w.aircraft(QStringLiteral("KLM1"), offset(10, 0), 8000);
    oTraffic& conspicuity = w.aircraft(QStringLiteral("PHABC"), offset(10, 180), 2500, QStringLiteral("2000"));
    full.RFP.CAIRCW = QStringLiteral("M");
    conspicuity.RFP.CAIRCW = QStringLiteral("L");
    for (bool cached : { true, false }) {
        w.state.cacheLabels = cached;
        w.render();
        // The label box for the mouse spans the first line: call sign and wake, or the code alone.
        EXPECT_NEAR(w.at(full).RPOSLBL.TOX - w.at(full).RPOSLBL.FRX, w.textWidth(QStringLiteral("KLM1 M")), 0.01);
        EXPECT_NEAR(w.at(conspicuity).RPOSLBL.TOX - w.at(conspicuity).RPOSLBL.FRX, w.textWidth(QStringLiteral("2000")), 0.01);
        // Reduced: altitude on line 1 ("A025" below the transition altitude of 0? no: F025).
        const double altWidth = w.at(conspicuity).RPOSALT.TOX - w.at(conspicuity).RPOSALT.FRX;
        EXPECT_NEAR(altWidth, w.textWidth(QStringLiteral("F025")), 0.01);
        EXPECT_GT(w.at(conspicuity).RPOSALT.FRY, w.at(conspicuity).RPOSLBL.FRY);
    }
}

TEST(TrafficPainter, DupeInRedWithoutAltitude)
{
    PaintWorld w;
    oTraffic& a = w.aircraft(QStringLiteral("KLM1"), offset(8, 300), 8000, QStringLiteral("4521"));
    oTraffic& b = w.aircraft(QStringLiteral("KLM2"), offset(8, 60), 9000, QStringLiteral("4521"));
    w.advance(1000);
    PANTCPTRAF(w.env, report(QStringLiteral("KLM1"), offset(8, 300), 8000));
    PANTCPTRAF(w.env, report(QStringLiteral("KLM2"), offset(8, 60), 9000));
    PTRAFREFR(w.env);
    ASSERT_TRUE(a.LDUPE);
    ASSERT_TRUE(b.LDUPE);
    w.at(a).NLNDST = w.at(b).NLNDST = 3;
    w.at(a).NLNANG = w.at(b).NLNANG = 270;
    const QImage& img = w.render();
    const double h = TextCache::lineHeight(labelFont(w.prefs.CAIRCFNT, w.prefs.NAIRCFNT));
    const QRect above(int(w.at(a).RPOSLBL.FRX), int(w.at(a).RPOSLBL.FRY - h), int(w.textWidth(QStringLiteral("DUPE"))) + 1, int(h));
    EXPECT_GT(countPixels(img, above, qRgb(255, 0, 0)), 10);
    // The code replaces the call sign; there is no altitude line.
    EXPECT_NEAR(w.at(a).RPOSLBL.TOX - w.at(a).RPOSLBL.FRX, w.textWidth(QStringLiteral("4521")), 0.01);
    EXPECT_EQ(w.at(a).RPOSALT.TOX - w.at(a).RPOSALT.FRX, 0);
}

TEST(TrafficPainter, GroundTrafficHiddenWithoutGtr)
{
    PaintWorld w;
    oTraffic& t = w.aircraft(QStringLiteral("TAXI1"), offset(1, 0), 0, QStringLiteral("1234"), true);
    ASSERT_TRUE(t.RPOS.LONGR);
    w.prefs.LGRNDTRF = true;
    w.render();
    EXPECT_TRUE(w.at(t).LPAINTED);
    const QPointF at = w.view.toScreen(t.NPOS.FRX, t.NPOS.FRY);
    EXPECT_EQ(trafficHitTest(w.table, w.screen, at), &t);

    w.prefs.LGRNDTRF = false;
    const QImage& img = w.render();
    EXPECT_EQ(countPixels(img, img.rect(), qRgb(0, 0, 0)), 400 * 400); // nothing drawn
    EXPECT_FALSE(w.at(t).LPAINTED);
    EXPECT_EQ(trafficHitTest(w.table, w.screen, at), nullptr); // and nothing to pick
}

TEST(TrafficPainter, StandbyHidesTheSecondaryTarget)
{
    PaintWorld w;
    w.prefs.NRDRRNGHPR = 0; // no primary coverage either
    PANTCPTRAF(w.env, report(QStringLiteral("SB1"), offset(5, 0), 5000));
    w.advance(1000);
    PANTCPTRAF(w.env, report(QStringLiteral("SB1"), offset(5, 0), 5000, 250, QStringLiteral("4521"), 90, false,
        QStringLiteral("S")));
    PTRAFREFR(w.env);
    oTraffic& t = *w.table.find(QStringLiteral("SB1"));
    w.render();
    EXPECT_FALSE(t.LVIS);
    EXPECT_FALSE(w.at(t).LPAINTED);
}

TEST(TrafficPainter, LabelImagesAreReused)
{
    PaintWorld w;
    for (int i = 0; i < 20; ++i)
        w.aircraft(QStringLiteral("T%1").arg(i), offset(0.2 * i, 18.0 * i), 5000 + 100 * i, QString::number(3001 + i));
    w.render();
    const qsizetype n = w.painter.cachedLabels();
    EXPECT_EQ(n, 20);
    w.render();
    w.render();
    EXPECT_EQ(w.painter.cachedLabels(), n); // unchanged labels are not rendered again
    w.table.find(QStringLiteral("T3"))->RLBL.CWP = QStringLiteral("SPY"); // a changed label
    w.render();
    w.render();
    EXPECT_EQ(w.painter.cachedLabels(), n); // the old image is dropped after two paints
}

// A picture kept from the last paint is the one drawn anew: after a changed label text, colour,
// label angle or position, the painter that keeps its images draws what a fresh one draws.
TEST(TrafficPainter, KeptPicturesFollowEveryChange)
{
    PaintWorld w;
    oTraffic& t = w.aircraft(QStringLiteral("KLM1"), offset(3, 45), 8000);
    w.aircraft(QStringLiteral("KLM2"), offset(6, 200), 9000, QStringLiteral("4522"));
    w.at(t).NLNDST = 2;
    w.at(t).NLNANG = 225;
    auto freshPicture = [&] {
        TrafficPainter fresh;
        QImage img(w.image.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::black);
        QPainter p(&img);
        fresh.paint(p, w.view, w.table, w.screen, w.state);
        return img;
    };
    const QImage first = w.render().copy();
    EXPECT_EQ(w.render(), first); // kept: the same picture
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        { "waypoint text", [&] { t.RLBL.CWP = QStringLiteral("ARTIP"); } },
        { "label colour", [&] { w.colors.CL_AC_NORMAL = 0x0000FF; } },
        { "label angle", [&] { w.at(t).NLNANG = 45; } },
        { "position", [&] {
              w.advance(5000);
              PANTCPTRAF(w.env, report(QStringLiteral("KLM1"), offset(4, 45), 8000));
              PTRAFREFR(w.env);
          } },
    };
    QImage before = first;
    for (const auto& [what, change] : changes) {
        change();
        w.render();
        const QImage kept = w.render().copy(); // the second paint takes the kept pictures
        EXPECT_NE(kept, before) << what;
        EXPECT_EQ(kept, freshPicture()) << what;
        before = kept;
    }
    // A longer first line: the mouse's box follows its new width.
    for (const QString& wake : { QStringLiteral("M"), QStringLiteral("H/B744"), QStringLiteral("L") }) {
        t.RFP.CAIRCW = wake;
        w.render();
        w.render();
        EXPECT_NEAR(w.at(t).RPOSLBL.TOX - w.at(t).RPOSLBL.FRX, w.textWidth(QStringLiteral("KLM1 ") + wake), 0.01) << wake.toStdString();
    }
}

TEST(TrafficMouse, PickTurnDragAndClearance)
{
    PaintWorld w;
    oTraffic& t = w.aircraft(QStringLiteral("KLM1"), offset(5, 0), 35499);
    oTraffic& other = w.aircraft(QStringLiteral("KLM2"), offset(4, 90), 9000, QStringLiteral("5123"));
    w.at(t).NLNDST = w.at(other).NLNDST = 3;
    w.at(t).NLNANG = 300;
    other.RLBL.OWNBY = QStringLiteral("EHAM_APP");
    w.render();
    const QPointF sym = w.view.toScreen(t.NPOS.FRX, t.NPOS.FRY);

    // Empty map: nothing selected.
    t.LSEL = true;
    EXPECT_EQ(w.press(Qt::LeftButton, { 1, 1 }).hit, nullptr);
    EXPECT_FALSE(t.LSEL);
    // The symbol selects; a click on the symbol of the selected aircraft turns its label.
    TrafficPress pr = w.press(Qt::LeftButton, sym);
    EXPECT_EQ(pr.hit, &t);
    EXPECT_FALSE(pr.labelTurned);
    EXPECT_TRUE(t.LSEL);
    pr = w.press(Qt::LeftButton, sym);
    EXPECT_TRUE(pr.labelTurned);
    EXPECT_DOUBLE_EQ(w.at(t).NLNANG, 345);
    w.press(Qt::LeftButton, sym);
    EXPECT_DOUBLE_EQ(w.at(t).NLNANG, 30);

    // Hover and clearance: only on aircraft of this station.
    t.RLBL.OWNBY = w.prof.RCON.CALLS;
    w.render();
    const QPointF altLine((w.at(t).RPOSALT.FRX + w.at(t).RPOSALT.TOX) / 2, (w.at(t).RPOSALT.FRY + w.at(t).RPOSALT.TOY) / 2);
    EXPECT_TRUE(trafficHover(w.table, w.screen, altLine, w.prof.RCON.CALLS));
    EXPECT_TRUE(w.at(t).RPOSALT.LVIS);
    pr = w.press(Qt::LeftButton, altLine);
    EXPECT_TRUE(pr.clearance);
    EXPECT_EQ(pr.clearanceType, 0);
    EXPECT_EQ(pr.clearanceAlt, 35);
    // A middle press picks but opens nothing.
    EXPECT_FALSE(w.press(Qt::MiddleButton, altLine).clearance);
    w.render();
    const QPointF otherAlt((w.at(other).RPOSALT.FRX + w.at(other).RPOSALT.TOX) / 2,
        (w.at(other).RPOSALT.FRY + w.at(other).RPOSALT.TOY) / 2);
    trafficHover(w.table, w.screen, otherAlt, w.prof.RCON.CALLS);
    EXPECT_FALSE(w.at(other).RPOSALT.LVIS);
    pr = w.press(Qt::LeftButton, otherAlt);
    EXPECT_EQ(pr.hit, &other);
    EXPECT_FALSE(pr.clearance);

    // Thousands of feet, a half to the even neighbour.
    for (auto [alt, want] : { std::pair { 35499, 35 }, { 35500, 36 }, { 36500, 36 } }) {
        t.RPOS.NALT = alt;
        w.at(t).RPOSALT.LVIS = true;
        t.LSEL = false;
        w.render();
        const QPointF c((w.at(t).RPOSALT.FRX + w.at(t).RPOSALT.TOX) / 2, (w.at(t).RPOSALT.FRY + w.at(t).RPOSALT.TOY) / 2);
        EXPECT_EQ(w.press(Qt::LeftButton, c).clearanceAlt, want) << alt;
    }

    // Middle drag: the selected aircraft's label goes to the mouse.
    for (qsizetype i = 0; i < w.table.size(); ++i)
        w.table[i].LSEL = false;
    t.LSEL = true;
    const oGeoPos mouse = FGEOPOSBRGDST(t.NPOS.FRGEOV, 4, 90);
    EXPECT_TRUE(trafficLabelDrag(w.table, w.screen, mouse, w.sector.NVAR));
    EXPECT_NEAR(w.at(t).NLNDST, 4, 1e-6);
    EXPECT_NEAR(w.at(t).NLNANG, 270, 0.1); // the bearing from the mouse to the aircraft
    w.render();
    const QPointF lbl(w.at(t).RPOSLABLINE.FRX, w.at(t).RPOSLBL.FRY);
    EXPECT_NEAR(lbl.y(), sym.y(), 2.0);
    EXPECT_GT(w.at(t).RPOSLBL.FRX, sym.x() + 20);

    // L+ and L-.
    EXPECT_TRUE(trafficLabelDistance(w.table, w.screen, 1, true));
    EXPECT_NEAR(w.at(t).NLNDST, 14, 1e-6);
    w.at(t).NLNDST = 5;
    trafficLabelDistance(w.table, w.screen, 1, false);
    EXPECT_DOUBLE_EQ(w.at(t).NLNDST, 0.01);
}

TEST(TrafficPainter, HaloRadii)
{
    const double want[] = { 0, 1, 1.5, 2, 2.5, 5, 6, 8, 10, 15, 20, 20 };
    EXPECT_EQ(FDISTHALO(-3), 0);
    for (int i = 0; i <= 11; ++i)
        EXPECT_EQ(FDISTHALO(i), want[i]) << i;
}

TEST(TrafficButtons, HaloRingsRoutesOnSelectedAircraft)
{
    PaintWorld w;
    oTraffic& a = w.aircraft(QStringLiteral("A1"), offset(3, 0), 5000, QStringLiteral("3001"));
    oTraffic& g = w.aircraft(QStringLiteral("G1"), offset(1, 0), 0, QStringLiteral("3002"), true);
    oTraffic& other = w.aircraft(QStringLiteral("O1"), offset(4, 0), 5000, QStringLiteral("3003"));
    a.LSEL = g.LSEL = true;
    other.LRTPTH = true;
    EXPECT_TRUE(trafficHalo(w.table, true));
    EXPECT_EQ(a.NHALO, 4);
    EXPECT_EQ(g.NHALO, 0); // not on the ground
    EXPECT_EQ(other.NHALO, 0);
    for (int i = 0; i < 8; ++i)
        trafficHalo(w.table, true);
    EXPECT_EQ(a.NHALO, 10);
    EXPECT_TRUE(trafficHalo(w.table, false));
    EXPECT_EQ(a.NHALO, 9);
    for (int i = 0; i < 8; ++i)
        trafficRings(w.table, true);
    EXPECT_EQ(a.NRINGS, 6);
    EXPECT_TRUE(trafficRings(w.table, false));
    EXPECT_EQ(a.NRINGS, 5);
    EXPECT_TRUE(trafficRoutesOff(w.table));
    EXPECT_FALSE(other.LRTPTH);
}

// The halo is a circle of FDISTHALO nautical miles in the label colour; rings are circles of
// 6, 10, 14 ... pixels. A halo whose aircraft and label are far off the view still shows where
// it crosses the view.
TEST(TrafficPainter, HaloAndRingsOnScreen)
{
    PaintWorld w;
    w.prefs.NTRAFHYSDOTS = 0;
    w.prefs.NACSPVCT = 0;
    w.colors.CL_AC_NORMAL = 0x00FFFF; // label and halo yellow
    w.colors.CL_AC_NORMAL_LBL = 0xFF00FF; // outline and rings magenta
    const QRgb halo = qRgb(255, 255, 0);
    oTraffic& a = w.aircraft(QStringLiteral("A1"), offset(0, 0), 5000, QStringLiteral("3001"));
    a.NHALO = 5; // 5 NM
    a.NRINGS = 3;
    w.at(a).NLNDST = 3;
    w.at(a).NLNANG = 90; // the label to the west
    const QImage img = w.render();
    const QPointF at = w.view.toScreen(a.NPOS.FRX, a.NPOS.FRY);
    const oGeoPos east = FGEOPOSBRGDST(a.NPOS.FRGEOV, 5, 90), south = FGEOPOSBRGDST(a.NPOS.FRGEOV, 5, 180);
    oLinePath pe, ps;
    pe.FRGEO = pe.TOGEO = east;
    ps.FRGEO = ps.TOGEO = south;
    MapFrame frame { w.sector.RGEO, w.sector.MAP_HORIZONTAL_RATIO, w.sector.MAP_VERTICAL_RATIO, 0 };
    projectLinePath(frame, a.NPOS.FRGEOV, pe, 0, false);
    projectLinePath(frame, a.NPOS.FRGEOV, ps, 0, false);
    for (const QPointF& on : { w.view.toScreen(pe.FRX, pe.FRY), w.view.toScreen(ps.FRX, ps.FRY) })
        EXPECT_GT(countPixels(img, QRect(qRound(on.x()) - 2, qRound(on.y()) - 2, 5, 5), halo), 0) << on.x() << "," << on.y();
    // Inside and outside the circle: no halo.
    EXPECT_EQ(countPixels(img, QRect(qRound((at.x() + w.view.toScreen(pe.FRX, pe.FRY).x()) / 2), qRound(at.y()) + 20, 3, 3), halo), 0);
    // The third ring, 14 pixels below the target (clear of the label on the west); antialiased.
    auto magenta = [&](const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                n += c.red() > 60 && c.blue() > 60 && c.green() < 30;
            }
        return n;
    };
    EXPECT_GT(magenta(QRect(qRound(at.x()) - 1, qRound(at.y()) + 13, 3, 3)), 0);
    EXPECT_EQ(magenta(QRect(qRound(at.x()) - 1, qRound(at.y()) + 17, 3, 2)), 0);

    // Far off: zoomed in so that a 20 NM halo around an aircraft well east of the view crosses
    // the view's left part while the aircraft and its label are hundreds of pixels away.
    a.NHALO = 10;
    a.NRINGS = 0;
    w.view.Z = 100;
    oLinePath pw;
    pw.FRGEO = pw.TOGEO = FGEOPOSBRGDST(a.NPOS.FRGEOV, 20, 270);
    projectLinePath(frame, a.NPOS.FRGEOV, pw, 0, false);
    w.view.L += (150 - w.view.toScreen(pw.FRX, pw.FRY).x()) / w.view.Z; // the circle's west end 150 pixels into the view
    const QImage& far = w.render();
    const QPointF now = w.view.toScreen(a.NPOS.FRX, a.NPOS.FRY);
    ASSERT_GT(now.x(), 400 + 400); // beyond the reach of the target and its label
    EXPECT_GT(countPixels(far, QRect(146, 190, 9, 20), halo), 0);
    EXPECT_EQ(countPixels(far, QRect(170, 50, 230, 300), halo), 0); // nothing inside it
}

// An emergency code colours the symbol and the whole label in the alert colour and writes its
// meaning; the plain look keeps the bare mark in red and the state's colours.
TEST(TrafficPainter, EmergencyStandsOut)
{
    PaintWorld w;
    w.prefs.NTRAFHYSDOTS = 0;
    w.colors.CL_AC_ALERT = 0x0080FF; // orange
    w.colors.CL_AC_NORMAL = 0xFFFFFF;
    w.colors.CL_BACK = 0x000000;
    const QRgb alert = qRgb(255, 128, 0);
    oTraffic& e = w.aircraft(QStringLiteral("EZY1"), offset(0, 0), 22000, QStringLiteral("7700"));
    w.at(e).NLNDST = 3;
    w.at(e).NLNANG = 270;
    const QPointF at = w.view.toScreen(e.NPOS.FRX, e.NPOS.FRY);
    const QRect symbol(qRound(at.x()) - 2, qRound(at.y()) - 2, 5, 5);
    for (bool phase : { true, false }) {
        w.state.LBLINK = phase;
        const QImage& img = w.render();
        EXPECT_EQ(countPixels(img, symbol, alert), 25) << phase; // filled in the alert colour
        const QRectF label(w.at(e).RPOSLBL.FRX, w.at(e).RPOSLBL.FRY - 2 * w.painter.lineHeight(), 80, 3 * w.painter.lineHeight());
        EXPECT_GT(countPixels(img, label.toRect(), alert), 30) << phase;
        EXPECT_EQ(countPixels(img, label.toRect(), qRgb(255, 255, 255)), 0) << phase; // no line in the normal colour
    }
    TrafficLabelInputs in { &w.prefs, &w.colors, w.prof.RCON.CALLS, 0, true, false, false, {}, 20, 14 };
    const TrafficLabel standOut = composeTrafficLabel(e, in);
    ASSERT_FALSE(standOut.lines.empty());
    EXPECT_EQ(standOut.lines.front().text, QStringLiteral("EMERG"));
    for (auto [code, meaning] : { std::pair { "7500", "HIJACK" }, { "7600", "RADIO" }, { "4521", "" } })
        EXPECT_EQ(emergencyMeaning(QLatin1String(code)), QLatin1String(meaning));

    // An arriving emergency: its red callsign is boxed in the background, not in the arrival
    // colour, so it stays readable in both phases.
    w.colors.CL_AC_ARR = 0x800080; // purple
    e.NPSIT = 2;
    for (bool phase : { true, false }) {
        w.state.LBLINK = phase;
        const QImage& img = w.render();
        const QRectF label(w.at(e).RPOSLBL.FRX, w.at(e).RPOSLBL.FRY - 2 * w.painter.lineHeight(), 80, 3 * w.painter.lineHeight());
        EXPECT_EQ(countPixels(img, label.toRect(), qRgb(128, 0, 128)), 0) << phase;
        EXPECT_GT(countPixels(img, label.toRect(), alert), 30) << phase;
    }
    e.NPSIT = 0;

    w.prefs.LALRTHI = false; // the plain look
    const TrafficLabel plain = composeTrafficLabel(e, in);
    EXPECT_EQ(plain.lines.front().text, QStringLiteral("EMER "));
    EXPECT_EQ(plain.lines.front().color, QColor(255, 0, 0));
    EXPECT_EQ(plain.symbolFill, toQColor(w.colors.CL_BACK));
    const QImage& img = w.render();
    EXPECT_EQ(countPixels(img, symbol, alert), 0);
}

// Conflict and emergency aircraft are drawn above the others; the selected one above all.
TEST(TrafficPainter, AlertsDrawnOnTop)
{
    PaintWorld w;
    w.prefs.NTRAFHYSDOTS = 0;
    w.colors.CL_AC_ALERT = 0x0000FF;
    w.colors.CL_AC_DEP = 0x00FF00;
    oTraffic& alert = w.aircraft(QStringLiteral("A1"), offset(0, 0), 9000, QStringLiteral("3001"));
    oTraffic& other = w.aircraft(QStringLiteral("B1"), offset(0, 0), 9000, QStringLiteral("3002"));
    alert.LALRT = true;
    other.NPSIT = 1; // filled green
    const QPointF at = w.view.toScreen(alert.NPOS.FRX, alert.NPOS.FRY);
    const QRect symbol(qRound(at.x()) - 1, qRound(at.y()) - 1, 3, 3);
    // The alerting aircraft comes first in the table, yet its symbol covers the green one.
    EXPECT_EQ(countPixels(w.render(), symbol, qRgb(0, 255, 0)), 0);
    w.prefs.LALRTHI = false;
    EXPECT_GE(countPixels(w.render(), symbol, qRgb(0, 255, 0)), 7); // table order: the later one on top
    w.prefs.LALRTHI = true;
    other.LSEL = true;
    EXPECT_GE(countPixels(w.render(), symbol, qRgb(0, 255, 0)), 7); // the selected one above all
}

// The selected aircraft is drawn on top without moving in the table: once it is no longer
// selected the table's order decides again, and a press picks what is seen on top.
TEST(TrafficPainter, TheSelectedOneIsDrawnOnTopWithoutReorderingTheTable)
{
    PaintWorld w;
    w.prefs.NTRAFHYSDOTS = 0;
    w.prefs.LALRTHI = false;
    w.colors.CL_AC_DEP = 0x00FF00;
    w.colors.CL_AC_ARR = 0xFF00FF;
    oTraffic& a = w.aircraft(QStringLiteral("A1"), offset(0, 0), 9000, QStringLiteral("3001"));
    w.aircraft(QStringLiteral("B1"), offset(0, 0), 9000, QStringLiteral("3002"));
    oTraffic& c = w.aircraft(QStringLiteral("C1"), offset(0, 0), 9000, QStringLiteral("3003"));
    a.NPSIT = 1; // filled green
    c.NPSIT = 2; // filled magenta
    const QPointF at = w.view.toScreen(a.NPOS.FRX, a.NPOS.FRY);
    const QRect symbol(qRound(at.x()) - 1, qRound(at.y()) - 1, 3, 3);
    const QRgb green = qRgb(0, 255, 0), magenta = qRgb(255, 0, 255);
    auto order = [&] {
        QStringList out;
        for (const oTraffic& t : w.table)
            out << t.CCALL;
        return out;
    };
    const QStringList tableOrder = order();
    EXPECT_GE(countPixels(w.render(), symbol, magenta), 7); // the last in the table on top
    EXPECT_EQ(w.press(Qt::LeftButton, at).hit, &c);
    for (oTraffic& t : w.table)
        t.LSEL = &t == &a; // picked elsewhere (the hub's selection)
    EXPECT_GE(countPixels(w.render(), symbol, green), 7);
    EXPECT_EQ(order(), tableOrder);
    EXPECT_EQ(w.press(Qt::LeftButton, at).hit, &a);
    for (oTraffic& t : w.table)
        t.LSEL = false;
    EXPECT_GE(countPixels(w.render(), symbol, magenta), 7);
    EXPECT_EQ(order(), tableOrder);
}

// A press where targets overlap picks the one drawn on top: the later one, or an alerting one,
// which is drawn above the rest.
TEST(TrafficPainter, APressOnOverlappingTargetsPicksTheOneOnTop)
{
    for (const bool lowAlerts : {false, true}) {
        PaintWorld w;
        w.aircraft(QStringLiteral("LOW1"), offset(5, 45), 8000, lowAlerts ? QStringLiteral("7700") : QStringLiteral("4521"));
        w.aircraft(QStringLiteral("TOP1"), offset(5, 45), 9000, QStringLiteral("4522"));
        w.render();
        const oTraffic* low = w.table.find(QStringLiteral("LOW1"));
        const QPointF at = w.view.toScreen(low->NPOS.FRX, low->NPOS.FRY);
        const QStringList order = topmostFirst(w.painter.screen());
        ASSERT_EQ(order.size(), 2);
        const QString want = lowAlerts ? QStringLiteral("LOW1") : QStringLiteral("TOP1");
        EXPECT_EQ(order.front(), want);
        const TrafficPress pr = w.press(Qt::LeftButton, at);
        ASSERT_NE(pr.hit, nullptr);
        EXPECT_EQ(pr.hit->CCALL, want) << "alert: " << lowAlerts;
    }
}
