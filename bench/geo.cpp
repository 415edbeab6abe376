// Geodesy and projection costs: FQDM and FGEOPOSBRGDST beside GeographicLib's Inverse and
// Direct on the same inputs (the goal is at most half of GeographicLib's time), FLINEC,
// coordinate text parsing and the navaid name look-up.
#include <cmath>
#include <ctime>
#include <random>
#include <vector>

#include <GeographicLib/Geodesic.hpp>
#include <benchmark/benchmark.h>

#include "geo/vectorstate.h"
#include "geo/geodesy.h"
#include "geo/linepath.h"
#include "geo/navaidlookup.h"

using namespace kelm;

namespace {

// Pairs in each cached set, and so the calls one loop function makes per pass. The per-call times
// and item counts below rely on that equality.
constexpr int kN = 1024;

// Each benchmark calls this before it times anything, so its figures don't depend on which
// benchmark ran before it.
void cleanVectorState()
{
    clearVectorState();
}

// One input for both problems: the inverse ones use a and b, the direct ones a with dist (nautical
// miles) and bear (degrees). dist and bear are drawn on their own and don't describe the way from
// a to b.
struct Pair {
    oGeoPos a, b;
    double dist, bear;
};

oGeoPos at(double lat, double lon)
{
    oGeoPos g;
    g.LAT = lat;
    g.LON = lon;
    return g;
}

// Pairs spread over the globe, or within a few hundred miles as on a radar screen.
const std::vector<Pair>& pairs(bool regional)
{
    static std::vector<Pair> cache[2];
    // The bool picks the slot: 0 for the globe, 1 for regional. Each slot is filled on first use
    // and then shared.
    auto& v = cache[regional];
    if (v.empty()) {
        // A fixed seed, taken afresh for each set, so a set doesn't depend on which one was asked
        // for first.
        std::mt19937_64 rng(42);
        std::uniform_real_distribution<double> u(-1, 1);
        for (int i = 0; i < kN; ++i) {
            // The arcsine spreads points evenly by area instead of crowding them at the poles: a
            // draw of 0.5 gives 30 degrees, and half a hemisphere lies below that. The factor 0.8
            // keeps regional latitudes within 72 degrees, so the offset of up to 3 below can't
            // pass a pole.
            const double lat = std::asin(u(rng)) * 180 / M_PI * (regional ? 0.8 : 1);
            const double lon = 180 * u(rng);
            Pair p;
            p.a = at(lat, lon);
            p.b = regional ? at(lat + 3 * u(rng), lon + 4 * u(rng))
                           : at(std::asin(u(rng)) * 180 / M_PI, 180 * u(rng));
            // A draw from -1 to 1 becomes 0 to 500 miles regionally or 0 to 10,000 globally; a
            // draw of 0 gives 250 or 5000.
            p.dist = regional ? 250 * (u(rng) + 1) : 5000 * (u(rng) + 1);
            p.bear = 180 * (u(rng) + 1);
            v.push_back(p);
        }
    }
    return v;
}

const GeographicLib::Geodesic& wgs84()
{
    return GeographicLib::Geodesic::WGS84();
}

// The sum has no meaning of its own. It makes every result count, so the compiler can't drop the
// calls.
double ours_inverse(const std::vector<Pair>& v)
{
    double sum = 0;
    for (const Pair& p : v) {
        const oQDM q = FQDM(p.a, p.b);
        sum += q.DIST + q.BEAR;
    }
    return sum;
}

// Adds metres and degrees, so its sum is not comparable with that of ours_inverse; only the times
// are.
double theirs_inverse(const std::vector<Pair>& v)
{
    double sum = 0;
    for (const Pair& p : v) {
        double s12, azi1, azi2;
        wgs84().Inverse(p.a.LAT, p.a.LON, p.b.LAT, p.b.LON, s12, azi1, azi2);
        sum += s12 + azi1;
    }
    return sum;
}

double ours_direct(const std::vector<Pair>& v)
{
    double sum = 0;
    for (const Pair& p : v) {
        const oGeoPos g = FGEOPOSBRGDST(p.a, p.dist, p.bear);
        sum += g.LAT + g.LON;
    }
    return sum;
}

double theirs_direct(const std::vector<Pair>& v)
{
    double sum = 0;
    for (const Pair& p : v) {
        double lat2, lon2;
        // GeographicLib takes metres, so the conversion from miles is timed along with its call.
        wgs84().Direct(p.a.LAT, p.a.LON, p.bear, p.dist * kMetresPerNm, lat2, lon2);
        sum += lat2 + lon2;
    }
    return sum;
}

// CPU time of this thread in nanoseconds: steadier than wall time on a shared machine.
double threadNs()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// Times ours and GeographicLib's alternately on the same inputs in one run and reports both
// per call and their ratio.
template <class Ours, class Theirs>
void sideBySide(benchmark::State& state, bool regional, Ours ours, Theirs theirs)
{
    cleanVectorState();
    // Fetched before the loop, so that generating the pairs is never timed.
    const auto& v = pairs(regional);
    double tOurs = 0, tTheirs = 0;
    std::int64_t calls = 0;
    for (auto _ : state) {
        const double t0 = threadNs();
        benchmark::DoNotOptimize(ours(v));
        // This reading ends our share and starts theirs. Alternating within each pass lets a
        // change in machine speed touch both sides alike.
        const double t1 = threadNs();
        benchmark::DoNotOptimize(theirs(v));
        const double t2 = threadNs();
        tOurs += t1 - t0;
        tTheirs += t2 - t1;
        // Counts the calls of one side, not both, as each total is divided by it separately.
        calls += kN;
    }
    state.counters["ours_ns"] = tOurs / calls;
    state.counters["geographiclib_ns"] = tTheirs / calls;
    // Below 1 means ours is faster; 0.5 or less meets the goal.
    state.counters["ratio"] = tOurs / tTheirs;
}

void BM_FQDM_vs_GeographicLibInverse(benchmark::State& state)
{
    cleanVectorState();
    sideBySide(state, state.range(0) != 0, ours_inverse, theirs_inverse);
}
BENCHMARK(BM_FQDM_vs_GeographicLibInverse)->ArgName("regional")->Arg(0)->Arg(1);

void BM_FGEOPOSBRGDST_vs_GeographicLibDirect(benchmark::State& state)
{
    cleanVectorState();
    sideBySide(state, state.range(0) != 0, ours_direct, theirs_direct);
}
BENCHMARK(BM_FGEOPOSBRGDST_vs_GeographicLibDirect)->ArgName("regional")->Arg(0)->Arg(1);

void BM_FQDM(benchmark::State& state)
{
    cleanVectorState();
    const auto& v = pairs(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(ours_inverse(v));
    state.SetItemsProcessed(state.iterations() * kN);
}
BENCHMARK(BM_FQDM);

void BM_FGEOPOSBRGDST(benchmark::State& state)
{
    cleanVectorState();
    const auto& v = pairs(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(ours_direct(v));
    state.SetItemsProcessed(state.iterations() * kN);
}
BENCHMARK(BM_FGEOPOSBRGDST);

// One sector item projected, unturned (the usual case) and turned by a rotation.
void BM_FLINEC(benchmark::State& state)
{
    cleanVectorState();
    MapFrame frame;
    frame.RGEO = at(52, 5);
    frame.NRDRROT = static_cast<qint32>(state.range(0));
    std::vector<oLinePath> items;
    for (const Pair& p : pairs(true)) {
        oLinePath l;
        // Keeps only the offset between the two points and moves it to the frame's centre, so
        // items start between 49 and 55 north and 1 and 9 east.
        l.FRGEO = at(52 + (p.b.LAT - p.a.LAT), 5 + (p.b.LON - p.a.LON));
        l.TOGEO = at(l.FRGEO.LAT + 0.05, l.FRGEO.LON + 0.05);
        items.push_back(l);
    }
    for (auto _ : state) {
        for (oLinePath& l : items)
            projectLinePath(frame, frame.RGEO, l, 0, false);
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * items.size());
    // An inverted rate is time divided by count, here seconds per item: 1024 items in 102.4
    // microseconds show as 100n.
    state.counters["ns_per_call"] = benchmark::Counter(
        double(state.iterations() * items.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_FLINEC)->ArgName("rotation")->Arg(0)->Arg(15);

// FLINEC returning a copy, as callers with a const item use it.
void BM_FLINEC_copy(benchmark::State& state)
{
    cleanVectorState();
    MapFrame frame;
    frame.RGEO = at(52, 5);
    oLinePath l;
    l.FRGEO = FGEOTOSTR(52.3, 5.1);
    l.TOGEO = FGEOTOSTR(52.4, 5.2);
    l.CDESC = QStringLiteral("SPY");
    for (auto _ : state)
        benchmark::DoNotOptimize(FLINEC(frame, frame.RGEO, l, 0, false));
}
BENCHMARK(BM_FLINEC_copy);

void BM_FSTRTOGEO(benchmark::State& state)
{
    cleanVectorState();
    const QString lat = QStringLiteral("N052.18.29.120");
    const QString lon = QStringLiteral("E004.45.50.880");
    for (auto _ : state)
        benchmark::DoNotOptimize(FSTRTOGEO(lat, lon));
}
BENCHMARK(BM_FSTRTOGEO);

// A name look-up among 5000 fixes: the linear search and the index.
void BM_NameLookUp(benchmark::State& state)
{
    cleanVectorState();
    // Only fix is filled; the other three tables stay empty.
    QVector<oLinePath> vor, ndb, fix, vfr;
    for (int i = 0; i < 5000; ++i) {
        oLinePath p;
        p.FRGEO = at(50 + i * 1e-3, 5);
        // Padded to four digits, so the names run from F0000 to F4999.
        p.CDESC = QStringLiteral("F%1").arg(i, 4, 10, QLatin1Char('0'));
        fix.append(p);
    }
    // Sits at position 2500, so a linear scan passes about half the table before the match.
    const QString name = QStringLiteral("F2500");
    if (state.range(0) == 0) {
        for (auto _ : state)
            benchmark::DoNotOptimize(FFINDPATHFROMTEXT(name, vor, ndb, fix, vfr));
    } else {
        // Built outside the loop: the indexed figure is the look-up alone, without the cost of
        // building the index.
        const NavaidIndex index(vor, ndb, fix, vfr);
        for (auto _ : state)
            benchmark::DoNotOptimize(index.find(name));
    }
}
BENCHMARK(BM_NameLookUp)->ArgName("indexed")->Arg(0)->Arg(1);

} // namespace
