// kelm-sim's replay on a one-hour recording of 200,000 lines (1,000 aircraft):
// - lines read per second by the playback's reader, and by a reader that asks QFile::readLine for
//   room for the longest possible line on every line (the way the first version read);
// - the time a seek from the start to the end of the hour takes on its worker (the server's
//   event loop is free meanwhile), and the same seek done line by line with the first version's
//   reading, which held the event loop for all of it.
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "support/hourrecording.h"

#include "net/recording.h"
#include "replayfeed.h"
#include "replayreader.h"

using namespace kelm;
using namespace kelm::sim;

namespace {

constexpr int kLines = 200'000;

const QString& hourPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("hour.kelmrec"));
        kelm::test::writeHourRecording(p, kLines);
        return p;
    }();
    return path;
}

void BM_ReplayReadLines(benchmark::State& state)
{
    qint64 lines = 0;
    for (auto _ : state) {
        ReplayReader r;
        r.open(hourPath());
        QByteArrayView line;
        while (r.next(&line) != ReplayReader::Status::End) {
            benchmark::DoNotOptimize(parseRecordingLine(line, nullptr));
            ++lines;
        }
    }
    state.SetItemsProcessed(lines);
}
BENCHMARK(BM_ReplayReadLines)->Unit(benchmark::kMillisecond);

void BM_ReplayReadLinesFullSizeReadLine(benchmark::State& state)
{
    qint64 lines = 0;
    for (auto _ : state) {
        QFile f(hourPath());
        f.open(QIODevice::ReadOnly);
        while (!f.atEnd()) {
            QByteArray raw = f.readLine(kRecordingMaxFileLineBytes + 2);
            raw.chop(1);
            benchmark::DoNotOptimize(parseRecordingLine(raw, nullptr));
            ++lines;
        }
    }
    state.SetItemsProcessed(lines);
}
BENCHMARK(BM_ReplayReadLinesFullSizeReadLine)->Unit(benchmark::kMillisecond);

// The seek's whole work: from the start to the end of the hour, building the picture.
void BM_ReplaySeekOneHour(benchmark::State& state)
{
    for (auto _ : state) {
        ReplayFeed::SeekResult r = ReplayFeed::readTo(hourPath(), ReplayCursor {}, ReplayPicture {}, 3'600'000);
        benchmark::DoNotOptimize(r.picture.lines.size());
    }
}
BENCHMARK(BM_ReplaySeekOneHour)->Unit(benchmark::kMillisecond);

void BM_ReplaySeekOneHourFullSizeReadLine(benchmark::State& state)
{
    for (auto _ : state) {
        QFile f(hourPath());
        f.open(QIODevice::ReadOnly);
        ReplayPicture picture;
        while (!f.atEnd()) {
            QByteArray raw = f.readLine(kRecordingMaxFileLineBytes + 2);
            raw.chop(1);
            if (auto rec = parseRecordingLine(raw, nullptr))
                picture.remember(rec->line);
        }
        benchmark::DoNotOptimize(picture.lines.size());
    }
}
BENCHMARK(BM_ReplaySeekOneHourFullSizeReadLine)->Unit(benchmark::kMillisecond);

} // namespace
