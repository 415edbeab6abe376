// Record a controller's session against kelm-sim flying the demo scenario, play the recording
// back through a second server at 16 times the speed, and a second controller sees the same
// aircraft at the recorded times divided by 16 — over real sockets and the real protocol.
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "support/simsession.h"
#include "support/qtprint.h"
#include "support/testdirs.h"

#include <algorithm>
#include <memory>

#include "memberstore.h"
#include "net/recording.h"
#include "net/sessionrecorder.h"
#include "net/tcpsession.h"
#include "pilotfleet.h"
#include "replayfeed.h"
#include "scenario.h"
#include "simserver.h"

using namespace kelm;
using namespace kelm::sim;

namespace {

bool signOn(TcpSession& s, const char* calls, quint16 port)
{
    test::setUpStation(s.RCON, calls, "100001", port, 5);
    s.RCON.CFREQ1X = QStringLiteral("23850");
    return test::signOn(s);
}

} // namespace

TEST(ReplayEndToEnd, ARecordedDemoSessionReplaysAtSixteenTimesTheSpeed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.kelmrec"));

    // The session: controller A on a server that flies the demo scenario, reports every second.
    QStringList seenByA;
    {
        SimServer server(test::simMembers());
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        Scenario scenario;
        QString error;
        ASSERT_TRUE(loadScenario(test::sourceDir() + QStringLiteral("/data/demo-scenario.txt"), scenario, &error))
            << error.toStdString();
        PilotFleet fleet(server, std::move(scenario));
        PilotFleetOptions fo;
        fo.reportMs = 1000;
        fo.tickMs = 200;
        fleet.setOptions(fo);
        fleet.start();

        TcpSession a;
        a.PANTCPDATA.registerHandler(QStringLiteral("@"), [&](const QString& t) { seenByA << QStringLiteral("@") + t; });
        SessionRecorder recorder(a);
        ASSERT_TRUE(recorder.start(path));
        ASSERT_TRUE(signOn(a, "EHAA_CTR", server.port()));
        QTest::qWait(3200);
        recorder.stop();
        a.disconnectFromServer();
    }
    ASSERT_GT(seenByA.size(), 60); // about 40 aircraft, reported at the sign-on and every second

    // The recorded times of those lines.
    QList<qint64> recordedAt;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        while (!f.atEnd()) {
            const auto r = parseRecordingLine(f.readLine().chopped(1), nullptr);
            if (r && r->dir == '<' && r->line.startsWith(QLatin1Char('@')))
                recordedAt << r->ms;
        }
    }
    ASSERT_EQ(recordedAt.size(), seenByA.size());

    // The replay: B signs on to a server that plays the file at 16x from B's sign-on.
    SimServer replayServer(test::simMembers());
    ASSERT_TRUE(replayServer.listen(QHostAddress::LocalHost, 0));
    ReplayFeed feed(replayServer);
    ASSERT_TRUE(feed.open(path));
    ASSERT_TRUE(feed.setSpeed(16));
    QElapsedTimer clock;
    QObject::connect(&replayServer, &SimServer::stationJoined, &feed, [&] {
        clock.start();
        feed.play();
    });
    TcpSession b;
    QStringList seenByB;
    QList<qint64> seenAt;
    b.PANTCPDATA.registerHandler(QStringLiteral("@"), [&](const QString& t) {
        seenByB << QStringLiteral("@") + t;
        seenAt << clock.elapsed();
    });
    ASSERT_TRUE(signOn(b, "EHAM_APP", replayServer.port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return feed.isFinished() && seenByB.size() >= seenByA.size(); }, 3000));
    EXPECT_EQ(feed.firstBadLine(), QString());

    // The same aircraft with the same reports, in the same order...
    EXPECT_EQ(seenByB, seenByA);
    // ...at the recorded times divided by 16: never early, late only by the event loop's slack,
    // and the whole 3 s session over in a fraction of a second.
    ASSERT_EQ(seenAt.size(), recordedAt.size());
    for (qsizetype i = 0; i < seenAt.size(); ++i) {
        const double due = double(recordedAt[i]) / 16;
        EXPECT_GE(double(seenAt[i]) + 5, due) << i;
        EXPECT_LT(double(seenAt[i]), due + 250) << i;
    }
    EXPECT_GT(recordedAt.last() - recordedAt.first(), 2500);
    EXPECT_LT(seenAt.last() - seenAt.first(), 400);

    // B's protocol log holds what it received, for the inspector and the diagnostics bundle.
    const auto logged = b.protocolLog().since(0);
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](const oLoggedLine& l) { return l.dir == '<' && l.line.startsWith(QLatin1Char('@')); }),
              seenByB.size());
    b.disconnectFromServer();
}
