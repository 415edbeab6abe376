#pragma once
// A recording of one busy hour, written for replay tests and benchmarks: `lines` received lines
// spread evenly over the hour, position reports of `stations` aircraft with a flight plan each.
#include <QFile>
#include <QString>

#include "net/recording.h"

namespace kelm::test {

inline bool writeHourRecording(const QString& path, int lines = 200'000, int stations = 1'000)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray out = QByteArray(kRecordingMagic) + "\n# started 2026-12-14T12:00:00.000Z\n";
    for (int i = 0; i < lines; ++i) {
        const qint64 ms = qint64(i) * 3'600'000 / lines;
        const int n = i % stations;
        const QString line = i < stations
            ? QStringLiteral("$FPKLM%1:*A:I:B738:250:EHAM:::FL100:EGLL:::::::::").arg(n)
            : QStringLiteral("@N:KLM%1:2000:1:%2:%3:3000:250:0:0").arg(n).arg(52 + (i % 997) * 1e-3, 0, 'f', 5).arg(4.7, 0, 'f', 5);
        appendRecordingLine(out, ms, '<', line);
        if (out.size() > (1 << 20)) {
            f.write(out);
            out.clear();
        }
    }
    return f.write(out) == out.size();
}

} // namespace kelm::test
