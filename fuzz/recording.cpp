// libFuzzer target: any bytes read as a session recording, line by line, without harm: every
// line read has its time within bounds and its text within the cap, and writes back to a line
// that reads the same. A time typed at the replay's console reads within bounds or not at all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArrayList>

#include "net/recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& fileLine : bytes.split('\n')) {
        QString error;
        const auto r = kelm::parseRecordingLine(fileLine, &error);
        if (!r)
            continue;
        if (r->ms < 0 || r->ms > kelm::kRecordingMaxMs || (r->dir != '<' && r->dir != '>') || r->line.isEmpty()
            || r->line.toUtf8().size() > 3 * kelm::kRecordingMaxLineBytes)
            std::abort();
        // Bytes that are not UTF-8 come back as U+FFFD (three bytes each): such a line may be
        // written longer than a line is read.
        if (r->line.toUtf8().size() > kelm::kRecordingMaxLineBytes)
            continue;
        QByteArray again;
        kelm::appendRecordingLine(again, r->ms, r->dir, r->line);
        const auto back = kelm::parseRecordingLine(again.chopped(1), nullptr);
        if (!back || back->ms != r->ms || back->dir != r->dir || back->line != r->line)
            std::abort();
    }
    const auto t = kelm::parseRecordingTime(QString::fromUtf8(bytes.left(64)));
    if (t && (*t < 0 || *t > kelm::kRecordingMaxMs))
        std::abort();
    return 0;
}
