// Defined areas: the stored text, the label that follows the mouse until a press fixes it, and
// the painted rectangle and text lines with their switches.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "paintworld.h"
#include "radar/defareas.h"

using namespace kelm;
using namespace kelm::test;

namespace {

oLinePath mapPoint(double x, double y)
{
    oLinePath p;
    p.FRX = p.TOX = x;
    p.FRY = p.TOY = y;
    p.LVIS = true;
    return p;
}

int rowPixels(const QImage& img, int top, int bottom, int left, int right)
{
    return countPixels(img, QRect(left, top, right - left, bottom - top), qRgb(0, 255, 0));
}

} // namespace

TEST(DefAreas, TextIsStoredLineByLine)
{
    EXPECT_EQ(defAreaText(QStringLiteral("RWY 27\nCLOSED")), QStringLiteral("RWY 27;CLOSED;"));
    EXPECT_EQ(defAreaText(QStringLiteral("A;B")), QStringLiteral("AB;"));
    EXPECT_EQ(defAreaLines(QStringLiteral("RWY 27;CLOSED;")), (QStringList{"RWY 27", "CLOSED"}));
    EXPECT_EQ(defAreaLines(QString()), QStringList());
    EXPECT_EQ(defAreaLines(defAreaText(QString(5000, QLatin1Char('\n')))).size(), kAreaTextLinesMax);
    DefAreas areas;
    EXPECT_EQ(defAreaDefaultName(areas), QStringLiteral("AREA 1"));
    oLinePath sq;
    sq.FRX = 10;
    sq.FRY = 20;
    sq.TOX = 30;
    sq.TOY = 40;
    addDefArea(areas, QString(80, QLatin1Char('N')), QStringLiteral("x"), sq, 7);
    EXPECT_EQ(areas[0].CDESC.size(), kAreaNameMax);
    EXPECT_EQ(defAreaDefaultName(areas), QStringLiteral("AREA 2"));
    // The text follows the mouse until a press fixes it; later moves leave it.
    EXPECT_TRUE(followAreaLabel(areas, mapPoint(100, 100)));
    EXPECT_EQ(areas[0].RLBL.FRX, 100);
    EXPECT_TRUE(fixAreaLabel(areas, mapPoint(120, 110)));
    EXPECT_TRUE(areas[0].LDEF);
    EXPECT_FALSE(followAreaLabel(areas, mapPoint(300, 300)));
    EXPECT_FALSE(fixAreaLabel(areas, mapPoint(300, 300)));
    EXPECT_EQ(areas[0].RLBL.FRX, 120);
}

TEST(DefAreas, TextLinesAndRectangleAreDrawnByTheirSwitches)
{
    PaintWorld w;
    w.view.Z = 1;
    w.view.L = w.view.T = 0;
    DefAreas areas;
    // A rectangle from (-150, -150) to (-50, -50) pixels about the centre, text at (+20, +20).
    const double c = kMapCentre;
    oLinePath sq;
    sq.FRX = c - 150;
    sq.FRY = c - 150;
    sq.TOX = c - 50;
    sq.TOY = c - 50;
    oDefArea& a = addDefArea(areas, QStringLiteral("AREA 1"), QStringLiteral("RWY 27\nCLOSED"), sq, 0x00FF00);
    fixAreaLabel(areas, mapPoint(c + 20, c + 20));
    auto paint = [&] {
        w.image.fill(Qt::black);
        QPainter p(&w.image);
        paintDefAreas(p, w.view, areas, w.prefs.CNAVFNT, 10);
    };
    paint();
    const QFont font = labelFont(w.prefs.CNAVFNT, 10);
    const int h = int(TextCache::lineHeight(font));
    const QPointF t = w.view.toScreen(c + 20, c + 20);
    // Two text lines, one under the other.
    EXPECT_GT(rowPixels(w.image, int(t.y()), int(t.y()) + h, int(t.x()), int(t.x()) + 120), 5);
    EXPECT_GT(rowPixels(w.image, int(t.y()) + h, int(t.y()) + 2 * h, int(t.x()), int(t.x()) + 120), 5);
    EXPECT_EQ(rowPixels(w.image, int(t.y()) + 2 * h + 1, int(t.y()) + 3 * h, int(t.x()), int(t.x()) + 120), 0);
    // The rectangle's left edge.
    const QPointF r = w.view.toScreen(sq.FRX, sq.FRY);
    EXPECT_GT(rowPixels(w.image, int(r.y()) + 10, int(r.y()) + 90, int(r.x()) - 1, int(r.x()) + 2), 50);
    // "T" off hides the text, "A" off the rectangle.
    a.LVIS = false;
    a.LVISD = false;
    paint();
    EXPECT_EQ(rowPixels(w.image, 0, w.image.height(), 0, w.image.width()), 0);
}
