#include <gtest/gtest.h>

#include <QPainter>
#include <QRandomGenerator>
#include <cmath>

#include "mapfixture.h"
#include "radar/linebatch.h"
#include "radar/maplayers.h"
#include "radar/mappainters.h"
#include "radar/segmentclip.h"

using namespace kelm;
using namespace kelm::test;

// A layer is drawn only with its flag and strictly inside its zoom range.
TEST(MapLayers, FlagAndZoomGates)
{
    struct Case {
        const char* name;
        double zoom;
        bool flag;
        bool drawn;
    };
    // Runways: Z > 50.
    for (const Case& c : {Case{"runways at 50", 50.0, true, false}, Case{"runways above 50", 50.5, true, true},
             Case{"runways without flag", 80.0, false, false}}) {
        MapFixture f(c.zoom);
        f.colors.CL_RWY = kInk;
        f.settings.LRUNWAY = c.flag;
        f.sector.LRW.append(f.path({20, 150}, {380, 150}));
        EXPECT_EQ(drawnNear(f.render(), 200, 150), c.drawn) << c.name;
    }
    // Airspace boundaries: Z < 20, a named polyline of two vertices.
    for (const Case& c : {Case{"airspace at 20", 20.0, true, false}, Case{"airspace below 20", 19.9, true, true},
             Case{"airspace without flag", 5.0, false, false}}) {
        MapFixture f(c.zoom);
        f.colors.CL_ARTCC = kInk;
        f.settings.LARTCC = c.flag;
        f.sector.LARTCC.append(f.point({20, 150}, QStringLiteral("EHAA")));
        f.sector.LARTCC.append(f.point({380, 150}, QStringLiteral("EHAA")));
        EXPECT_EQ(drawnNear(f.render(), 202, 150), c.drawn) << c.name;
    }
    const MapLayer* mva = mapLayer(20);
    ASSERT_NE(mva, nullptr);
    MapSettings s;
    EXPECT_TRUE(mva->drawn(s, 299.9));
    EXPECT_FALSE(mva->drawn(s, 300));
    s.LMRV = false;
    EXPECT_FALSE(mva->drawn(s, 10));
}

// An inset's map: its own zoom limits for sectors, MVA areas, airways and airport names, no
// range rings and no default centre mark, and the file's centre lines under LRUNWAYC.
TEST(MapLayers, InsetLimitsDifferFromTheMainView)
{
    enum Layer { LowSector, HighSector, Mva, HighAirway, AirportName, RangeRings, CentreMark, FileCentreLine };
    struct Case {
        const char* name;
        Layer layer;
        double zoom;
        bool main, inset;
    } cases[] = {
        {"low sector at 39", LowSector, 39, true, true},
        {"low sector at 40", LowSector, 40, true, false},
        {"high sector at 39", HighSector, 39, true, true},
        {"high sector at 45", HighSector, 45, true, false},
        {"MVA at 59", Mva, 59, true, true},
        {"MVA at 100", Mva, 100, true, false},
        {"high airway at 69", HighAirway, 69, true, true},
        {"high airway at 100", HighAirway, 100, true, false},
        {"airport name at 150", AirportName, 150, true, false},
        {"airport name at 151", AirportName, 151, true, true},
        {"range rings", RangeRings, 5, true, false},
        {"default centre mark", CentreMark, 5, true, false},
        {"file centre lines with LRWCI", FileCentreLine, 5, true, false},
    };
    for (const Case& c : cases) {
        for (bool inset : {false, true}) {
            MapFixture f(c.zoom);
            f.settings.inset = inset;
            // Every other flag off: only the layer under test draws.
            for (bool MapSettings::*flag : {&MapSettings::LCOAST, &MapSettings::LARTCC, &MapSettings::LARTCCL,
                     &MapSettings::LARTCCH, &MapSettings::LMRV, &MapSettings::LAWHIGH, &MapSettings::LAIRP,
                     &MapSettings::LVORL, &MapSettings::LRANGER, &MapSettings::LRWCI, &MapSettings::LRUNWAYC,
                     &MapSettings::LVOR, &MapSettings::LNDB, &MapSettings::LFIX, &MapSettings::LVFR,
                     &MapSettings::LAWLOW, &MapSettings::LVFRRTE, &MapSettings::LVECT})
                f.settings.*flag = false;
            QPoint probe(200, 150);
            switch (c.layer) {
            case LowSector:
                f.settings.LARTCCL = true;
                f.colors.CL_ARTCC_LOW = kInk;
                f.sector.LARTCCL.append(f.point({20, 150}, QStringLiteral("EHAA")));
                f.sector.LARTCCL.append(f.point({380, 150}, QStringLiteral("EHAA")));
                break;
            case HighSector:
                f.settings.LARTCCH = true;
                f.colors.CL_ARTCC_HIGH = kInk;
                f.sector.LARTCCH.append(f.point({20, 150}, QStringLiteral("EHAA")));
                f.sector.LARTCCH.append(f.point({380, 150}, QStringLiteral("EHAA")));
                break;
            case Mva:
                f.settings.LMRV = true;
                f.colors.CL_MRVA = kInk;
                f.sector.LMVA.append(f.point({20, 150}, QStringLiteral("A1")));
                f.sector.LMVA.append(f.point({380, 150}, QStringLiteral("A1")));
                break;
            case HighAirway:
                f.settings.LAWHIGH = true;
                f.colors.CL_AW_HIGH = kInk;
                f.sector.LAWHIGH.append(f.point({20, 150}, QStringLiteral("UL620")));
                f.sector.LAWHIGH.append(f.point({380, 150}, QStringLiteral("UL620")));
                break;
            case AirportName:
                f.settings.LAIRP = true;
                f.settings.LVORL = true;
                f.colors.CL_AIRPORT = kBack;
                f.colors.CL_AIRPORTL = kInk;
                f.sector.LAIRP.append(f.point({200, 150}, QStringLiteral("EHAM")));
                probe = QPoint(-1, -1);
                break;
            case RangeRings:
                f.settings.LRANGER = true;
                f.settings.NRDRRNGH = 50;
                f.settings.NRANGER = 20;
                f.colors.CL_RANGE_RINGS = kInk;
                f.sector.LCTRPNT = f.point({200, 150});
                probe = QPoint(-1, -1);
                break;
            case CentreMark:
                f.sector.LCTRPNTDFLT = f.point({200, 150});
                probe = QPoint(200, 150);
                break;
            case FileCentreLine:
                f.settings.LRWCI = true;
                f.colors.CL_RWYC = kInk;
                f.sector.LRWC.append(f.path({20, 150}, {380, 150}));
                probe = QPoint(-1, -1);
                break;
            }
            const QImage img = f.render();
            // A probe of (-1, -1): anywhere in the picture.
            bool drawn = false;
            if (probe.x() >= 0) {
                drawn = drawnNear(img, probe.x(), probe.y(), 3);
            } else {
                for (int y = 0; y < img.height() && !drawn; ++y)
                    for (int x = 0; x < img.width() && !drawn; ++x)
                        drawn = (img.pixel(x, y) & 0xFFFFFF) != kBack;
            }
            EXPECT_EQ(drawn, inset ? c.inset : c.main) << c.name << (inset ? " (inset)" : " (main)");
        }
    }
    // The file's centre lines follow LRUNWAYC in an inset.
    MapFixture f(5);
    f.settings.inset = true;
    f.settings.LRWCI = false;
    f.settings.LRUNWAYC = true;
    f.colors.CL_RWYC = kInk;
    f.sector.LRWC.append(f.path({20, 150}, {380, 150}));
    EXPECT_TRUE(drawnNear(f.render(), 100, 150, 2));
    // The MVA areas and their labels come before the high sectors.
    int mva = -1, high = -1, i = 0;
    for (const MapLayer& l : insetMapLayers()) {
        if (l.number == 21)
            mva = i;
        if (l.number == 18)
            high = i;
        ++i;
    }
    EXPECT_LT(mva, high);
}

TEST(MapLayers, PaintOrderFollowsTheTable)
{
    int last = -1;
    for (const MapLayer& l : mapLayers()) {
        EXPECT_GT(l.number, last) << l.name;
        last = l.number;
    }
    EXPECT_EQ(mapLayers().front().number, 0); // polygons first
    EXPECT_EQ(mapLayer(36), nullptr);         // defined areas are drawn over the cached map
}

// Three contiguous segments A->B, B->C, C->D of one name: the first only places the pen.
TEST(MapPainters, NamedPolylineDrawnAThenCThenD)
{
    MapFixture f(1.0);
    f.colors.CL_AW_LOW = kInk;
    const QString n = QStringLiteral("UL620");
    f.sector.LAWLOW.append(f.path({50, 50}, {150, 50}, n));
    f.sector.LAWLOW.append(f.path({150, 50}, {150, 150}, n));
    f.sector.LAWLOW.append(f.path({150, 150}, {250, 150}, n));
    const QImage img = f.render();
    EXPECT_FALSE(drawnNear(img, 100, 50)) << "A->B is not drawn";
    EXPECT_FALSE(drawnNear(img, 150, 100)) << "B->C is not drawn";
    EXPECT_TRUE(drawnNear(img, 100, 100)) << "A->C is drawn";
    EXPECT_TRUE(drawnNear(img, 200, 150)) << "C->D is drawn";
    // A new name starts a new polyline: no line from D to the next vertex.
    f.sector.LAWLOW.append(f.point({250, 250}, QStringLiteral("UL1")));
    f.sector.LAWLOW.append(f.point({350, 250}, QStringLiteral("UL1")));
    f.changed();
    const QImage img2 = f.render();
    EXPECT_FALSE(drawnNear(img2, 250, 200));
    EXPECT_TRUE(drawnNear(img2, 300, 250));
}

// The mended fault: a segment crossing the view is drawn even when both ends are far outside.
TEST(MapPainters, LineCrossingTheViewIsDrawn)
{
    MapFixture f(1.0);
    f.colors.CL_COAST = kInk;
    f.sector.LGEO.append(f.path({-1000, 100}, {1400, 100}));          // both ends 2.5 widths out
    f.sector.LGEO.append(f.path({200, 200}, {200 + 3 * 400, 200}));   // one end on screen, one 3 widths away
    f.sector.LGEO.append(f.path({-600, 250}, {-500, 250}));           // entirely left: nothing
    f.sector.LGEO.append(f.path({-1e12, 280}, {1e12, 280}));          // absurdly far ends
    const QImage img = f.render();
    EXPECT_TRUE(drawnNear(img, 200, 100));
    EXPECT_TRUE(drawnNear(img, 390, 200));
    EXPECT_TRUE(drawnNear(img, 5, 280));
    EXPECT_FALSE(drawnNear(img, 5, 250, 2));
}

TEST(MapPainters, GeographyUsesItsOwnColour)
{
    MapFixture f(1.0);
    f.colors.CL_COAST = kInk;
    oLinePath own = f.path({20, 100}, {380, 100});
    own.CCLR = 0x00FF00; // green
    own.LCLR = true;
    f.sector.LGEO.append(own);
    f.sector.LGEO.append(f.path({20, 200}, {380, 200}));
    const QImage img = f.render();
    const QRgb a = img.pixel(200, 99) | img.pixel(200, 100);
    const QRgb b = img.pixel(200, 199) | img.pixel(200, 200);
    EXPECT_GT(qGreen(a), 100);
    EXPECT_EQ(qRed(a), 0);
    EXPECT_GT(qRed(b), 100);
    EXPECT_EQ(qGreen(b), 0);
}

TEST(MapPainters, PolygonsFollowTheirRules)
{
    auto poly = [](MapFixture& f, const QString& name, bool fileFlag, bool vis) {
        oPolyG p;
        p.CNM = name;
        p.LFILE = fileFlag;
        p.LVIS = vis;
        p.CCLR = kInk;
        p.CCLRLN = kInk;
        for (QPointF pt : {QPointF(100, 100), QPointF(300, 100), QPointF(300, 200), QPointF(100, 200)})
            p.LFILLC.append(f.point(pt));
        f.sector.LFILLC.append(p);
    };
    struct Case {
        const char* name;
        QString cnm;
        bool file, vis, plf;
        QStringList online;
        double zoom;
        bool filled;
    } cases[] = {
        {"STATIC follows its own flag", "STATIC", false, true, false, {}, 1, true},
        {"STATIC hidden by its own flag", "STATIC", false, false, true, {}, 1, false},
        {"polygon file follows PLF only (on)", "STATIC", true, false, true, {}, 1, true},
        {"polygon file follows PLF only (off)", "STATIC", true, true, false, {}, 1, false},
        {"sector of a station online", "EHAA_CTR", false, false, false, {"EHAA_CTR"}, 1, true},
        {"... not when zoomed in to 60", "EHAA_CTR", false, false, false, {"EHAA_CTR"}, 60, false},
        {"station offline", "EHAA_CTR", false, false, false, {"EHAM_APP"}, 1, false},
    };
    for (const Case& c : cases) {
        MapFixture f(1.0);
        f.settings.LPOLYFILE = c.plf;
        f.settings.atcOnline = c.online;
        poly(f, c.cnm, c.file, c.vis);
        f.view.Z = c.zoom;
        // Keep the square on screen whatever the zoom: test the centre pixel of the view.
        if (c.zoom != 1) {
            f.sector.LFILLC.clear();
            MapFixture g(c.zoom);
            g.settings = f.settings;
            poly(g, c.cnm, c.file, c.vis);
            EXPECT_EQ(drawnNear(g.render(), 200, 150, 0), c.filled) << c.name;
            continue;
        }
        EXPECT_EQ(drawnNear(f.render(), 200, 150, 0), c.filled) << c.name;
    }
    // Online fills obey the "ATC" toggle.
    MapFixture f(1.0);
    f.settings.atcOnline = {QStringLiteral("EHAA_CTR")};
    f.settings.LATCONL = false;
    poly(f, QStringLiteral("EHAA_CTR"), false, false);
    EXPECT_FALSE(drawnNear(f.render(), 200, 150, 0));
    // Own sector: with the Shift variant, only while connected.
    f.settings.atcOnline.clear();
    f.settings.LATCSELF = true;
    f.settings.ownCallsign = QStringLiteral("EHAA_CTR");
    EXPECT_FALSE(drawnNear(f.render(), 200, 150, 0));
    f.settings.connected = true;
    EXPECT_TRUE(drawnNear(f.render(), 200, 150, 0));
}

TEST(MapPainters, AirportFilterOfMvaAreas)
{
    MapFixture f(1.0);
    f.colors.CL_MRVA = kInk;
    oAirport ap;
    ap.ICAO = QStringLiteral("EHAM");
    ap.LMRVC = false;
    f.sector.AAIRP.append(ap);
    auto area = [&](double y, const QString& name, const QString& icao) {
        oLinePath a = f.point({50, y}, name), b = f.point({350, y}, name);
        a.RWICAO = b.RWICAO = icao;
        f.sector.LMVA.append(a);
        f.sector.LMVA.append(b);
    };
    area(50, QStringLiteral("A"), QStringLiteral("EHAM"));  // airport not shown: hidden
    area(150, QStringLiteral("B"), QStringLiteral("XXXX")); // airport unknown: shown
    area(250, QStringLiteral("C"), QString());              // no airport: shown
    QImage img = f.render();
    EXPECT_FALSE(drawnNear(img, 200, 50));
    EXPECT_TRUE(drawnNear(img, 200, 150));
    EXPECT_TRUE(drawnNear(img, 200, 250));
    f.sector.AAIRP[0].LMRVC = true;
    img = f.render();
    EXPECT_TRUE(drawnNear(img, 200, 50));
}

TEST(MapPainters, RangeRings)
{
    EXPECT_EQ(rangeRingCount(50, 20), 2);
    EXPECT_EQ(rangeRingCount(200, 0), 0);
    EXPECT_EQ(rangeRingCount(200, -5), 0);
    EXPECT_EQ(rangeRingCount(60000, 1), kMaxRangeRings);

    MapFixture f(1.0);
    f.colors.CL_RANGE_RINGS = kInk;
    f.settings.LRANGER = true;
    f.settings.NRDRRNGH = 50;
    f.settings.NRANGER = 20;
    f.sector.LCTRPNT = f.point({200, 150});
    // 20 NM north of the centre lies 20/60 degree * 50 units/degree ~ 16.7 pixels up at Z = 1.
    f.view.Z = 3;
    const QImage img = f.render();
    const double perNm = 3 * 50.0 / 60.0;
    EXPECT_TRUE(drawnNear(img, 200, int(std::lround(150 - 20 * perNm)), 2));
    EXPECT_TRUE(drawnNear(img, 200, int(std::lround(150 - 40 * perNm)), 2));
    EXPECT_FALSE(drawnNear(img, 200, int(std::lround(150 - 30 * perNm)), 2));
    EXPECT_FALSE(drawnNear(img, 200, 150, 2));
}

// With "MA" on and a range of 10 NM, a VOR 10 NM from the mouse shows its label, one 10.1 NM
// away does not, whatever the label flag says.
TEST(MapPainters, NavaidLabelsNearTheMouse)
{
    MapFixture f(8.0);
    f.settings.LPRMOUNAV = true;
    f.settings.LVORL = false;
    f.settings.NMOUSERANGE = 10;
    f.colors.CL_VORL = kInk;
    f.colors.CL_VOR = 0x00FF00;
    MapFrame frame;
    frame.RGEO = f.sector.RGEO;
    auto vor = [&](double dist, double bearing, const QString& name) {
        oLinePath p;
        p.FRGEO = p.TOGEO = FGEOPOSBRGDST(f.sector.RGEO, dist, bearing);
        p.CDESC = name;
        projectLinePath(frame, f.sector.RGEO, p, 0, false);
        f.sector.LVOR.append(p);
        return f.view.toScreen(p.FRX, p.FRY);
    };
    const QPointF near = vor(9.99, 90, QStringLiteral("NEAR"));
    const QPointF far = vor(10.1, 270, QStringLiteral("FAR"));
    ASSERT_GT(near.x(), 200);
    ASSERT_LT(far.x(), 200);

    MapRenderer r;
    QImage img(kW, kH, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    r.paint(p, f.scene()); // map: symbols only, no labels with MA on
    const QImage mapOnly = img.copy();
    r.paintLabelsNearMouse(p, f.scene(), f.sector.RGEO);
    p.end();
    auto labelInk = [](const QImage& im, QPointF at) {
        int n = 0;
        for (int y = int(at.y()) + 2; y < int(at.y()) + 12; ++y)
            for (int x = int(at.x()) + 4; x < int(at.x()) + 24; ++x)
                if (im.rect().contains(x, y) && qRed(im.pixel(x, y)) > 80 && qGreen(im.pixel(x, y)) < 60)
                    ++n;
        return n;
    };
    EXPECT_EQ(labelInk(mapOnly, near), 0);
    EXPECT_GT(labelInk(img, near), 0);
    EXPECT_EQ(labelInk(img, far), 0);

    // MA off: the label flag decides, in the cached map.
    f.settings.LPRMOUNAV = false;
    f.settings.LVORL = true;
    const QImage flagged = f.render();
    EXPECT_GT(labelInk(flagged, near), 0);
    EXPECT_GT(labelInk(flagged, far), 0);
}

TEST(MapRenderer, CachedFrameIdenticalToAFreshOne)
{
    MapFixture f(2.0);
    f.settings.LPRMOUNAV = false;
    f.colors.CL_COAST = kInk;
    f.colors.CL_FIXL = 0xFFFFFF;
    QRandomGenerator rnd(7);
    for (int i = 0; i < 400; ++i) {
        const QPointF a(rnd.bounded(-200, 600), rnd.bounded(-200, 500));
        f.sector.LGEO.append(f.path(a, a + QPointF(rnd.bounded(-80, 80), rnd.bounded(-80, 80))));
        f.sector.LFIX.append(f.point(a, QStringLiteral("F%1").arg(i)));
    }
    MapRenderer r;
    auto paintOnce = [&](const MapScene& s) {
        QImage img(kW, kH, QImage::Format_RGB32);
        QPainter p(&img);
        r.paint(p, s);
        return img;
    };
    const QImage first = paintOnce(f.scene());
    const QImage second = paintOnce(f.scene());
    EXPECT_EQ(r.fullRenders(), 1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second, f.render());

    // Colours, flags, sector loads and display choices all invalidate the cache.
    f.colors.CL_COAST = 0x00FF00;
    paintOnce(f.scene());
    EXPECT_EQ(r.fullRenders(), 2);
    f.settings.LFIX = false;
    paintOnce(f.scene());
    EXPECT_EQ(r.fullRenders(), 3);
    f.changed();
    paintOnce(f.scene());
    EXPECT_EQ(r.fullRenders(), 4);

    // A pan by whole pixels re-renders only the uncovered strips; the result matches a fresh
    // render but for anti-aliasing rounding (the raster engine's smoothing is not exactly the
    // same for a shifted line: a few levels out of 255 on edge pixels).
    f.view.pan({100, 100}, {113, 93});
    const QImage panned = paintOnce(f.scene());
    EXPECT_EQ(r.fullRenders(), 4);
    EXPECT_EQ(r.stripRenders(), 1);
    const QImage fresh = f.render();
    EXPECT_EQ(differingPixels(panned, fresh, 4), 0);
}

TEST(LineBatch, MergesSubPixelChainsWithoutMovingThePicture)
{
    // A wiggly chain of 10,000 pieces of 0.05 pixel: a handful of strokes, each original point
    // within half a pixel of them.
    LineBatch batch(QRectF(-10, -10, 1000, 1000));
    std::vector<QPointF> pts;
    QPointF p(10, 10);
    pts.push_back(p);
    for (int i = 0; i < 10000; ++i) {
        const QPointF q = p + QPointF(0.05, 0.02 * std::sin(i * 0.1));
        batch.add(p, q);
        p = q;
        pts.push_back(p);
    }
    QImage img(600, 100, QImage::Format_RGB32);
    QPainter painter(&img);
    const std::vector<QLineF> lines = batch.lines();
    batch.flush(painter);
    EXPECT_LT(lines.size(), 1100u);
    EXPECT_GT(lines.size(), 500u);
    auto distToLines = [&](QPointF q) {
        double best = 1e9;
        for (const QLineF& l : lines) {
            const QPointF d = l.p2() - l.p1();
            const double len2 = d.x() * d.x() + d.y() * d.y();
            double t = len2 > 0 ? ((q - l.p1()).x() * d.x() + (q - l.p1()).y() * d.y()) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            const QPointF c = l.p1() + t * d;
            best = std::min(best, std::hypot(q.x() - c.x(), q.y() - c.y()));
        }
        return best;
    };
    for (size_t i = 0; i < pts.size(); i += 97)
        EXPECT_LE(distToLines(pts[i]), 0.5 + 1e-9);
    // A broken chain keeps both pieces.
    LineBatch b2(QRectF(0, 0, 100, 100));
    b2.add({10, 10}, {10.1, 10});
    b2.add({50, 50}, {50.1, 50});
    b2.breakChain();
    EXPECT_EQ(b2.lines().size(), 2u);
}

// Not-a-number and huge coordinates, odd label distances and pen widths, a zero ring spacing: the
// good line drawn among them still shows at every zoom, and an empty sector paints only background.
TEST(MapRenderer, BadInputDoesNotSpoilThePicture)
{
    MapFixture f(1.0);
    f.settings.NNAVFNT = 0;
    f.settings.LPRMOUNAV = false;
    f.colors.CL_COAST = kInk;
    oLinePath nan = f.path({10, 10}, {20, 20});
    nan.FRX = std::nan("");
    f.sector.LGEO.append(nan);
    oLinePath huge = f.path({10, 10}, {20, 20});
    huge.TOX = 1e300;
    huge.TOY = -1e300;
    f.sector.LGEO.append(huge);
    f.sector.LARTCC.append(huge);
    f.sector.LARTCC.append(nan);
    oLinePath label = f.point({100, 100}, QStringLiteral("EHAA"));
    label.NDIST = 0;
    f.sector.LARTCCLAB.append(label);
    label.NDIST = 1e12;
    f.sector.LARTCCLAB.append(label);
    label.NDIST = -4;
    f.sector.LARTCCLAB.append(label);
    oPolyG poly;
    poly.CCLR = kInk;
    poly.NLNWDT = -3;
    poly.LFILLC.append(f.point({-1e9, 5}));
    poly.LFILLC.append(f.point({1e9, 5}));
    poly.LFILLC.append(f.point({200, 1e15}));
    poly.CNM = QStringLiteral("STATIC");
    f.sector.LFILLC.append(poly);
    f.settings.LRANGER = true;
    f.settings.NRANGER = 0;
    const oSector bad = f.sector;
    for (double z : {0.4, 1.0, 12000.0, 1.0e6}) {
        f.view.Z = z;
        // A good coast line placed for this zoom, after the bad ones of its layer.
        f.sector = bad;
        f.sector.LGEO.append(f.path({100, 250}, {300, 270}));
        f.changed();
        const QImage img = f.render();
        EXPECT_TRUE(drawnNear(img, 200, 260)) << "zoom " << z;
        EXPECT_TRUE(drawnNear(img, 120, 252)) << "zoom " << z;
    }
    // An empty sector: nothing but the background.
    MapFixture empty(1.0);
    QImage back(kW, kH, QImage::Format_RGB32);
    back.fill(QColor(0, 0, 0));
    EXPECT_EQ(differingPixels(empty.render().convertToFormat(QImage::Format_RGB32), back), 0);
    // An empty view is not rendered at all.
    empty.view.setViewSize({0, 0});
    MapRenderer r;
    QImage img(10, 10, QImage::Format_RGB32);
    QPainter p(&img);
    r.paint(p, empty.scene());
    EXPECT_EQ(r.fullRenders(), 0);
}

TEST(MapRenderer, ManySegments)
{
    // 200,000 short segments all over the map at three zooms (the benchmark goes to a million):
    // every one of a sample that lies in the view is drawn where it lies.
    MapFixture f(1.0);
    f.colors.CL_COAST = kInk;
    QRandomGenerator rnd(11);
    oLinePath p;
    p.LVIS = true;
    double x = 4000, y = 4000;
    for (int i = 0; i < 200000; ++i) {
        if (i % 500 == 0) {
            x = rnd.bounded(0, 8000);
            y = rnd.bounded(0, 8000);
        }
        p.FRX = x;
        p.FRY = y;
        x += rnd.generateDouble() * 4.0 - 2.0;
        y += rnd.generateDouble() * 4.0 - 2.0;
        p.TOX = x;
        p.TOY = y;
        f.sector.LGEO.append(p);
    }
    // The view centred on the middle of the first chain, so that some of it shows at every zoom.
    const SectorItem& centre = f.sector.LGEO[250];
    for (double z : {0.4, 5.0, 500.0}) {
        f.view.Z = z;
        f.view.L = 4000 - centre.FRX;
        f.view.T = 4000 - centre.FRY;
        const QImage img = f.render();
        int checked = 0;
        for (qsizetype i = 0; i < f.sector.LGEO.size(); i += i < 500 ? 1 : 97) {
            const SectorItem& s = f.sector.LGEO[i];
            const QPointF mid = f.view.toScreen((s.FRX + s.TOX) / 2, (s.FRY + s.TOY) / 2);
            if (mid.x() < 2 || mid.y() < 2 || mid.x() > kW - 3 || mid.y() > kH - 3)
                continue;
            ++checked;
            EXPECT_TRUE(drawnNear(img, int(std::lround(mid.x())), int(std::lround(mid.y())), 1))
                << "segment " << i << " at zoom " << z;
        }
        EXPECT_GT(checked, 0) << z;
    }
}

// The grid of a large layer visits, in list order, at least every segment that meets the box.
TEST(SegmentGrid, VisitsEverySegmentNearTheBoxInOrder)
{
    std::vector<PackedSegment> segs;
    QRandomGenerator rnd(5);
    for (int i = 0; i < 30000; ++i) {
        const double x = rnd.bounded(8000.0), y = rnd.bounded(8000.0);
        const double len = i % 1000 == 0 ? 6000.0 : 20.0; // a few long ones
        segs.push_back({x, y, x + rnd.bounded(2 * len) - len, y + rnd.bounded(2 * len) - len, 0, 0, -1, true});
    }
    segs.push_back({NAN, 0, 1, 1, 0, 0, -1, true});
    SegmentGrid grid;
    grid.build(segs);
    for (int k = 0; k < 20; ++k) {
        const QRectF box(rnd.bounded(7000.0), rnd.bounded(7000.0), 50 + rnd.bounded(900.0), 50 + rnd.bounded(600.0));
        std::vector<qsizetype> seen;
        ASSERT_TRUE(grid.forEachNear(box, [&](qsizetype i) { seen.push_back(i); }));
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
        std::vector<char> visited(segs.size(), 0);
        for (qsizetype i : seen)
            visited[size_t(i)] = 1;
        for (size_t i = 0; i < segs.size(); ++i) {
            const PackedSegment& s = segs[i];
            if (segmentBoxMeets(s.fx, s.fy, s.tx, s.ty, box)) {
                ASSERT_TRUE(visited[i]) << "segment " << i;
            }
        }
        EXPECT_LT(seen.size(), segs.size() / 4);
    }
    // A box over most of the map: a plain walk is cheaper, the grid declines.
    EXPECT_FALSE(grid.forEachNear(QRectF(-1e5, -1e5, 2e5, 2e5), [](qsizetype) {}));
}
