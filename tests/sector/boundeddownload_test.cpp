// Every download is held to its cap by the bytes that actually arrive and ends by its deadline,
// whatever the server declares or however slowly it sends: chunked bodies without end, lengths
// that lie, bodies without a length, and hosts that trickle a byte at a time.
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "sector/boundeddownload.h"
#include "support/rawhttp.h"

namespace kelm {
namespace {

using test::RawHttp;

struct Fetched {
    BoundedDownload::Outcome outcome;
    qint64 received;
    qint64 kept;
    qint64 ms;
};

Fetched fetch(RawHttp& server, DownloadLimits limits)
{
    QNetworkAccessManager nam;
    QElapsedTimer t;
    t.start();
    BoundedDownload d(nam, QNetworkRequest(server.url()), limits);
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.done(); }, 20000));
    return { d.outcome(), d.received(), d.body().size(), t.elapsed() };
}

TEST(BoundedDownload, AChunkedBodyIsStoppedAtTheCap)
{
    RawHttp server(RawHttp::Mode::Chunked);
    const qint64 cap = 1024 * 1024;
    const Fetched r = fetch(server, { cap, 5000, 15000 });
    EXPECT_EQ(r.outcome, BoundedDownload::Outcome::TooLarge);
    EXPECT_LE(r.received, cap + BoundedDownload::kSliceBytes); // stopped within one slice of the cap
    EXPECT_EQ(r.kept, 0);
    // The server was not read far past the cap either (Qt's read buffer is bounded).
    EXPECT_LT(server.bytesSent, 16 * cap + RawHttp::kernelBuffering());
}

TEST(BoundedDownload, ABodyWithoutALengthIsStoppedAtTheCap)
{
    RawHttp server(RawHttp::Mode::Endless);
    const qint64 cap = 512 * 1024;
    const Fetched r = fetch(server, { cap, 5000, 15000 });
    EXPECT_EQ(r.outcome, BoundedDownload::Outcome::TooLarge);
    EXPECT_LE(r.received, cap + BoundedDownload::kSliceBytes);
    EXPECT_LT(server.bytesSent, 16 * cap + RawHttp::kernelBuffering());
}

TEST(BoundedDownload, ALengthThatLiesGivesNoMoreThanTheCap)
{
    RawHttp server(RawHttp::Mode::Lying);
    const qint64 cap = 512 * 1024;
    const Fetched r = fetch(server, { cap, 5000, 15000 });
    // Qt takes the declared 1000 bytes and no more: whatever came after is not kept.
    EXPECT_LE(r.received, cap);
    EXPECT_LE(r.kept, 1000);
}

TEST(BoundedDownload, AHostThatTricklesEndsAtTheDeadline)
{
    // One byte every 100 ms restarts the idle time-out (1 s) for ever; the deadline does not.
    RawHttp server(RawHttp::Mode::Trickle, 100);
    const Fetched r = fetch(server, { 1024 * 1024, 1000, 1500 });
    EXPECT_EQ(r.outcome, BoundedDownload::Outcome::TimedOut);
    EXPECT_GE(r.ms, 1400);
    EXPECT_LT(r.ms, 5000);
    EXPECT_GT(server.bytesSent, 3); // it really was sending all along
}

TEST(BoundedDownload, ASinkGetsTheSlicesAsTheyArrive)
{
    RawHttp server(RawHttp::Mode::Chunked);
    QNetworkAccessManager nam;
    qint64 sunk = 0;
    int calls = 0;
    BoundedDownload d(nam, QNetworkRequest(server.url()), { 256 * 1024, 5000, 15000 }, nullptr,
        [&](const QByteArray& slice) {
            sunk += slice.size();
            ++calls;
            EXPECT_LE(slice.size(), BoundedDownload::kSliceBytes);
            return true;
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.done(); }, 20000));
    EXPECT_EQ(d.outcome(), BoundedDownload::Outcome::TooLarge);
    EXPECT_LE(sunk, 256 * 1024);
    EXPECT_GE(calls, 4);
    EXPECT_TRUE(d.body().isEmpty());
}

} // namespace
} // namespace kelm
