// Radar map painting at 1920 x 1080: a full render of the map, a repaint from the cached map,
// a pan step (only the uncovered strip is rendered) and, side by side, the naive paint
// that walks and strokes every element on every paint. On the demo
// sector and on a generated sector of a million lines, at three zooms each.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <memory>

#include "demoscene.h"
#include "geo/geodesy.h"
#include "profile/colorfile.h"
#include "radar/maprenderer.h"
#include "sector/sectorloader.h"

using namespace kelm;

namespace {

// Times four ways of bringing the same map onto a 1920 x 1080 image. Two fixtures, each built on
// first use and then kept, hold a sector with its colours and settings, and scene() wraps one of
// them in a MapScene at a chosen zoom. Three benchmarks hand that scene to a MapRenderer of their
// own, so no cached picture passes from one to another; the fourth strokes the layers itself
// through the naive helpers. Run arguments pick fixture and zoom by index, and setup stays outside
// the timed loops.
constexpr int kW = 1920;
constexpr int kH = 1080;

struct Fixture {
    oSector sector;
    oColorScheme colors;
    MapSettings settings;
};

// The sector is loaded on the first call and lives until the program ends. Benchmarks ask for it
// ahead of their timed loop, so the load is not measured, and the library can enter a benchmark
// function several times without loading again.
const Fixture& demo()
{
    static std::unique_ptr<Fixture> f;
    if (!f) {
        f = std::make_unique<Fixture>();
        bench::loadDemoSector(f->sector, f->colors);
        f->settings.LPRMOUNAV = false; // every label drawn by its flag: the heaviest map
        f->settings.CNAVFNT = QStringLiteral("DejaVu Sans");
        // The loops go by reference so that the flags land in the stored sector, not in copies.
        for (oStarSid& s : f->sector.ASTAR)
            s.LVIS = s.LVISL = true;
        for (oAirport& a : f->sector.AAIRP)
            for (oRunWay& r : a.ARW)
                r.LARR = true;
    }
    return *f;
}

// A million coast-like lines in 2,000 random-walk chains over the whole map square, plus 20,000
// labelled fixes and 2,000 airspace vertices.
const Fixture& million()
{
    static std::unique_ptr<Fixture> f;
    if (!f) {
        f = std::make_unique<Fixture>();
        oSector& s = f->sector;
        s.RGEO = FGEOTOSTR(52.0, 5.0);
        // Map units per degree, as geo() below applies them: 60 along a meridian, 37 along a
        // parallel. 60 times cos 52° is about 36.9, so a unit is nearly equally long both ways.
        s.MAP_VERTICAL_RATIO = 60;
        s.MAP_HORIZONTAL_RATIO = 37;
        s.NGENERATION = 1;
        s.LCTRPNT.FRGEO = s.RGEO;
        // A fixed seed gives the same sector on every run, which keeps timings comparable.
        QRandomGenerator rnd(2024);
        // Turns map units back into degrees so that both sets of coordinates of an item agree. Map
        // point (4000, 4000) is RGEO; y grows southwards, so y = 4060 is one degree south of it
        // and x = 4037 one degree east.
        auto geo = [&](double x, double y, SectorItem& it, bool to) {
            const double lat = s.RGEO.LAT - (y - 4000) / s.MAP_VERTICAL_RATIO;
            const double lon = s.RGEO.LON + (x - 4000) / s.MAP_HORIZONTAL_RATIO;
            (to ? it.TOLAT : it.FRLAT) = lat;
            (to ? it.TOLON : it.FRLON) = lon;
        };
        s.LGEO.reserve(1000000);
        // 2,000 chains of 500 lines make up the million reserved above.
        for (int chain = 0; chain < 2000; ++chain) {
            double x = rnd.bounded(8000.0), y = rnd.bounded(8000.0);
            double dir = rnd.bounded(6.283);
            for (int i = 0; i < 500; ++i) {
                SectorItem it;
                it.FRX = x;
                it.FRY = y;
                geo(x, y, it, false);
                // The heading turns by at most 0.3 radians per step of 2 units, which gives a
                // winding curve instead of noise. x and y carry over, so each line starts where
                // the one before it ended.
                dir += rnd.bounded(0.6) - 0.3;
                x += 2.0 * std::cos(dir);
                y += 2.0 * std::sin(dir);
                it.TOX = x;
                it.TOY = y;
                geo(x, y, it, true);
                it.LVIS = true;
                s.LGEO.append(it, {});
            }
        }
        for (int i = 0; i < 20000; ++i) {
            SectorItem it;
            // One random draw goes to both ends: a fix is a line of no length.
            it.FRX = it.TOX = rnd.bounded(8000.0);
            it.FRY = it.TOY = rnd.bounded(8000.0);
            geo(it.FRX, it.FRY, it, false);
            geo(it.TOX, it.TOY, it, true);
            it.CDESC = QStringLiteral("F%1").arg(i, 4, 10, QLatin1Char('0'));
            it.LVIS = true;
            s.LFIX.append(it, {});
        }
        for (int poly = 0; poly < 100; ++poly) {
            const double cx = rnd.bounded(8000.0), cy = rnd.bounded(8000.0), r = 50 + rnd.bounded(400.0);
            // 21 vertices, because 20 steps of 0.314159 come to about a full turn and the last
            // vertex closes the ring on the first.
            for (int i = 0; i <= 20; ++i) {
                SectorItem it;
                it.FRX = it.TOX = cx + r * std::cos(i * 0.314159);
                it.FRY = it.TOY = cy + r * std::sin(i * 0.314159);
                // All vertices of a ring share this name; naivePolyline starts a new line only
                // where the name changes.
                it.CDESC = QStringLiteral("AS%1").arg(poly);
                it.LVIS = true;
                s.LARTCC.append(it, {});
            }
        }
        f->colors.CL_COAST = 0x505050;
        f->settings.LPRMOUNAV = false;
        f->settings.CNAVFNT = QStringLiteral("DejaVu Sans");
    }
    return *f;
}

const Fixture& fixture(int which) { return which == 0 ? demo() : million(); }

// The scene points into the fixture, which must outlive it, but has its own settings, so a
// benchmark can change those without touching the shared fixture.
MapScene scene(const Fixture& f, double zoom)
{
    MapScene s;
    s.sector = &f.sector;
    s.colors = &f.colors;
    s.settings = f.settings;
    s.view.setViewSize({kW, kH});
    s.view.Z = zoom;
    return s;
}

// The zooms of each sector: the whole area, the terminal area, the airport.
double zoomOf(int which, int step)
{
    // Index 0 to 2, unchecked. The values fall on different sides of the layer limits in
    // naivePaint: 120 brings in taxiways and gates and drops the airspace outlines drawn at 3 and
    // 8.
    static const double demoZooms[] = {3, 8, 120};
    static const double millionZooms[] = {0.4, 3, 50};
    return which == 0 ? demoZooms[step] : millionZooms[step];
}

void label(benchmark::State& state, int which, int step)
{
    // std::to_string writes six decimals and four characters are kept: 0.4 becomes 0.40 and 8
    // becomes 8.00.
    state.SetLabel(std::string(which == 0 ? "demo" : "1M lines") + " Z=" + std::to_string(zoomOf(which, step)).substr(0, 4));
}

void BM_FullRender(benchmark::State& state)
{
    const int which = int(state.range(0)), step = int(state.range(1));
    const Fixture& f = fixture(which);
    MapRenderer r;
    const MapScene s = scene(f, zoomOf(which, step));
    r.renderFresh(s); // packs the geometry once, as the first paint after a load does
    for (auto _ : state) {
        QImage img = r.renderFresh(s);
        benchmark::DoNotOptimize(img.constBits());
    }
    label(state, which, step);
}

void BM_RepaintFromCache(benchmark::State& state)
{
    const int which = int(state.range(0)), step = int(state.range(1));
    const Fixture& f = fixture(which);
    MapRenderer r;
    MapScene s = scene(f, zoomOf(which, step));
    s.settings.LPRMOUNAV = state.range(2) != 0;
    QImage frame(kW, kH, QImage::Format_RGB32);
    {
        // The braces end this painter before the loop opens the next one: an image takes only one
        // active painter at a time.
        QPainter p(&frame);
        r.paint(p, s);
    }
    const oGeoPos mouse = f.sector.RGEO;
    for (auto _ : state) {
        QPainter p(&frame);
        r.paint(p, s);
        if (s.settings.LPRMOUNAV)
            r.paintLabelsNearMouse(p, s, mouse);
    }
    // The one full render allowed is the untimed paint above. A higher count means the loop timed
    // rendering as well, so the figure is rejected.
    if (r.fullRenders() != 1)
        state.SkipWithError("the cache was not used");
    state.SetLabel(std::string(which == 0 ? "demo" : "1M lines") + " Z="
                   + std::to_string(zoomOf(which, step)).substr(0, 4)
                   + (s.settings.LPRMOUNAV ? " + labels near the mouse" : ""));
}

void BM_PanStep(benchmark::State& state)
{
    const int which = int(state.range(0)), step = int(state.range(1));
    const Fixture& f = fixture(which);
    MapRenderer r;
    MapScene s = scene(f, zoomOf(which, step));
    QImage frame(kW, kH, QImage::Format_RGB32);
    {
        QPainter p(&frame);
        r.paint(p, s); // the first render packs the geometry; the pan steps follow it
    }
    // Over 20 steps the x moves cancel out, while the y moves add up to 100 pixels, so the view
    // keeps drifting vertically.
    int i = 0;
    for (auto _ : state) {
        // A drag of 12 pixels per mouse move, back and forth.
        s.view.pan({0, 0}, {(i++ % 20) < 10 ? 12.0 : -12.0, 5.0});
        QPainter p(&frame);
        r.paint(p, s);
    }
    label(state, which, step);
}

// ---- The paint as specified: no cache, every element of every layer projected, tested with
// the four comparisons and stroked or written one by one, range rings recomputed. ----

bool fcalcpos(const ViewTransform& v, const SectorItem& it, QPointF& a, QPointF& b)
{
    // Returns before a and b are written, so the caller's earlier values stay in them.
    if (!it.LVIS)
        return false;
    a = v.toScreen(it.FRX, it.FRY);
    b = v.toScreen(it.TOX, it.TOY);
    // Allows a margin around the view: with NCX at 960, x may run from -960 to 2880.
    auto in = [&](const QPointF& p) {
        return std::abs(v.NCX - p.x()) <= 2 * v.NCX && std::abs(v.NCY - p.y()) <= 2 * v.NCY;
    };
    // A line with one end beyond the margin is dropped whole, not clipped.
    return in(a) && in(b);
}

void naiveLines(QPainter& p, const ViewTransform& v, const LinePathArray& list, ColorValue c)
{
    p.setPen(QPen(toQColor(c), 1));
    QPointF a, b;
    for (const SectorItem& it : list) {
        if (fcalcpos(v, it, a, b))
            p.drawLine(a, b);
    }
}

void naivePolyline(QPainter& p, const ViewTransform& v, const LinePathArray& list, ColorValue c)
{
    p.setPen(QPen(toQColor(c), 1));
    // Starts as a control character, unlike an ordinary name, so that the first element opens a
    // polyline.
    QString name = QStringLiteral("\x01");
    QPointF pen, a, b;
    for (const SectorItem& it : list) {
        if (!fcalcpos(v, it, a, b)) {
            pen = a;
            continue;
        }
        // The first vertex of a new name only moves the pen. For the names AS0, AS0, AS1 one line
        // is drawn, and none joins AS0 to AS1.
        if (it.CDESC != name) {
            name = it.CDESC;
            pen = a;
            continue;
        }
        p.drawLine(pen, b);
        pen = b;
    }
}

void naiveLabels(QPainter& p, const ViewTransform& v, const LinePathArray& list, ColorValue c, const QFont& font)
{
    p.setPen(toQColor(c));
    p.setFont(font);
    QPointF a, b;
    for (const SectorItem& it : list) {
        // Rounding puts the text on whole pixels; the added 10 moves its baseline below the point.
        if (fcalcpos(v, it, a, b))
            p.drawText(QPointF(std::round(a.x()), std::round(a.y()) + 10), it.CDESC);
    }
}

void naivePaint(QImage& img, const Fixture& f, const ViewTransform& v)
{
    QPainter p(&img);
    // The image is reused by every iteration, so the previous frame has to be covered first.
    p.fillRect(img.rect(), toQColor(f.colors.CL_BACK));
    p.setRenderHint(QPainter::Antialiasing);
    const oSector& s = f.sector;
    const oColorScheme& c = f.colors;
    const QFont font(QStringLiteral("DejaVu Sans"), 8);
    // The order of the calls is the stacking order: later layers cover earlier ones.
    naiveLines(p, v, s.LGEO, c.CL_COAST);
    // The limits are strict, so at a zoom of exactly 50 runways are still left out.
    if (v.Z > 50)
        naiveLines(p, v, s.LRW, c.CL_RWY);
    if (v.Z > 100) {
        naiveLines(p, v, s.LTAXI, c.CL_TAXI);
        naiveLines(p, v, s.LTAXIC, c.CL_TAXIC);
        naiveLabels(p, v, s.LGATES, c.CL_GATES, font);
        naiveLabels(p, v, s.LTAXIL, c.CL_TAXIL, font);
    }
    naiveLines(p, v, s.LRESTRICT, c.CL_RESTRICT);
    naiveLines(p, v, s.LDANGER, c.CL_DANGER);
    naiveLines(p, v, s.LPROHIBIT, c.CL_PROHIBIT);
    if (v.Z > 30) {
        naiveLines(p, v, s.LAPPRON, c.CL_APPR);
        naiveLines(p, v, s.LPIER, c.CL_PIER);
        naiveLines(p, v, s.LBUILDING, c.CL_BLD);
    }
    if (v.Z < 20)
        naivePolyline(p, v, s.LARTCC, c.CL_ARTCC);
    naiveLabels(p, v, s.LARTCCLAB, c.CL_ARTCC, font);
    naivePolyline(p, v, s.LARTCCL, c.CL_ARTCC_LOW);
    if (v.Z < 60)
        naivePolyline(p, v, s.LARTCCH, c.CL_ARTCC_HIGH);
    if (v.Z < 300)
        naivePolyline(p, v, s.LMVA, c.CL_MRVA);
    naivePolyline(p, v, s.LVFRRTE, c.CL_VFRR);
    if (v.Z < 70)
        naivePolyline(p, v, s.LAWLOW, c.CL_AW_LOW);
    if (v.Z < 150)
        naivePolyline(p, v, s.LAWHIGH, c.CL_AW_HIGH);
    for (const LinePathArray* l : {&s.LVOR, &s.LNDB, &s.LFIX, &s.LVFR, &s.LAIRP})
        naiveLabels(p, v, *l, c.CL_FIXL, font);
    naiveLabels(p, v, s.LAWLOWL, c.CL_AW_LOW_L, font);
    naiveLabels(p, v, s.LAWHIGHL, c.CL_AW_HIGH_L, font);
    // All six benchmark zooms are under this limit, so each naive paint pays for 3,600 chords.
    if (v.Z < 125) {
        // Range rings: 10 rings of 20 NM, two geodesic points and a projection per degree.
        MapFrame frame{s.RGEO, s.MAP_HORIZONTAL_RATIO, s.MAP_VERTICAL_RATIO, 0};
        p.setPen(QPen(toQColor(c.CL_RANGE_RINGS), 1));
        for (int i = 1; i <= 10; ++i) {
            // The last chord runs from bearing 359 to 360 and closes the ring.
            for (int b = 0; b < 360; ++b) {
                oLinePath chord;
                chord.FRGEO = FGEOPOSBRGDST(s.LCTRPNT.FRGEO, 20.0 * i, b);
                chord.TOGEO = FGEOPOSBRGDST(s.LCTRPNT.FRGEO, 20.0 * i, b + 1);
                // Fills in the chord's map coordinates from its two geographic ends, so it has to
                // come before the drawing.
                projectLinePath(frame, s.LCTRPNT.FRGEO, chord, s.NVAR, false);
                p.drawLine(v.toScreen(chord.FRX, chord.FRY), v.toScreen(chord.TOX, chord.TOY));
            }
        }
    }
}

void BM_NaiveEveryPaint(benchmark::State& state)
{
    const int which = int(state.range(0)), step = int(state.range(1));
    const Fixture& f = fixture(which);
    const MapScene s = scene(f, zoomOf(which, step));
    QImage img(kW, kH, QImage::Format_RGB32);
    for (auto _ : state)
        naivePaint(img, f, s.view);
    label(state, which, step);
}

// Six runs; the order of the arguments must match state.range(0) and state.range(1) in the
// benchmarks.
void sectorsAndZooms(benchmark::internal::Benchmark* b)
{
    for (int which : {0, 1})
        for (int step : {0, 1, 2})
            b->Args({which, step});
}

// Twelve runs; the third argument switches the labels near the mouse on or off and is read only by
// BM_RepaintFromCache.
void cacheArgs(benchmark::internal::Benchmark* b)
{
    for (int which : {0, 1})
        for (int step : {0, 1, 2})
            for (int mouse : {0, 1})
                b->Args({which, step, mouse});
}

} // namespace

BENCHMARK(BM_FullRender)->Apply(sectorsAndZooms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintFromCache)->Apply(cacheArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanStep)->Apply(sectorsAndZooms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaiveEveryPaint)->Apply(sectorsAndZooms)->Unit(benchmark::kMillisecond);
