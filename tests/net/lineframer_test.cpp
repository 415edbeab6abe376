/*
 * Feeds raw bytes to LineFramer in chunks of varying size and checks which lines reach the
 * callback. The framer keeps an unfinished line between calls, so the result depends on the whole
 * sequence of chunks and each test starts with a new framer. Further tests cover the length cap
 * and the memory held, and the last one checks the opposite way, from text to bytes.
 */
#include <QStringList>

#include <gtest/gtest.h>

#include "support/qtprint.h"

#include "net/lineframer.h"

using kelm::LineFramer;

namespace {

// Sends all chunks through the same framer, so a line begun in one chunk can end in a later one.
QStringList feedAll(LineFramer& f, const QList<QByteArray>& chunks)
{
    QStringList out;
    for (const QByteArray& c : chunks)
        f.feed(c, [&](const QString& l) { out << l; });
    return out;
}

} // namespace

TEST(LineFramer, SplitsLinesAsThePeersWriteThem)
{
    struct Case {
        const char* name;
        QList<QByteArray> chunks;
        QStringList expected;
    };
    // Literals such as "\x9f" "e" are split because a hex escape would otherwise take the "e" as
    // another digit. The row with the NUL gives its length, 6, since the bytes would else end at
    // the NUL.
    const Case cases[] = {
        { "CR LF and bare LF", { "%A:1\r\n@B:2\n" }, { "%A:1", "@B:2" } },
        { "empty lines skipped", { "\r\n\n#TMA:B:hi\r\n\r\n" }, { "#TMA:B:hi" } },
        { "line split over reads", { "#TMA:", "B:h", "i\r", "\n" }, { "#TMA:B:hi" } },
        { "partial line waits", { "$CQA:B:RN" }, {} },
        // The line end's CR goes; a CR inside the line is a control character and goes too.
        { "only the CR before LF ends the line", { "a\rb\r\r\n" }, { "ab" } },
        { "UTF-8 decoded", { "#TMA:B:Gr\xc3\xbc\xc3\x9f" "e\n" }, { QStringLiteral("#TMA:B:Grüße") } },
        { "invalid UTF-8 survives, without the NUL", { QByteArray("@\xff\xfe\x00x\n", 6) },
            { QString::fromUtf8("@\xff\xfe", 3) + QStringLiteral("x") } },
    };
    for (const Case& c : cases) {
        // A new framer for each row, or the waiting "$CQA:B:RN" would run into the next row's
        // first line.
        LineFramer f;
        EXPECT_EQ(feedAll(f, c.chunks), c.expected) << c.name;
    }
}

TEST(LineFramer, DropsOverlongLinesAndKeepsGoing)
{
    // With a cap of 16 the second chunk of y brings that line to 20 bytes. The rest of it, up to
    // its line feed, must go as well, or "yyy" would come out as a line. It counts as one drop,
    // the 40 x as the other.
    LineFramer f(16);
    // A complete line over the cap, one that grows past it across reads, then normal lines.
    const QStringList got = feedAll(f, {
        QByteArray(40, 'x') + "\nok1\n",
        QByteArray(10, 'y'), QByteArray(10, 'y'), QByteArray(100, 'y'), "yyy\nok2\r\n",
        QByteArray(16, 'z') + "\r\n", // exactly at the cap, CR not counted
    });
    EXPECT_EQ(got, (QStringList { "ok1", "ok2", QString(16, QLatin1Char('z')) }));
    EXPECT_EQ(f.droppedLines(), 2u);
    EXPECT_EQ(f.pendingBytes(), 0);
}

TEST(LineFramer, MemoryStaysBoundedWithoutLineEnds)
{
    LineFramer f;
    const QByteArray noise(1 << 20, '\x01');
    for (int i = 0; i < 8; ++i)
        f.feed(noise, [](const QString&) { ADD_FAILURE() << "no line in noise"; });
    // Eight chunks of 1 MiB without a line feed go in, yet what is held must stay near the cap.
    EXPECT_LE(f.pendingBytes(), LineFramer::kMaxLineBytes + 1);
}

TEST(LineFramer, FramesOutgoingLinesWithCrLf)
{
    EXPECT_EQ(kelm::frameLine(QStringLiteral("#TMA:B:Grüße")), QByteArray("#TMA:B:Gr\xc3\xbc\xc3\x9f" "e\r\n"));
}
