// The refresh pass over 500, 1,000 and 2,000 traffic, each with a new report (the worst case),
// with the pair prefilter and with the plain all-pairs scan. Goal: under 5 ms at 2,000.
#include <benchmark/benchmark.h>

#include <QRandomGenerator>

#include "traffic/trafficfixture.h"
#include "traffic/trafficrefresh.h"
#include "traffic/trafficupdate.h"

using namespace kelm;
using namespace kelm::test;

namespace {

struct BusySky {
    TrafficWorld w;
    std::vector<double> bearing;
    int round = 0;

    explicit BusySky(int n)
    {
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

void refresh(benchmark::State& state, PairScan scan, int every = 1)
{
    BusySky sky(int(state.range(0)));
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
}

void BM_RefreshPrefiltered(benchmark::State& state)
{
    refresh(state, PairScan::Prefiltered);
}
void BM_RefreshAllPairs(benchmark::State& state)
{
    refresh(state, PairScan::AllPairs);
}

// The network's pace: a report every 5 s per aircraft, so about a third are new at a pass.
void BM_RefreshPrefilteredThird(benchmark::State& state)
{
    refresh(state, PairScan::Prefiltered, 3);
}

} // namespace

BENCHMARK(BM_RefreshPrefilteredThird)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshPrefiltered)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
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
