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
