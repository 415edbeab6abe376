// Defined areas: the stored text, the label that follows the mouse until a press fixes it, and
// the painted rectangle and text lines with their switches.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "paintworld.h"
#include "radar/defareas.h"
#include "radar/mousereadout.h"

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

// An area stays on its place of the map when the rotation or the sector changes, as a map point
// at its corners' true positions does; back in the first frame it is where it was drawn.
TEST(DefAreas, AreasAreProjectedAgainForANewRotationOrSector)
{
    MapFrame f;
    f.RGEO = FGEOTOSTR(52.3, 4.76);
    f.MAP_VERTICAL_RATIO = 60;
    f.MAP_HORIZONTAL_RATIO = 37;
    f.NRDRROT = 20;
    const double nvar = 1.5;
    ViewTransform v;
    v.setViewSize(QSizeF(400, 400));
    v.setView(0, 0, 20);
    oMouseMove a, b;
    mouseReadout(a, v, QPointF(100, 120), f, nvar);
    mouseReadout(b, v, QPointF(260, 300), f, nvar);
    oLinePath square;
    square.FRGEO = a.RGEO;
    square.TOGEO = b.RGEO;
    square.FRX = a.NPOS.FRX;
    square.FRY = a.NPOS.FRY;
    square.TOX = b.NPOS.FRX;
    square.TOY = b.NPOS.FRY;
    DefAreas areas;
    anchorDefArea(addDefArea(areas, QStringLiteral("A"), QStringLiteral("X"), square, 0x00FF00), f, nvar);
    ASSERT_TRUE(fixAreaLabel(areas, a.NPOS));
    anchorDefAreaText(areas[0], f, nvar);

    const auto mark = [&](const MapFrame& g, const oGeoPos& at) {
        oLinePath p;
        p.FRGEO = p.TOGEO = at;
        projectLinePath(g, g.RGEO, p, nvar, false);
        return QPointF(p.FRX, p.FRY);
    };
    MapFrame rotated = f;
    rotated.NRDRROT = 110;
    MapFrame otherSector = f;
    otherSector.RGEO = FGEOTOSTR(51.9, 4.2);
    for (const MapFrame& g : {rotated, otherSector}) {
        reprojectDefAreas(areas, g, nvar);
        const oDefArea& area = areas[0];
        const QPointF from = mark(g, a.RGEOVAR), to = mark(g, b.RGEOVAR);
        EXPECT_NEAR(area.RPOS.FRX, from.x(), 1e-3);
        EXPECT_NEAR(area.RPOS.FRY, from.y(), 1e-3);
        EXPECT_NEAR(area.RPOS.TOX, to.x(), 1e-3);
        EXPECT_NEAR(area.RPOS.TOY, to.y(), 1e-3);
        EXPECT_NEAR(area.RLBL.FRX, from.x(), 1e-3);
        EXPECT_NEAR(area.RLBL.FRY, from.y(), 1e-3);
        EXPECT_TRUE(area.RPOS.LVIS);
    }
    reprojectDefAreas(areas, f, nvar);
    EXPECT_NEAR(areas[0].RPOS.FRX, a.NPOS.FRX, 1e-3);
    EXPECT_NEAR(areas[0].RPOS.FRY, a.NPOS.FRY, 1e-3);
    EXPECT_NEAR(areas[0].RPOS.TOX, b.NPOS.FRX, 1e-3);
    EXPECT_NEAR(areas[0].RPOS.TOY, b.NPOS.FRY, 1e-3);
}
