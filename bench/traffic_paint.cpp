// A repaint of the radar at 1920 x 1080 over the cached map of the demo sector with 300 and
// 1,000 targets (history dots, speed vectors, two- and three-line labels, leader lines), with
// the label texts kept as images between paints and, beside it, drawn anew every paint; and the
// repaint as the radar view does it, with automatic label placement between the painter's steps.
// Goals: under 4 ms with 300 targets, under 10 ms with 1,000.
//
// Beside it, one pass of automatic label placement over 1,000 labels: in the steady state (every
// label already has its place) and from scratch (every label new). Goal: under 2 ms a pass.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <memory>

#include "geo/vectorstate.h"
#include "geo/geodesy.h"
#include "profile/preferences.h"
#include "radar/labelplacement.h"
#include "radar/maprenderer.h"
#include "radar/trafficpainter.h"
#include "traffic/pilotreport.h"
#include "traffic/trafficenv.h"
#include "traffic/trafficrefresh.h"
#include "traffic/traffictable.h"
#include "traffic/trafficupdate.h"

#include "demoscene.h"

using namespace kelm;

namespace {

constexpr int kW = 1920;
constexpr int kH = 1080;

// The demo scene, and the map settings its views draw with.
struct Demo : bench::DemoScene {
    MapSettings settings;
};

const Demo& demo()
{
    static const Demo d = [] {
        Demo out;
        static_cast<bench::DemoScene&>(out) = bench::demoScene();
        out.settings.LPRMOUNAV = false;
        return out;
    }();
    return d;
}

// n aircraft spread over the view, each with ten history points, a vector and its label 2 NM
// away; one in five is ours (a three-line label), some climb or descend.
struct Sky {
    TrafficTable table;
    TrafficScreenIndex index; // the view's label places
    TrafficEnv env;
    qint64 clock = 1'700'000'000'000;

    // autoLabels: the labels start at their targets, as for new traffic, for placement to move.
    Sky(int n, const Demo& d, const ViewTransform& view, bool autoLabels = false, const QSizeF& crowd = {})
    {
        env.ATRAF = &table;
        env.RSECTOR = &d.sector;
        env.RCPREF = &d.prefs;
        env.now = [this] { return clock; };
        // A crowd: all of them within crowd pixels around the view's centre.
        ViewTransform over = view;
        if (!crowd.isEmpty())
            over.setViewSize(crowd);
        const std::vector<bench::Plan> plans = bench::spreadOver(d, over, n);
        // Eleven reports each, 5 s apart, with a refresh after every round: ten history dots.
        for (int k = 10; k >= 0; --k) {
            for (int i = 0; i < n; ++i) {
                const bench::Plan& pl = plans[std::size_t(i)];
                const oGeoPos p = FGEOPOSBRGDST(pl.pos, -k * 0.35, pl.hdg);
                oPilotReport r;
                r.mode = QStringLiteral("N");
                r.callsign = QStringLiteral("KLM%1").arg(100 + i);
                r.squawk = QString::number(1000 + i);
                r.lat = p.LAT;
                r.lon = p.LON;
                r.alt = pl.alt + (i % 3 == 0 ? 0 : (i % 3 == 1 ? 100 : -100)) * (10 - k);
                r.speed = pl.speed;
                r.packed = encodePacked(0, 0, pl.hdg, false);
                PANTCPTRAF(env, formatPilotReport(r).mid(1));
            }
            clock += 5000;
            PTRAFREFR(env);
        }
        for (int i = 0; i < n; ++i) {
            oTraffic& t = *table.find(QStringLiteral("KLM%1").arg(100 + i));
            index.setLabel(t.CCALL, 225, autoLabels ? 0.01 : 2);
            t.RFP.CAIRCW = QStringLiteral("M");
            if (i % 5 == 0)
                t.RLBL.OWNBY = QStringLiteral("EHAA_CTR");
        }
    }
};

enum class Mode { Cached, Uncached, Placed };

void repaint(benchmark::State& state, Mode mode)
{
    clearVectorState();
    const Demo& d = demo();
    MapRenderer map;
    MapScene scene;
    scene.sector = &d.sector;
    scene.colors = &d.colors;
    scene.settings = d.settings;
    scene.view.setViewSize({ kW, kH });
    scene.view.Z = 8; // the terminal area, about 100 NM across
    Sky sky(int(state.range(0)), d, scene.view, mode == Mode::Placed);
    TrafficPainter painter;
    TrafficLabelPlacer placer;
    TrafficPaintState ps;
    ps.sector = &d.sector;
    ps.prefs = &d.prefs;
    ps.colors = &d.colors;
    ps.ownCall = QStringLiteral("EHAA_CTR");
    ps.cacheLabels = mode != Mode::Uncached;
    QImage frame(kW, kH, QImage::Format_RGB32);
    auto paint = [&](QPainter& p) {
        painter.prepare(scene.view, sky.table, sky.index, ps);
        if (mode == Mode::Placed)
            placer.place(sky.table, painter, scene.view, &d.sector, d.prefs);
        painter.draw(p);
    };
    {
        QPainter p(&frame);
        map.paint(p, scene);
        paint(p);
    }
    bool blink = false;
    if (bench::framesWanted()) {
        const QString tag = QStringLiteral("traffic%1_%2_").arg(int(mode)).arg(state.range(0));
        bench::saveFrame(frame, tag + QLatin1Char('0'));
        for (int k = 1; k < 3; ++k) {
            QPainter p(&frame);
            map.paint(p, scene);
            ps.LBLINK = blink = !blink;
            paint(p);
            p.end();
            bench::saveFrame(frame, tag + QString::number(k));
        }
    }
    for (auto _ : state) {
        QPainter p(&frame);
        map.paint(p, scene);
        ps.LBLINK = blink = !blink; // a blink tick: nothing else changed
        paint(p);
    }
    if (map.fullRenders() != 1)
        state.SkipWithError("the map cache was not used");
    state.counters["targets"] = double(sky.table.size());
    state.SetLabel(mode == Mode::Cached ? "label images kept"
            : mode == Mode::Uncached    ? "labels drawn every paint"
                                        : "label images kept, labels placed");
}

void BM_TrafficRepaintCached(benchmark::State& state)
{
    repaint(state, Mode::Cached);
}
void BM_TrafficRepaintUncached(benchmark::State& state)
{
    repaint(state, Mode::Uncached);
}
void BM_TrafficRepaintPlaced(benchmark::State& state)
{
    repaint(state, Mode::Placed);
}

// One placement pass over the labels the painter prepared.
void BM_LabelPlacement(benchmark::State& state)
{
    clearVectorState();
    const Demo& d = demo();
    ViewTransform view;
    view.setViewSize({ kW, kH });
    view.Z = 8;
    const bool crowd = state.range(2) != 0;
    Sky sky(int(state.range(0)), d, view, true, crowd ? QSizeF(200, 200) : QSizeF());
    TrafficPainter painter;
    TrafficPaintState ps;
    ps.sector = &d.sector;
    ps.prefs = &d.prefs;
    ps.colors = &d.colors;
    ps.ownCall = QStringLiteral("EHAA_CTR");
    const bool scratch = state.range(1) != 0;
    auto placer = std::make_unique<TrafficLabelPlacer>();
    painter.prepare(view, sky.table, sky.index, ps);
    placer->place(sky.table, painter, view, &d.sector, d.prefs);
    painter.prepare(view, sky.table, sky.index, ps);
    int moved = 0;
    for (auto _ : state) {
        if (scratch) {
            state.PauseTiming();
            placer = std::make_unique<TrafficLabelPlacer>();
            for (const oTraffic& t : sky.table)
                sky.index.entry(t).NLNDST = 0.01;
            painter.prepare(view, sky.table, sky.index, ps);
            state.ResumeTiming();
        }
        moved = placer->place(sky.table, painter, view, &d.sector, d.prefs);
    }
    state.counters["labels"] = double(painter.items().size());
    state.counters["moved"] = moved;
    state.SetLabel(QStringLiteral("%1%2")
                       .arg(scratch ? QStringLiteral("every label new") : QStringLiteral("every label placed before"),
                           crowd ? QStringLiteral(", all in 200 x 200 px") : QString())
                       .toStdString());
}

} // namespace

BENCHMARK(BM_TrafficRepaintCached)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrafficRepaintUncached)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrafficRepaintPlaced)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelPlacement)
    ->Args({ 1000, 0, 0 })
    ->Args({ 1000, 1, 0 })
    ->Args({ 2000, 0, 0 })
    ->Args({ 2000, 1, 0 })
    ->Args({ 2000, 0, 1 })
    ->Args({ 2000, 1, 1 })
    ->Unit(benchmark::kMillisecond);
