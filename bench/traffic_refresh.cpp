// The refresh pass over 500, 1,000 and 2,000 traffic, each with a new report (the worst case),
// with the pair prefilter and with the plain all-pairs scan. Goal: under 5 ms at 2,000.
//
// So that the figures hold across machines, the prefiltered pass also reports, from the same
// run, how many times faster it is than the all-pairs scan (naive_x) and its cost per aircraft
// in geodesics (fqdm_per_aircraft: the pass over N aircraft / N inverse geodesics; the pass
// needs a few per aircraft whatever it does).
//
// The pass works out its geodesics on every core, as the traffic hub sets it up (one helper
// thread fewer than cores); the OneThread row gives the same pass on the calling thread alone.
#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QThread>
#include <QThreadPool>

#include <chrono>

#include <malloc.h>

#include "traffic/route.h"
#include "traffic/trafficfixture.h"
#include "traffic/trafficrefresh.h"
#include "traffic/trafficupdate.h"

using namespace kelm;
using namespace kelm::test;

namespace {

struct BusySky {
    TrafficWorld w;
    QThreadPool pool;
    std::vector<double> bearing;
    int round = 0;

    explicit BusySky(int n, bool threads = true)
    {
        if (threads && QThread::idealThreadCount() > 1) {
            pool.setMaxThreadCount(QThread::idealThreadCount() - 1);
            pool.setExpiryTimeout(-1);
            w.env.pool = &pool;
        }
        w.sector.NVAR = -2; // a display turned by the variation, as over the demo sector
        w.prefs.NACSPVCT = 2;
        QRandomGenerator rng(11);
        const QStringList codes { QStringLiteral("2000"), QStringLiteral("7000"), QStringLiteral("1234") };
        for (int i = 0; i < n; ++i) {
            // A busy area: everyone within 120 NM, levels from the ground to FL390.
            const oGeoPos p = offset(120 * std::sqrt(rng.generateDouble()), rng.bounded(360.0));
            const QString code = i % 10 == 0 ? codes.at(i % 3) : QString::number(1000 + i).right(4);
            const int alt = 1000 + int(rng.bounded(39)) * 1000;
            PANTCPTRAF(w.env, report(QStringLiteral("T%1").arg(i), p, alt, 180 + int(rng.bounded(300)), code));
            bearing.push_back(rng.bounded(360.0));
        }
        for (int k = 0; k < 2; ++k)
            step(), PTRAFREFR(w.env);
    }

    // Every aircraft reports a new position (about 1.5 s of flight), or with `every` = 3 one in
    // three, as with reports every 5 s and a pass every 1.5 s.
    void step(int every = 1)
    {
        w.advance(1500);
        ++round;
        for (qsizetype i = 0; i < w.table.size(); ++i) {
            if ((i + round) % every != 0)
                continue;
            oTraffic& t = w.table[i];
            t.RPOST.RGEO = FGEOPOSBRGDST(t.RPOST.RGEO, t.RPOST.NSPD / 2400.0, bearing[std::size_t(i)]);
            t.RPOST.NALT += 25;
            t.RPOST.NTM = w.clock;
        }
    }
};

// Mean milliseconds of `passes` refresh passes (the step between passes not counted).
double passMs(BusySky& sky, PairScan scan, int every, int passes)
{
    double total = 0;
    for (int k = 0; k < passes; ++k) {
        sky.step(every);
        const auto t0 = std::chrono::steady_clock::now();
        PTRAFREFR(sky.w.env, scan);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    return total / passes;
}

// Mean milliseconds of one inverse geodesic between positions of the busy area.
double fqdmMs(const BusySky& sky)
{
    const TrafficTable& table = sky.w.table;
    const int n = int(table.size());
    double sink = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < 20000; ++k)
        sink += FQDM(table[k % n].RPOS.RGEO, table[(k * 7 + 1) % n].RPOS.RGEO).DIST;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(sink);
    return ms / 20000;
}

void refresh(benchmark::State& state, PairScan scan, int every = 1, bool ratios = false, bool threads = true)
{
    BusySky sky(int(state.range(0)), threads);
    int alerts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sky.step(every);
        state.ResumeTiming();
        PTRAFREFR(sky.w.env, scan);
    }
    for (qsizetype i = 0; i < sky.w.table.size(); ++i)
        alerts += sky.w.table[i].LALRT;
    state.counters["traffic"] = double(sky.w.table.size());
    state.counters["alerts"] = alerts;
    if (ratios) {
        // Taken back to back on this sky, so that both see the same machine.
        const double fast = passMs(sky, scan, every, 20);
        const double naive = passMs(sky, PairScan::AllPairs, every, 2);
        state.counters["pass_ms"] = fast;
        state.counters["naive_x"] = naive / fast;
        state.counters["fqdm_per_aircraft"] = fast / (fqdmMs(sky) * double(sky.w.table.size()));
    }
}

void BM_RefreshPrefiltered(benchmark::State& state)
{
    refresh(state, PairScan::Prefiltered, 1, state.range(0) == 2000);
}
void BM_RefreshAllPairs(benchmark::State& state)
{
    refresh(state, PairScan::AllPairs);
}

// The same pass on the calling thread alone.
void BM_RefreshPrefilteredOneThread(benchmark::State& state)
{
    refresh(state, PairScan::Prefiltered, 1, false, false);
}

// The network's pace: a report every 5 s per aircraft, so about a third are new at a pass.
void BM_RefreshPrefilteredThird(benchmark::State& state)
{
    refresh(state, PairScan::Prefiltered, 3, true);
}

} // namespace

BENCHMARK(BM_RefreshPrefilteredThird)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshPrefiltered)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshPrefilteredOneThread)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshAllPairs)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

namespace {

// Position reports of known traffic taken by PANTCPTRAF (the network's share of a report).
void BM_PositionReport(benchmark::State& state)
{
    TrafficWorld w;
    QStringList lines;
    for (int i = 0; i < 2000; ++i) {
        lines << report(QStringLiteral("T%1").arg(i), offset(i % 100, i * 0.18), 10000 + i, 300, QString::number(1000 + i));
        PANTCPTRAF(w.env, lines.back());
        PANTCPTRAF(w.env, lines.back());
    }
    qsizetype i = 0;
    for (auto _ : state) {
        PANTCPTRAF(w.env, lines.at(i));
        i = (i + 1) % lines.size();
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_PositionReport);

namespace {

// The traffic table's memory per aircraft: the record (sizeof) and everything it holds on the
// heap, measured as the heap the table of 2,000 aircraft with flight plans and routes takes
// after two refresh passes, over 2,000. Goal: under 2 KB.
void BM_TableMemory(benchmark::State& state)
{
    const int n = int(state.range(0));
    double perAircraft = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Small blocks and the large ones malloc maps by themselves.
        auto heap = [] {
            const struct mallinfo2 m = mallinfo2();
            return double(m.uordblks + m.hblkhd);
        };
        const double before = heap();
        {
            BusySky sky(n, false);
            for (int i = 0; i < n; ++i)
                PANTCPFLPL(sky.w.env, QStringLiteral("T%1:*A:I:1/B738/M-S/C:N0450:EHAM:1230::F350:EDDH:1:5:3:0:EHBK:CS/KLM:DCT SPY DCT RKN:S:150")
                                          .arg(i));
            sky.step();
            PTRAFREFR(sky.w.env);
            perAircraft = (heap() - before) / n;
        }
        state.ResumeTiming();
    }
    state.counters["sizeof_oTraffic"] = double(sizeof(oTraffic));
    state.counters["heap_per_aircraft"] = perAircraft;
}

} // namespace

BENCHMARK(BM_TableMemory)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);
