#include <gtest/gtest.h>

#include <cmath>

#include "radar/caption.h"
#include "radar/segmentclip.h"
#include "radar/viewtransform.h"

using namespace kelm;

namespace {

ViewTransform view(double l, double t, double z, double w = 1000, double h = 600)
{
    ViewTransform v;
    v.setViewSize({w, h});
    v.L = l;
    v.T = t;
    v.Z = z;
    return v;
}

} // namespace

TEST(ViewTransform, CentreAtHomeAndRoundTrip)
{
    const ViewTransform v = view(0, 0, 1);
    EXPECT_EQ(v.toScreen(4000, 4000), QPointF(500, 300));
    const ViewTransform w = view(123.5, -40.25, 7.3);
    const QPointF px(17.0, 590.0);
    const QPointF back = w.toScreen(w.toMap(px));
    EXPECT_NEAR(back.x(), px.x(), 1e-9);
    EXPECT_NEAR(back.y(), px.y(), 1e-9);
    // The layer rectangle is the 8000-unit square whose left/top the painters add to.
    EXPECT_EQ(w.layerRect().topLeft(), w.toScreen(0, 0));
    EXPECT_NEAR(w.layerRect().width(), 8000 * 7.3, 1e-9);
}

// Wheel table: start zoom, mouse, direction, step preference, zoom about centre -> zoom, pan.
TEST(ViewTransform, WheelTable)
{
    struct Case {
        const char* name;
        double z;
        QPointF mouse;
        bool up;
        int speed;
        bool centred;
        double zAfter;
        double lAfter;
    };
    const Case cases[] = {
        {"up at centre changes only the zoom", 1.0, {500, 300}, true, 5, false, 1.125, 0.0},
        {"up pulls a quarter of the mouse offset", 2.0, {700, 300}, true, 5, false, 2.25, -25.0},
        {"up capped at 12000", 11000.0, {700, 300}, true, 5, false, 12000.0, 0.0},
        {"up just below 10000 still pulls", 9999.0, {700, 300}, true, 5, false, 11248.875, -200.0 / 9999 * 0.25},
        {"up at 10000 skips the pull", 10000.0, {700, 300}, true, 5, false, 11250.0, 0.0},
        {"zoom about centre never pulls", 2.0, {700, 300}, true, 5, true, 2.25, 0.0},
        {"down floored at 0.4", 0.45, {700, 300}, false, 10, false, 0.4, 0.0},
        {"down at 1 skips the pull", 1.0, {700, 300}, false, 5, false, 1.0 / 1.125, 0.0},
        {"down above 1 pushes", 2.0, {700, 300}, false, 5, false, 2.0 / 1.125, 25.0},
        {"a zero step leaves the zoom", 3.0, {500, 300}, true, -40, false, 3.0, 0.0},
    };
    for (const Case& c : cases) {
        ViewTransform v = view(0, 0, c.z);
        if (c.up)
            v.wheelUp(c.mouse, c.speed, c.centred);
        else
            v.wheelDown(c.mouse, c.speed, c.centred);
        EXPECT_NEAR(v.Z, c.zAfter, 1e-9) << c.name;
        EXPECT_NEAR(v.L, c.lAfter, 1e-12) << c.name;
        EXPECT_EQ(v.T, 0.0) << c.name;
    }
    EXPECT_DOUBLE_EQ(ViewTransform::zoomStep(5), 1.125);
}

TEST(ViewTransform, WheelNeverLeavesLimits)
{
    ViewTransform v = view(0, 0, 1);
    for (int i = 0; i < 500; ++i)
        v.wheelUp({999, 1}, 40, false);
    EXPECT_EQ(v.Z, 12000.0);
    for (int i = 0; i < 500; ++i)
        v.wheelDown({0, 599}, 40, false);
    EXPECT_EQ(v.Z, 0.4);
    EXPECT_TRUE(v.isValid());
}

TEST(ViewTransform, ZoomSquare)
{
    ViewTransform v = view(0, 0, 2); // NCX 500
    // 100 x 50 map units: the centre goes to the view centre, the width to half the view.
    ASSERT_TRUE(v.zoomSquare({4100, 4050}, {4000, 4000}));
    EXPECT_DOUBLE_EQ(v.L, -50);
    EXPECT_DOUBLE_EQ(v.T, -25);
    EXPECT_DOUBLE_EQ(v.Z, 5);
    EXPECT_EQ(v.toScreen(4050, 4025), QPointF(500, 300));

    // 20 pixels or less in either direction, a 0-pixel square, a zero-size view: ignored.
    for (auto [a, b] : {std::pair{QPointF(4000, 4000), QPointF(4004, 4100)},
             std::pair{QPointF(4000, 4000), QPointF(4000, 4000)},
             std::pair{QPointF(4000, 4000), QPointF(4100, 4004)}}) {
        ViewTransform w = view(0, 0, 5);
        EXPECT_FALSE(w.zoomSquare(a, b));
        EXPECT_EQ(w, view(0, 0, 5));
    }
    ViewTransform empty = view(0, 0, 1, 0, 0);
    EXPECT_FALSE(empty.zoomSquare({0, 0}, {100, 100}));
    EXPECT_TRUE(empty.isValid());
    // Beyond the wheel's limits is allowed.
    ViewTransform far = view(0, 0, 12000);
    EXPECT_TRUE(far.zoomSquare({4000, 4000}, {4000.01, 4000.01}));
    EXPECT_GT(far.Z, 12000);
}

TEST(ViewTransform, PanFollowsTheMousePixelForPixel)
{
    ViewTransform v = view(10, 20, 4);
    const QPointF mapUnder = v.toMap({100, 100});
    v.pan({100, 100}, {160, 70});
    const QPointF now = v.toScreen(mapUnder);
    EXPECT_NEAR(now.x(), 160, 1e-9);
    EXPECT_NEAR(now.y(), 70, 1e-9);
}

TEST(ViewTransform, RestoredViewIsSanitised)
{
    ViewTransform v = view(0, 0, 1);
    v.setView(12, 34, 0); // a profile whose zoom did not parse stores 0
    EXPECT_EQ(v.Z, 1);
    v.setView(NAN, INFINITY, -3);
    EXPECT_TRUE(v.isValid());
    v.setView(5, 6, 250);
    EXPECT_EQ(v, view(5, 6, 250));
}

TEST(SegmentClip, CrossingAndOutsideSegments)
{
    const QRectF box(0, 0, 1000, 600);
    // Both ends outside, crossing: kept and clipped to the box.
    QPointF a(-3000, 300), b(4000, 300);
    double cut = 0;
    ASSERT_TRUE(clipSegment(a, b, box, &cut));
    EXPECT_EQ(a, QPointF(0, 300));
    EXPECT_EQ(b, QPointF(1000, 300));
    EXPECT_DOUBLE_EQ(cut, 3000);
    // Both ends 1.5 view widths to the left: dropped.
    a = {-1500, 100};
    b = {-1400, 500};
    EXPECT_FALSE(clipSegment(a, b, box));
    // One end on screen, the other very far: kept, and the far end comes back near the box.
    a = {500, 300};
    b = {1e30, 300};
    ASSERT_TRUE(clipSegment(a, b, box));
    EXPECT_EQ(b, QPointF(1000, 300));
    // Not a number: dropped.
    a = {NAN, 0};
    b = {10, 10};
    EXPECT_FALSE(clipSegment(a, b, box));
    // A point inside is kept.
    a = b = {10, 10};
    EXPECT_TRUE(clipSegment(a, b, box));
}

TEST(Caption, Text)
{
    CaptionData d;
    d.version = QStringLiteral("1.1.57");
    d.distance = 12.345;
    d.bearing = 270.4;
    d.zoom = 2.5;
    d.clat = QStringLiteral("N 052° 30' 31\"");
    d.clon = QStringLiteral("E 004° 00' 00\"");
    EXPECT_EQ(captionText(d),
        QStringLiteral(" KELM ATC 1.1.57   12.3nm   270°/90°    z 2.50x      lat:N 052° 30' 31\"  lon:E 004° 00' 00\""));
    d.callsign = QStringLiteral("EHAA_CTR");
    d.bearing = 90;
    d.zoom = 150.4;
    EXPECT_EQ(captionText(d),
        QStringLiteral(" KELM ATC 1.1.57      EHAA_CTR    12.3nm   90°/270°    z 150x      lat:N 052° 30' 31\"  lon:E 004° 00' 00\""));
    // The reciprocal of 180 is 360, not 0.
    d.bearing = 180;
    EXPECT_TRUE(captionText(d).contains(QStringLiteral("180°/360°")));
}

TEST(Caption, LongitudeIntoRange)
{
    EXPECT_DOUBLE_EQ(normalizedLongitude(181), -179);
    EXPECT_DOUBLE_EQ(normalizedLongitude(-181), 179);
    EXPECT_DOUBLE_EQ(normalizedLongitude(180), 180);
    EXPECT_DOUBLE_EQ(normalizedLongitude(4.5), 4.5);
    EXPECT_DOUBLE_EQ(normalizedLongitude(541), -179);
    EXPECT_EQ(normalizedLongitude(NAN), 0);
}
