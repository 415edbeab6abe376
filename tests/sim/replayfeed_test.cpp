// Playing a session recording back through the server: what is passed on, bad files, seeking,
// late-comers and the console.
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "support/hourrecording.h"
#include "support/linepeer.h"
#include "support/qtprint.h"
#include "support/simsession.h"

#include "memberstore.h"
#include "replayconsole.h"
#include "replayfeed.h"
#include "replaypicture.h"
#include "simserver.h"

using namespace kelm::sim;

namespace {

// Plays small hand-written recordings through a ReplayFeed into a SimServer and compares what an
// in-process station is sent, line by line. The server calls the station's deliver(), which
// appends to got, so these tests need no socket. Each recording goes into a temporary directory,
// is opened and is then driven by play(), seek() or console commands, with qWaitFor() running the
// event loop while the feed works. The byte limit is tested on ReplayPicture alone, and the last
// test signs a real socket peer on while seeks are under way.
struct Watcher : SimStation {
    explicit Watcher(const char* call)
    {
        callsign = QString::fromLatin1(call);
        kind = Kind::Atc;
    }
    void deliver(const QString& line) override { got << line; }
    QStringList got;
};

// The file name is fixed, so a second call with the same directory replaces the first recording.
// The QFile closes as the function returns, so the text is on disk before a caller opens the path.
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
    QStringList bad;
    // Connected before open(), so that a bad line is caught whether it is reported on opening or
    // during playback.
    QObject::connect(&feed, &ReplayFeed::badLine, [&](const QString& b) { bad << b; });
    ASSERT_TRUE(feed.open(path));
    bool finished = false;
    QObject::connect(&feed, &ReplayFeed::finished, [&] { finished = true; });
    // At 16x the last stamp, 0.700 s, is due after about 44 ms, far inside the 3 s wait below.
    ASSERT_TRUE(feed.setSpeed(16));
    feed.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 3000));
    EXPECT_EQ(w.got, (QStringList { QStringLiteral("@N:KLM1:2000:1:52.1:4.7:3000:250:0:0"),
                         QStringLiteral("#TMEHAM_TWR:@23850:hello\\ there"),
                         QStringLiteral("%EHAM_TWR:18850:4:100:5:52.3:4.7:0") }));
    // ASSERT, because the checks below index bad[0] to bad[2], which exist only when there are
    // three entries.
    ASSERT_EQ(bad.size(), 3) << bad.join('\n').toStdString();
    EXPECT_TRUE(bad[0].startsWith(QLatin1String("line 7: no direction"))) << bad[0].toStdString();
    EXPECT_TRUE(bad[1].startsWith(QLatin1String("line 9: time goes back"))) << bad[1].toStdString();
    EXPECT_TRUE(bad[2].startsWith(QLatin1String("line 12: cut off"))) << bad[2].toStdString();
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
    // At 16x the records at 1.600 s and 3.200 s are due 100 ms and 200 ms after play().
    feed.setSpeed(16);
    QList<qint64> at;
    QElapsedTimer clock;
    // Started before play(): a clock started afterwards would read low, and a punctual line could
    // look early.
    clock.start();
    feed.play();
    qsizetype seen = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // The predicate is polled, so a stamp says when a line was noticed, which is at or after
        // its delivery. The loop stamps each new line once, which keeps at in step with w.got.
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

    // The position moves at once, while the picture is still being read, so the wait is for
    // isSeeking() to end. The outcome is returned for the caller to assert, since ASSERT macros
    // work only in functions returning void.
    const auto seekTo = [&](qint64 ms) {
        feed.seek(ms);
        EXPECT_EQ(feed.positionMs(), ms);
        return QTest::qWaitFor([&] { return !feed.isSeeking(); }, 5000);
    };
    ASSERT_TRUE(seekTo(2500)); // paused: KLM1 has left by then, KLM2 is at its first report
    // KLM1 came at 0.100 s and left at 2.000 s, so a jump over both shows nothing of it, not even
    // its leave.
    EXPECT_EQ(w.got, QStringList { QStringLiteral("@N:KLM2:2000:1:52.2:4.7:3000:250:0:0") });
    EXPECT_EQ(feed.positionMs(), 2500);

    w.got.clear();
    ASSERT_TRUE(seekTo(500)); // back: KLM2 is not there yet, KLM1 is, with its flight plan
    // The watcher was shown KLM2 by the first seek, so going back before its first report at 1.000
    // s has to take it away again. That leave and KLM1's two lines make the three counted below.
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
    // From 500 ms on, four records are left, at 1, 2, 3 and 4 s. At 64x the remaining 3.5 s take
    // about 55 ms.
    feed.setSpeed(64);
    feed.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return feed.isFinished(); }, 3000));
    EXPECT_EQ(w.got.first(), QStringLiteral("@N:KLM2:2000:1:52.2:4.7:3000:250:0:0"));
    EXPECT_EQ(w.got.last(), QStringLiteral("#TMEHAM_TWR:@23850:later"));
    EXPECT_EQ(w.got.size(), 4);
    // Both watchers are destroyed before server, so they are taken out while they still exist.
    server.removeStation(&late);
    server.removeStation(&w);
}

TEST(ReplayConsole, CommandsChangeThePlayback)
{
    QTemporaryDir dir;
    // Two records an hour apart make the recording long enough for the seeks below, up to 1:00:00.
    const QString path = writeFile(dir, kHead + "0.000 < #TMA:B:x\n3600.000 < #TMA:B:y\n");
    SimServer server(MemberStore {});
    ReplayFeed feed(server);
    ASSERT_TRUE(feed.open(path));
    ReplayConsole console(feed);

    EXPECT_TRUE(console.command(QStringLiteral("16x")).contains(QLatin1String("16x")));
    EXPECT_EQ(feed.speed(), 16);
    EXPECT_TRUE(console.command(QStringLiteral("speed 4")).contains(QLatin1String("4x")));
    // A refused speed leaves the old one in force, here the 4 set just before.
    EXPECT_TRUE(console.command(QStringLiteral("1000x")).startsWith(QLatin1String("speed:")));
    EXPECT_EQ(feed.speed(), 4);

    EXPECT_TRUE(console.command(QStringLiteral("seek 12:30")).contains(QLatin1String("paused at 12:30.0")));
    // 12 min 30 s is 750 s, and the "-30" that follows is relative: 750 - 30 = 720 s.
    EXPECT_EQ(feed.positionMs(), 750'000);
    console.command(QStringLiteral("-30"));
    EXPECT_EQ(feed.positionMs(), 720'000);
    console.command(QStringLiteral("s 1:00:00"));
    EXPECT_EQ(feed.positionMs(), 3'600'000);
    // A time that cannot be read gets the usage text and does not move the position.
    EXPECT_TRUE(console.command(QStringLiteral("seek soon")).startsWith(QLatin1String("seek TIME")));
    EXPECT_EQ(feed.positionMs(), 3'600'000);

    // Away from the end first: from 0:10 nearly an hour is left, so the playback cannot run out
    // before "pause".
    console.command(QStringLiteral("seek 10"));
    EXPECT_TRUE(console.command(QStringLiteral("play")).startsWith(QLatin1String("playing")));
    EXPECT_TRUE(feed.isPlaying());
    EXPECT_TRUE(console.command(QStringLiteral("pause")).startsWith(QLatin1String("paused")));
    EXPECT_FALSE(feed.isPlaying());
    EXPECT_TRUE(console.command(QStringLiteral("jump")).startsWith(QLatin1String("unknown command")));
}

// The picture kept for late-comers is bounded in bytes, not only in stations: 2,000 stations with
// 60 KB lines would hold 240 MB.
TEST(ReplayFeed, ThePictureIsBoundedInBytes)
{
    ReplayPicture p;
    const QString tail(60'000, QLatin1Char('x'));
    // remember() returns true for all 2,000 lines although fewer are kept, so its result does not
    // tell whether a line was stored.
    for (int i = 0; i < 2000; ++i)
        EXPECT_TRUE(p.remember(QStringLiteral("@N:KLM%1:2000:1:52.1:4.7:").arg(i) + tail));
    EXPECT_LE(p.bytes, ReplayPicture::kMaxBytes);
    EXPECT_GT(p.lines.size(), 100);
    EXPECT_LT(p.lines.size(), 2000);
    // Stations that leave make room again; a station already kept is still brought up to date.
    const qsizetype before = p.lines.size();
    // The line of KLM1999 is longer than that of KLM0, so one leave may not free enough room for
    // it; two do.
    EXPECT_TRUE(p.remember(QStringLiteral("#DPKLM0")));
    EXPECT_TRUE(p.remember(QStringLiteral("#DPKLM1")));
    EXPECT_TRUE(p.remember(QStringLiteral("@N:KLM1999:2000:1:52.1:4.7:") + tail));
    EXPECT_TRUE(p.lines.contains(QStringLiteral("@KLM1999")));
    EXPECT_TRUE(p.remember(QStringLiteral("@N:KLM5:2000:1:52.2:4.7")));
    EXPECT_EQ(p.lines.value(QStringLiteral("@KLM5")), QStringLiteral("@N:KLM5:2000:1:52.2:4.7"));
    EXPECT_EQ(p.lines.size(), before - 1); // two left, one came
    // Adds the entries up afresh after storing, removing and replacing. If bytes missed any of
    // these, the limit would drift away from what is really held.
    qsizetype counted = 0;
    for (auto it = p.lines.cbegin(); it != p.lines.cend(); ++it)
        counted += ReplayPicture::entryBytes(it.key(), it.value());
    EXPECT_EQ(counted, p.bytes);
}

// While a seek through a one-hour recording is read, the server goes on answering: a second
// controller signs on in the middle of seeks that follow each other without a pause.
TEST(ReplayFeed, AControllerSignsOnDuringASeek)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hour.kelmrec"));
    ASSERT_TRUE(kelm::test::writeHourRecording(path));
    SimServer server(kelm::test::simMembers());
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    ReplayFeed feed(server);
    ASSERT_TRUE(feed.open(path));
    bool toEnd = true;
    // Each finished seek starts the next towards the other end. toEnd begins as true to match the
    // first seek below, so the handler's first target is 0.
    const QMetaObject::Connection again = QObject::connect(&feed, &ReplayFeed::seekDone, [&] {
        toEnd = !toEnd;
        feed.seek(toEnd ? 3'600'000 : 0);
    });
    feed.seek(3'600'000);
    // seek() returns with the reading still ahead of it, which is what lets the sign-on below fall
    // in the middle.
    ASSERT_TRUE(feed.isSeeking());

    kelm::test::LinePeer peer;
    ASSERT_TRUE(peer.connectTo(server.port()));
    peer.send(QStringLiteral("#AAEHAM_APP:SERVER:Tester:100001:demo:11:B"));
    const QString ident = peer.waitLine(QStringLiteral("!S"));
    ASSERT_FALSE(ident.isEmpty());
    // The token is the fourth field of the "!S" line: "!SSERVER:EHAM_APP::tok" gives "tok" as
    // value(3).
    peer.send(QStringLiteral("!CEHAM_APP:SERVER:3:%1:ATC :1.1.57").arg(ident.split(QLatin1Char(':')).value(3)));
    EXPECT_EQ(peer.waitLine(QStringLiteral("!R")), QStringLiteral("!RSERVER:EHAM_APP:ATC::5:0:127.0.0.1"));
    // Still seeking after the "!R" has come, so the sign-on was answered during the seeks and not
    // after them.
    EXPECT_TRUE(feed.isSeeking());

    // Once the seeks stop, the picture of the end of the hour is there: every aircraft with its
    // flight plan and its last report.
    QObject::disconnect(again);
    // The handler must be gone before this seek, or its end would start another and the wait would
    // not settle.
    feed.seek(3'600'000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !feed.isSeeking(); }, 10000));
    // Two lines for each aircraft, its flight plan and its last report, so 2,000 lines are 1,000
    // aircraft.
    EXPECT_EQ(feed.picture().lines.size(), 2000);
    EXPECT_EQ(feed.picture().lines.value(QStringLiteral("@KLM999")).left(13), QStringLiteral("@N:KLM999:200"));
}
