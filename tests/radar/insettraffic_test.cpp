// The traffic of an inset: drawn by the main view's painter at the same pixels for the same
// view, with label positions of its own that leave the main view's where they were.
#include <gtest/gtest.h>

#include <QLineF>
#include <QPainter>

#include "paintworld.h"
#include "radar/insettraffic.h"

using namespace kelm;
using namespace kelm::test;

TEST(InsetTraffic, SameTargetPixelAsTheMainViewAndLabelsOfItsOwn)
{
    PaintWorld w;
    w.prefs.LLBLAUTO = false;
    oTraffic& t = w.aircraft(QStringLiteral("KLM1"), offset(5, 45), 8000);
    t.NPSIT = 1; // departure: filled in CL_AC_DEP (green)
    w.at(t).NLNDST = 2;
    w.at(t).NLNANG = 270;
    const QImage main = w.render().copy();
    InsetTraffic inset;
    inset.setMainIndex(&w.screen);
    QImage img(w.image.size(), QImage::Format_ARGB32_Premultiplied);
    auto paintInset = [&](const ViewTransform& v) {
        img.fill(Qt::black);
        QPainter p(&img);
        inset.paint(p, v, w.table, w.state);
    };
    paintInset(w.view);
    const QPointF at = w.view.toScreen(t.NPOS.FRX, t.NPOS.FRY);
    const QPoint px(qRound(at.x() - 2), qRound(at.y() - 2));
    EXPECT_EQ(img.pixel(px) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(img.pixel(px), main.pixel(px));
    // The symbol is where the mouse finds it in the inset.
    EXPECT_EQ(inset.hitAt(at), QStringLiteral("KLM1"));
    EXPECT_TRUE(inset.onSymbol(QStringLiteral("KLM1"), at));
    EXPECT_TRUE(inset.hitAt(at + QPointF(60, 60)).isEmpty());
    // The label answers in a fixed 65 x 50 box from its corner, wider and deeper than its first
    // line (which is all the main view's label answers by).
    ASSERT_EQ(inset.painter().screen().drawn.size(), 1u);
    const QRectF line = inset.painter().screen().drawn[0].callsign;
    ASSERT_LT(line.width(), 63);
    ASSERT_LT(line.height(), 48);
    for (const QPointF& d : {QPointF(2, 2), QPointF(63, 2), QPointF(2, 48), QPointF(63, 48)})
        EXPECT_EQ(inset.hitAt(line.topLeft() + d), QStringLiteral("KLM1")) << d.x() << "," << d.y();
    for (const QPointF& d : {QPointF(67, 10), QPointF(10, 52), QPointF(-2, 10)})
        EXPECT_TRUE(inset.hitAt(line.topLeft() + d).isEmpty()) << d.x() << "," << d.y();

    // A label turned in the inset stays turned there only.
    inset.setLabel(QStringLiteral("KLM1"), 90, 2);
    paintInset(w.view);
    EXPECT_EQ(w.at(t).NLNANG, 270);
    EXPECT_EQ(inset.label(QStringLiteral("KLM1")).first, 90);
    // The main view's label lies to the one side (270), the inset's to the other (90).
    auto inkBeside = [&](const QImage& im, int from, int to) {
        int n = 0;
        for (int y = int(at.y()) - 40; y < int(at.y()) + 40; ++y)
            for (int x = int(at.x()) + from; x < int(at.x()) + to; ++x)
                n += im.rect().contains(x, y) && (im.pixel(x, y) & 0xFFFFFF) != 0;
        return n;
    };
    EXPECT_GT(inkBeside(main, 20, 160), inkBeside(img, 20, 160) + 10);
    EXPECT_GT(inkBeside(img, -160, -20), inkBeside(main, -160, -20) + 10);
    // Another zoom in the inset moves the target to its own projected pixel.
    ViewTransform zoomed = w.view;
    zoomed.Z *= 1.3;
    paintInset(zoomed);
    const QPointF at2 = zoomed.toScreen(t.NPOS.FRX, t.NPOS.FRY);
    EXPECT_EQ(img.pixel(qRound(at2.x() - 2), qRound(at2.y() - 2)) & 0xFFFFFF, 0x00FF00u);
    // The table may change before the next paint: the hit names the aircraft, the table finds it.
    ASSERT_TRUE(w.table.remove(QStringLiteral("KLM1")));
    EXPECT_EQ(inset.hitAt(at2), QStringLiteral("KLM1"));
    EXPECT_EQ(w.table.find(inset.hitAt(at2)), nullptr);
}

// A view zoomed on one place passes over aircraft far away, but keeps one just outside whose
// label or vector reaches in.
TEST(InsetTraffic, FarAircraftAreNotPreparedNearOnesAre)
{
    PaintWorld w;
    w.prefs.LLBLAUTO = false;
    w.view.Z = 200; // a few NM across
    oTraffic& near = w.aircraft(QStringLiteral("NEAR"), offset(1.0, 270), 8000);
    oTraffic& far = w.aircraft(QStringLiteral("FAR"), offset(40, 90), 8000);
    const QPointF nearAt = w.view.toScreen(near.NPOS.FRX, near.NPOS.FRY);
    ASSERT_LT(nearAt.x(), 0); // outside the view, within a label's reach
    ASSERT_GT(nearAt.x(), -500);
    w.painter.prepare(w.view, w.table, w.screen, w.state);
    auto prepared = [&](const oTraffic& t) {
        for (const TrafficPaintItem& i : w.painter.items())
            if (i.traffic == &t)
                return true;
        return false;
    };
    EXPECT_TRUE(prepared(near));
    EXPECT_FALSE(prepared(far));
    // Its target lies outside, its label to the east inside: the label is drawn, in the view
    // and in an inset.
    w.at(near).NLNANG = 270;
    w.at(near).NLNDST = 0.02 + (-nearAt.x() + 30) / (w.view.Z * w.sector.MAP_VERTICAL_RATIO / 60.0);
    auto inkAtLeftEdge = [&](const QImage& im) {
        int n = 0;
        for (int y = int(nearAt.y()) - 30; y < int(nearAt.y()) + 30; ++y)
            for (int x = 0; x < 200; ++x)
                n += im.rect().contains(x, y) && (im.pixel(x, y) & 0xFFFFFF) != 0;
        return n;
    };
    const int shown = inkAtLeftEdge(w.render());
    InsetTraffic inset;
    inset.setMainIndex(&w.screen);
    QImage img(w.image.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        inset.paint(p, w.view, w.table, w.state);
    }
    EXPECT_EQ(inkAtLeftEdge(img), shown);
    // Turned away from the view, only its speed vector reaches in.
    w.at(near).NLNANG = 90;
    EXPECT_GT(shown, inkAtLeftEdge(w.render()) + 40);
    // Picked, it is kept wherever it is (its route or the label drag may need it).
    far.LSEL = true;
    w.painter.prepare(w.view, w.table, w.screen, w.state);
    EXPECT_TRUE(prepared(far));
}

// The inset's screen index between paints: a label turned in the inset after many new call
// signs (the index grows) and an aircraft new to the table still come out right, and the main
// view's index keeps its own values.
TEST(InsetTraffic, LabelsFollowTurnsAndNewAircraftBetweenPaints)
{
    PaintWorld w;
    w.prefs.LLBLAUTO = false;
    for (int i = 0; i < 30; ++i) {
        oTraffic& t = w.aircraft(QStringLiteral("A%1").arg(i), offset(2 + 0.3 * i, 12.0 * i), 8000);
        w.at(t).NLNANG = 270; // the label east of the target
        w.at(t).NLNDST = 2;
    }
    InsetTraffic inset;
    inset.setMainIndex(&w.screen);
    QImage img(w.image.size(), QImage::Format_ARGB32_Premultiplied);
    auto paintInset = [&] {
        img.fill(Qt::black);
        QPainter p(&img);
        inset.paint(p, w.view, w.table, w.state);
    };
    auto offsetOf = [&](const QString& call) {
        for (const TrafficPaintItem& i : inset.painter().items())
            if (i.traffic->CCALL == call)
                return i.offset;
        return QPointF(0, 0);
    };
    paintInset();
    paintInset();
    EXPECT_GT(offsetOf(QStringLiteral("A7")).x(), 10);
    for (int k = 0; k < 80; ++k)
        inset.setLabel(QStringLiteral("X%1").arg(k), 0, 1);
    inset.setLabel(QStringLiteral("A7"), 90, 2); // turned to the west in the inset
    paintInset();
    EXPECT_LT(offsetOf(QStringLiteral("A7")).x(), -10);
    EXPECT_GT(offsetOf(QStringLiteral("A8")).x(), 10);
    oTraffic& fresh = w.aircraft(QStringLiteral("NEW1"), offset(3, 200), 8000);
    w.at(fresh).NLNANG = 90;
    w.at(fresh).NLNDST = 2;
    paintInset();
    EXPECT_LT(offsetOf(QStringLiteral("NEW1")).x(), -10);
    EXPECT_LT(offsetOf(QStringLiteral("A7")).x(), -10);
    for (const oTraffic& t : w.table)
        EXPECT_EQ(w.at(t).NLNANG, t.CCALL == QStringLiteral("NEW1") ? 90 : 270) << t.CCALL.toStdString();
}

// With automatic placement on, an aircraft new to a zoomed-in inset gets its label beside its
// target: the main view's distance (miles) would put it hundreds of pixels away there.
TEST(InsetTraffic, AutomaticPlacementPutsLabelsBesideTheirTargetsInAZoomedInInset)
{
    PaintWorld w;
    w.prefs.LLBLAUTO = true;
    oTraffic& t = w.aircraft(QStringLiteral("KLM1"), offset(5, 45), 8000);
    w.at(t).NLNANG = 45;
    w.at(t).NLNDST = 3; // where the main view put it
    ViewTransform zoomed = w.view;
    zoomed.Z *= 8;
    zoomed.L = kMapCentre - t.NPOS.FRX; // the target in the middle
    zoomed.T = kMapCentre - t.NPOS.FRY;
    InsetTraffic inset;
    inset.setMainIndex(&w.screen);
    QImage img(w.image.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        inset.paint(p, zoomed, w.table, w.state);
    }
    const QPointF at = zoomed.toScreen(t.NPOS.FRX, t.NPOS.FRY);
    ASSERT_EQ(inset.painter().screen().drawn.size(), 1u);
    const QRectF label = inset.painter().screen().drawn[0].callsign;
    EXPECT_LT(QLineF(label.center(), at).length(), 80) << label.x() << "," << label.y();
    EXPECT_LT(inset.label(QStringLiteral("KLM1")).second, 1.0);
    EXPECT_DOUBLE_EQ(w.at(t).NLNDST, 3); // the main view's label stays where it was
}
