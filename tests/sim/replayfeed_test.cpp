// Playing a session recording back through the server: what is passed on, bad files, seeking,
// late-comers and the console.
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "support/qtprint.h"

#include "memberstore.h"
#include "replayconsole.h"
#include "replayfeed.h"
#include "simserver.h"

using namespace kelm::sim;

namespace {

struct Watcher : SimStation {
    explicit Watcher(const char* call)
    {
        callsign = QString::fromLatin1(call);
        kind = Kind::Atc;
    }
    void deliver(const QString& line) override { got << line; }
    QStringList got;
};

QString writeFile(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("r.kelmrec"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

const QByteArray kHead = "# KELM ATC session recording 1\n# started 2026-12-14T12:00:00.000Z\n";

} // namespace

TEST(ReplayFeed, PassesOnWhatTheClientReceivedAndNamesTheFirstBadLine)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, kHead
        + "0.000 > #AAEHAA_CTR:SERVER:Ann:100001:****:1:B\n"        // 3: sent: not played
        + "0.100 < !SSERVER:EHAA_CTR::tok\n"                       // 4: its own sign-on
        + "0.200 < !RSERVER:EHAA_CTR:ATC::5:0:127.0.0.1\n"
        + "0.300 < @N:KLM1:2000:1:52.1:4.7:3000:250:0:0\n"          // 6
        + "0.350 @N:KLM2:2000:1:52.1:4.7:3000:250:0:0\n"            // 7: garbled
        + "0.400 < $CQEHAM_TWR:EHAA_CTR:INF\n"                      // a query put to it
        + "0.200 < @N:KLM3:2000:1:52.1:4.7:3000:250:0:0\n"          // 9: time goes back
        + "0.500 < #TMEHAM_TWR:@23850:hello\\x5c there\n"
        + "0.600 < %EHAM_TWR:18850:4:100:5:52.3:4.7:0\n"
        + "0.700 < @N:KLM4:2000:1:52.1:4.7:30");                    // 12: cut off
    SimServer server(MemberStore {});
    Watcher w("EHAM_APP");
    ASSERT_TRUE(server.addStation(&w));
    ReplayFeed feed(server);
    ASSERT_TRUE(feed.open(path));
    QStringList bad;
    QObject::connect(&feed, &ReplayFeed::badLine, [&](const QString& b) { bad << b; });
    bool finished = false;
    QObject::connect(&feed, &ReplayFeed::finished, [&] { finished = true; });
    ASSERT_TRUE(feed.setSpeed(16));
    feed.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 3000));
    EXPECT_EQ(w.got, (QStringList { QStringLiteral("@N:KLM1:2000:1:52.1:4.7:3000:250:0:0"),
                         QStringLiteral("#TMEHAM_TWR:@23850:hello\\ there"),
                         QStringLiteral("%EHAM_TWR:18850:4:100:5:52.3:4.7:0") }));
    ASSERT_EQ(bad.size(), 1); // only the first is reported
    EXPECT_TRUE(bad.first().startsWith(QLatin1String("line 7: no direction"))) << bad.first().toStdString();
    EXPECT_EQ(feed.firstBadLine(), bad.first());
    EXPECT_TRUE(feed.isFinished());
    EXPECT_FALSE(ReplayFeed(server).open(dir.filePath(QStringLiteral("missing.kelmrec"))));
}

TEST(ReplayFeed, PlaysAtTheRecordedTimesDividedByTheSpeed)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, kHead
        + "0.000 < @N:KLM1:2000:1:52.1:4.7:3000:250:0:0\n"
        + "1.600 < @N:KLM1:2000:1:52.2:4.7:3000:250:0:0\n"
        + "3.200 < @N:KLM1:2000:1:52.3:4.7:3000:250:0:0\n");
    SimServer server(MemberStore {});
    Watcher w("EHAM_APP");
    ASSERT_TRUE(server.addStation(&w));
    ReplayFeed feed(server);
    ASSERT_TRUE(feed.open(path));
    feed.setSpeed(16);
    QList<qint64> at;
    QElapsedTimer clock;
    clock.start();
    feed.play();
    qsizetype seen = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (; seen < w.got.size(); ++seen)
            at << clock.elapsed();
        return seen >= 3;
    }, 3000));
    // Never early; late only by the event loop's slack.
    EXPECT_GE(at[1], 100);
    EXPECT_LT(at[1], 100 + 250);
    EXPECT_GE(at[2], 200);
    EXPECT_LT(at[2], 200 + 250);
}

TEST(ReplayFeed, SeekingShowsThePictureOfThatMoment)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, kHead
        + "0.100 < @N:KLM1:2000:1:52.1:4.7:3000:250:0:0\n"
        + "0.200 < $FPKLM1:*A:I:B738:250:EHAM:::FL100:EGLL:::::::::\n"
        + "1.000 < @N:KLM2:2000:1:52.2:4.7:3000:250:0:0\n"
        + "2.000 < #DPKLM1\n"
        + "3.000 < @N:KLM2:2000:1:52.3:4.7:3000:250:0:0\n"
        + "4.000 < #TMEHAM_TWR:@23850:later\n");
    SimServer server(MemberStore {});
    Watcher w("EHAM_APP");
    ASSERT_TRUE(server.addStation(&w));
    ReplayFeed feed(server);
    ASSERT_TRUE(feed.open(path));

    feed.seek(2500); // paused: KLM1 has left by then, KLM2 is at its first report
    EXPECT_EQ(w.got, QStringList { QStringLiteral("@N:KLM2:2000:1:52.2:4.7:3000:250:0:0") });
    EXPECT_EQ(feed.positionMs(), 2500);

    w.got.clear();
    feed.seek(500); // back: KLM2 is not there yet, KLM1 is, with its flight plan
    EXPECT_TRUE(w.got.contains(QStringLiteral("#DPKLM2")));
    EXPECT_TRUE(w.got.contains(QStringLiteral("@N:KLM1:2000:1:52.1:4.7:3000:250:0:0")));
    EXPECT_TRUE(w.got.contains(QStringLiteral("$FPKLM1:*A:I:B738:250:EHAM:::FL100:EGLL:::::::::")));
    EXPECT_EQ(w.got.size(), 3);

    // A controller signing on now sees the same picture at once.
    Watcher late("EHAM_TWR");
    ASSERT_TRUE(server.addStation(&late));
    EXPECT_EQ(late.got.size(), 2);

    // And the playback goes on from there, not from the start.
    w.got.clear();
    feed.setSpeed(64);
    feed.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return feed.isFinished(); }, 3000));
    EXPECT_EQ(w.got.first(), QStringLiteral("@N:KLM2:2000:1:52.2:4.7:3000:250:0:0"));
    EXPECT_EQ(w.got.last(), QStringLiteral("#TMEHAM_TWR:@23850:later"));
    EXPECT_EQ(w.got.size(), 4);
    server.removeStation(&late);
    server.removeStation(&w);
}

TEST(ReplayConsole, CommandsChangeThePlayback)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, kHead + "0.000 < #TMA:B:x\n3600.000 < #TMA:B:y\n");
    SimServer server(MemberStore {});
    ReplayFeed feed(server);
    ASSERT_TRUE(feed.open(path));
    ReplayConsole console(feed);

    EXPECT_TRUE(console.command(QStringLiteral("16x")).contains(QLatin1String("16x")));
    EXPECT_EQ(feed.speed(), 16);
    EXPECT_TRUE(console.command(QStringLiteral("speed 4")).contains(QLatin1String("4x")));
    EXPECT_TRUE(console.command(QStringLiteral("1000x")).startsWith(QLatin1String("speed:")));
    EXPECT_EQ(feed.speed(), 4);

    EXPECT_TRUE(console.command(QStringLiteral("seek 12:30")).contains(QLatin1String("paused at 12:30.0")));
    EXPECT_EQ(feed.positionMs(), 750'000);
    console.command(QStringLiteral("-30"));
    EXPECT_EQ(feed.positionMs(), 720'000);
    console.command(QStringLiteral("s 1:00:00"));
    EXPECT_EQ(feed.positionMs(), 3'600'000);
    EXPECT_TRUE(console.command(QStringLiteral("seek soon")).startsWith(QLatin1String("seek TIME")));
    EXPECT_EQ(feed.positionMs(), 3'600'000);

    console.command(QStringLiteral("seek 10"));
    EXPECT_TRUE(console.command(QStringLiteral("play")).startsWith(QLatin1String("playing")));
    EXPECT_TRUE(feed.isPlaying());
    EXPECT_TRUE(console.command(QStringLiteral("pause")).startsWith(QLatin1String("paused")));
    EXPECT_FALSE(feed.isPlaying());
    EXPECT_TRUE(console.command(QStringLiteral("jump")).startsWith(QLatin1String("unknown command")));
}
