// METAR decoding: the whole corpus of real reports (tests/weather/data/metars.tsv) decoded per
// iteration; items/s is reports per second.
#include <benchmark/benchmark.h>

#include "weather/metaranalyze.h"
#include "weather/metarlist.h"
#include "weather/metarcorpus.h" // tests/weather: the corpus reader

namespace {

void BM_DecodeCorpus(benchmark::State& state)
{
    const QStringList lines = kelm::test::metarCorpusLines();
    if (lines.isEmpty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    for (auto _ : state) {
        for (const QString& l : lines)
            benchmark::DoNotOptimize(kelm::FMETARANALYZE(kelm::oMetar{}, l));
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(BM_DecodeCorpus)->Unit(benchmark::kMillisecond);

// A whole downloaded list evaluated against 300 sector airports (each with two runway ends).
void BM_EvaluateList(benchmark::State& state)
{
    const QStringList lines = kelm::test::metarCorpusLines();
    if (lines.isEmpty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    const QString list = lines.join(QLatin1Char(';'));
    QList<kelm::oAirport> airports;
    for (qsizetype i = 0; i < lines.size() && airports.size() < 300; i += 30) {
        kelm::oAirport ap;
        ap.ICAO = lines[i].left(4);
        ap.LAUTRW = true;
        ap.ARW.resize(2);
        ap.ARW[1].CRS = 180;
        airports.append(ap);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(kelm::evaluateMetarList(list, airports));
    state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(BM_EvaluateList)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The naive decoding for comparison: every group of the line split into a list and read in turn,
// a later group overriding an earlier one.
void BM_DecodeCorpusNaive(benchmark::State& state)
{
    const QStringList lines = kelm::test::metarCorpusLines();
    for (auto _ : state) {
        for (const QString& l : lines) {
            kelm::oMetar m;
            for (const QString& g : l.trimmed().split(QLatin1Char(' '))) {
                bool ok = false;
                if (g.startsWith(QLatin1Char('Q'))) {
                    m.QNH = g.mid(1).toDouble(&ok);
                    if (!ok)
                        m.QNH = 1013;
                } else if (g.startsWith(QLatin1Char('A')) && g.size() == 5) {
                    m.QNH = g.mid(1).toDouble(&ok);
                    m.QNH = (ok ? m.QNH : 2992) / 100;
                }
                if (g.contains(QLatin1String("KT")) || g.contains(QLatin1String("MPS"))) {
                    const int d = g.left(3).toInt(&ok);
                    m.WNDDIR = ok ? d : -1;
                    m.WND = (ok ? QStringLiteral("%1 ").arg(d, 3, 10, QLatin1Char('0')) : g.left(3)) + QLatin1Char(' ') + g.mid(3);
                    if (g.mid(3, 2).toInt() == 0)
                        m.WND = QStringLiteral("CALM");
                }
            }
            benchmark::DoNotOptimize(m);
        }
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(BM_DecodeCorpusNaive)->Unit(benchmark::kMillisecond);

} // namespace
