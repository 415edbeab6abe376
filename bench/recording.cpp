// Recording, protocol log and inspector figures:
// - what recording adds to each protocol line (ns): the session's line signal with the recorder
//   listening, minus the same signal with nothing listening;
// - the protocol log's share (it runs for every line, recording or not);
// - the protocol inspector's cost while shown at 5,000 lines a second: one poll takes the 1,250
//   lines of its 250 ms and puts them on screen; the share of one core is printed.
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

#include <benchmark/benchmark.h>

#include "net/protocollog.h"
#include "net/sessionrecorder.h"
#include "net/tcpsession.h"
#include "net/ui/tflines.h"

using namespace kelm;

namespace {

const QString kLine = QStringLiteral("@N:KLM1234:4521:1:52.30460:4.77752:3000:250:4290772992:25");

void BM_LineSignalNothingListening(benchmark::State& state)
{
    TcpSession session;
    for (auto _ : state)
        emit session.lineReceived(kLine);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineSignalNothingListening);

void BM_LineSignalRecording(benchmark::State& state)
{
    QTemporaryDir dir;
    TcpSession session;
    SessionRecorder recorder(session);
    recorder.start(dir.filePath(QStringLiteral("bench.kelmrec")));
    for (auto _ : state)
        emit session.lineReceived(kLine);
    recorder.stop();
    state.SetItemsProcessed(state.iterations());
    state.counters["bytes_per_line"] = double(QFileInfo(dir.filePath(QStringLiteral("bench.kelmrec"))).size())
        / double(std::max<qint64>(1, recorder.linesRecorded()));
}
BENCHMARK(BM_LineSignalRecording);

void BM_ProtocolLogAppend(benchmark::State& state)
{
    ProtocolLog log;
    for (auto _ : state)
        log.append('<', kLine);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProtocolLogAppend);

// A line as the inspector shows it: formatted by hand, and (for comparison) with QDateTime's
// formatting, which the first version used.
void BM_InspectorLineFormat(benchmark::State& state)
{
    const oLoggedLine l {1, 1'765'716'000'123, '<', kLine};
    for (auto _ : state)
        benchmark::DoNotOptimize(formatLoggedLine(l));
}
BENCHMARK(BM_InspectorLineFormat);

void BM_InspectorLineFormatQDateTime(benchmark::State& state)
{
    const oLoggedLine l {1, 1'765'716'000'123, '<', kLine};
    for (auto _ : state) {
        const QString time = QDateTime::fromMSecsSinceEpoch(l.msUtc, Qt::UTC).toString(QStringLiteral("HH:mm:ss.zzz"));
        benchmark::DoNotOptimize(time + QLatin1Char(' ') + QLatin1Char(l.dir) + QLatin1Char(' ')
                                 + linePrefix(l.line).leftJustified(3) + QStringLiteral("  ") + l.line);
    }
}
BENCHMARK(BM_InspectorLineFormatQDateTime);

// One poll of the shown inspector after 250 ms of lines at 5,000 a second (1,250 lines), with
// and without a filter. cpu_share_% is the poll's time over the 250 ms it covers.
void BM_InspectorPollAt5000LinesPerSecond(benchmark::State& state)
{
    constexpr int kPerPoll = 5000 * TfLines::kPollMs / 1000;
    ProtocolLog log;
    TfLines w(log);
    w.show();
    if (state.range(0) == 1)
        w.setFilter(QStringLiteral("#TM"), QString());
    int n = 0;
    qint64 pollNs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kPerPoll; ++i, ++n)
            log.append('<', i % 10 == 9 ? QStringLiteral("#TMKLM%1:@23850:EHAM tower, with you").arg(n % 300) : kLine);
        state.ResumeTiming();
        clock.start();
        w.poll();
        pollNs += clock.nsecsElapsed();
    }
    state.SetItemsProcessed(state.iterations() * kPerPoll);
    // Wall time of the polls over the 250 ms of lines each one covers.
    state.counters["core_share_%"] = double(pollNs) / double(state.iterations()) / (TfLines::kPollMs * 1e6) * 100.0;
}
BENCHMARK(BM_InspectorPollAt5000LinesPerSecond)->Arg(0)->Arg(1)->ArgName("filtered")->Unit(benchmark::kMicrosecond);

} // namespace
