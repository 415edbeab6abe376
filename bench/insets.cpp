// The main radar view and eight inset radars over the demo sector with 1,000 targets: 1,000
// position reports taken and one refresh pass, then the main view at 1920 x 1080 and the eight
// insets (480 x 360 each, their own views of the terminal area) repainted from their cached
// maps, each inset drawing the traffic with its own label positions. Goal: under 16 ms for all
// nine.
//
// Beside it, what the insets would cost if each copied the whole traffic table for every paint
// (the deep copy of 1,000 records with their histories and routes, eight times).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <array>

#include "geo/geodesy.h"
#include "geo/vectorstate.h"
#include "profile/preferences.h"
#include "radar/insettraffic.h"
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
constexpr int kInsetW = 480;
constexpr int kInsetH = 360;
constexpr int kTraffic = 1000;

using bench::Plan;
using Demo = bench::DemoScene;

// kTraffic aircraft over the view, each with ten history points and a label 2 NM away.
struct Sky {
    TrafficTable table;
    TrafficScreenIndex index; // the main view's label places
    TrafficEnv env;
    QThreadPool pool; // the refresh pass's helpers, as the traffic hub gives them
    std::vector<Plan> plans;
    qint64 clock = 1'700'000'000'000;
    int round = 0;

    Sky(const Demo& d, const ViewTransform& view)
    {
        env.ATRAF = &table;
        env.RSECTOR = &d.sector;
        env.RCPREF = &d.prefs;
        env.now = [this] { return clock; };
        if (QThread::idealThreadCount() > 1) {
            pool.setMaxThreadCount(QThread::idealThreadCount() - 1);
            pool.setExpiryTimeout(-1);
            env.pool = &pool;
        }
        plans = bench::spreadOver(d, view, kTraffic);
        for (int k = 0; k < 11; ++k)
            step();
        for (int i = 0; i < kTraffic; ++i) {
            oTraffic& t = *table.find(QStringLiteral("KLM%1").arg(100 + i));
            index.setLabel(t.CCALL, 225, 2);
            t.RFP.CAIRCW = QStringLiteral("M");
            if (i % 5 == 0)
                t.RLBL.OWNBY = QStringLiteral("EHAA_CTR");
        }
    }
    // A report from every aircraft, 5 s on, as the server sends it (not timed: formatting the
    // lines is the server's work), ...
    QStringList lines;
    void prepare()
    {
        lines.clear();
        for (int i = 0; i < kTraffic; ++i) {
            const Plan& pl = plans[std::size_t(i)];
            const oGeoPos p = FGEOPOSBRGDST(pl.pos, round * 0.35, pl.hdg);
            oPilotReport r;
            r.mode = QStringLiteral("N");
            r.callsign = QStringLiteral("KLM%1").arg(100 + i);
            r.squawk = QString::number(1000 + i);
            r.lat = p.LAT;
            r.lon = p.LON;
            r.alt = pl.alt;
            r.speed = pl.speed;
            r.packed = encodePacked(0, 0, pl.hdg, false);
            lines << formatPilotReport(r).mid(1);
        }
    }
    // ... and the client's share: taking the reports, and the refresh pass.
    void take()
    {
        for (const QString& line : std::as_const(lines))
            PANTCPTRAF(env, line);
        ++round;
        clock += 5000;
        PTRAFREFR(env);
    }
    void step()
    {
        prepare();
        take();
    }
};

TrafficPaintState paintState(const Demo& d, const oPreferences& prefs)
{
    TrafficPaintState ps;
    ps.sector = &d.sector;
    ps.prefs = &prefs;
    ps.colors = &d.colors;
    ps.ownCall = QStringLiteral("EHAA_CTR");
    return ps;
}

enum Part { All = 0, RefreshOnly = 1, MainOnly = 2, InsetsOnly = 3 };

void BM_MainAndEightInsets(benchmark::State& state)
{
    const int part = int(state.range(0));
    clearVectorState();
    const Demo& d = bench::demoScene();
    MapSettings settings = mapSettings(d.prefs);
    MapScene mainScene;
    mainScene.sector = &d.sector;
    mainScene.colors = &d.colors;
    mainScene.settings = settings;
    mainScene.view.setViewSize({kW, kH});
    mainScene.view.Z = 8;
    Sky sky(d, mainScene.view);
    MapRenderer mainMap;
    TrafficPainter mainPainter;
    TrafficLabelPlacer placer;
    const TrafficPaintState mainState = paintState(d, d.prefs);
    QImage mainFrame(kW, kH, QImage::Format_RGB32);

    struct Inset {
        MapRenderer map;
        InsetTraffic traffic;
        MapScene scene;
        oPreferences prefs;
        QImage frame{kInsetW, kInsetH, QImage::Format_RGB32};
    };
    std::array<Inset, 8> insets;
    for (int i = 0; i < 8; ++i) {
        Inset& in = insets[std::size_t(i)];
        in.prefs = d.prefs;
        in.prefs.LTAXI = i % 2 == 0; // layer choices of their own
        in.scene = mainScene;
        in.scene.settings = mapSettings(in.prefs);
        in.scene.settings.inset = true;
        in.scene.view.setViewSize({kInsetW, kInsetH});
        in.scene.view.Z = 16 + 4 * i;
        in.scene.view.L = -40.0 * (i % 4 - 2);
        in.scene.view.T = -40.0 * (i / 4);
    }
    auto paintAll = [&] {
        if (part != InsetsOnly && part != RefreshOnly) {
            QPainter p(&mainFrame);
            mainMap.paint(p, mainScene);
            p.setRenderHint(QPainter::Antialiasing, true);
            mainPainter.prepare(mainScene.view, sky.table, sky.index, mainState);
            placer.place(sky.table, mainPainter, mainScene.view, &d.sector, d.prefs);
            mainPainter.draw(p);
        }
        for (Inset& in : insets) {
            if (part == MainOnly || part == RefreshOnly)
                break;
            QPainter p(&in.frame);
            in.map.paint(p, in.scene);
            in.traffic.placeDue();
            in.traffic.setMainIndex(&sky.index);
            TrafficPaintState ps = paintState(d, in.prefs);
            ps.inset = true;
            in.traffic.paint(p, in.scene.view, sky.table, ps);
        }
    };
    paintAll();
    if (bench::framesWanted()) {
        // A few passes of their own, the same in every build, each saved.
        for (int k = 0; k < 3; ++k) {
            if (k > 0) {
                sky.step();
                paintAll();
            }
            const QString tag = QStringLiteral("insets%1_%2").arg(part).arg(k);
            if (part != InsetsOnly && part != RefreshOnly)
                bench::saveFrame(mainFrame, tag + QStringLiteral("_main"));
            if (part != MainOnly && part != RefreshOnly)
                for (std::size_t i = 0; i < insets.size(); ++i)
                    bench::saveFrame(insets[i].frame, tag + QStringLiteral("_inset%1").arg(i));
        }
    }
    auto offsetGeodesics = [&] {
        quint64 n = mainPainter.offsetComputations();
        for (Inset& in : insets)
            n += in.traffic.painter().offsetComputations();
        return n;
    };
    const quint64 geodesicsBefore = offsetGeodesics();
    for (auto _ : state) {
        state.PauseTiming();
        sky.prepare();
        state.ResumeTiming();
        sky.take();
        paintAll();
    }
    // Label offsets worked out by geodesy per pass (the rest kept from the pass before).
    state.counters["offset geodesics"] = double(offsetGeodesics() - geodesicsBefore) / double(state.iterations());
    if (mainMap.fullRenders() > 1)
        state.SkipWithError("the main map cache was not used");
    for (const Inset& in : insets)
        if (in.map.fullRenders() > 1)
            state.SkipWithError("an inset's map cache was not used");
    state.counters["targets"] = double(sky.table.size());
    state.counters["views"] = 9;
    const char* labels[] = {"refresh pass + main view + 8 insets", "refresh pass alone",
                            "refresh pass + main view", "refresh pass + 8 insets"};
    state.SetLabel(labels[part]);
}

// The copy each inset would take of the whole traffic table for every paint, eight times.
void BM_EightTableCopies(benchmark::State& state)
{
    clearVectorState();
    const Demo& d = bench::demoScene();
    ViewTransform view;
    view.setViewSize({kW, kH});
    view.Z = 8;
    Sky sky(d, view);
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) {
            TrafficTable copy;
            for (const oTraffic& t : sky.table)
                *copy.append(t.CCALL) = t;
            benchmark::DoNotOptimize(copy.size());
        }
    }
    state.SetLabel("naive: 8 deep copies of 1,000 records");
}

} // namespace

BENCHMARK(BM_MainAndEightInsets)->Arg(All)->Arg(RefreshOnly)->Arg(MainOnly)->Arg(InsetsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EightTableCopies)->Unit(benchmark::kMillisecond);
