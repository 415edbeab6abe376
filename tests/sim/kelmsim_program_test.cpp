// The kelm-sim program itself, with the shipped demo members: two controllers sign on and see
// each other, and the log records both sides without the passwords.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "support/linepeer.h"
#include "support/testdirs.h"

using kelm::test::LinePeer;

namespace {

// Signs a controller on and returns the server's !R line. The fourth field of the !S answer is
// sent back in the !C line. Where the connection fails the result is empty, so the caller's
// comparison fails.
QString signOn(LinePeer& p, quint16 port, const QString& calls, const char* vid)
{
    if (!p.connectTo(port))
        return {};
    p.send(QStringLiteral("#AA%1:SERVER:Tester:%2:demo:11:B").arg(calls, QLatin1String(vid)));
    const QString s = p.waitLine(QStringLiteral("!S"));
    // value(3) gives an empty string when the !S line is absent or too short, where indexing would
    // go out of range.
    p.send(QStringLiteral("!C%1:SERVER:3:%2:ATC :1.1.57").arg(calls, s.split(QLatin1Char(':')).value(3)));
    return p.waitLine(QStringLiteral("!R"));
}

} // namespace

TEST(KelmSimProgram, TwoControllersSignOnAndSeeEachOther)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("sim.log"));
    QProcess sim;
    sim.setProcessChannelMode(QProcess::SeparateChannels);
    // Port 0 lets the system choose a free port, so test runs side by side do not collide. The
    // real number is read from the program's output below.
    sim.start(kelm::test::binaryDir() + QStringLiteral("/sim/kelm-sim"),
        { QStringLiteral("--members"), kelm::test::sourceDir() + QStringLiteral("/data/demo-members.txt"),
            QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--log"), log });
    ASSERT_TRUE(sim.waitForStarted());
    QByteArray err;
    QRegularExpressionMatch m;
    // Output may arrive in pieces, so it is gathered in err and the pattern is tried on all of it
    // each time.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        err += sim.readAllStandardError();
        m = QRegularExpression(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)")).match(QString::fromUtf8(err));
        return m.hasMatch();
    }, 5000)) << err.toStdString();
    const quint16 port = quint16(m.captured(1).toUInt());

    LinePeer a, b;
    // The two numbers after the empty field are the member's rating and supervisor level: 5 and 0
    // for 100001, 7 and 11 for 100002.
    EXPECT_EQ(signOn(a, port, QStringLiteral("EDDF_TWR"), "100001"), QStringLiteral("!RSERVER:EDDF_TWR:ATC::5:0:127.0.0.1"));
    EXPECT_EQ(signOn(b, port, QStringLiteral("EDDF_CTR"), "100002"), QStringLiteral("!RSERVER:EDDF_CTR:ATC::7:11:127.0.0.1"));
    a.send(QStringLiteral("%EDDF_TWR:19900:4:100::50.03330:8.57060:0"));
    b.send(QStringLiteral("%EDDF_CTR:27500:6:1000::50.00000:8.00000:0"));
    // Both position lines were sent with an empty fifth field, and the server fills it in. The
    // tower gets its rating, 5; the centre has rating 7 but gets its supervisor level, 11.
    EXPECT_EQ(b.waitLine(QStringLiteral("%")), QStringLiteral("%EDDF_TWR:19900:4:100:5:50.03330:8.57060:0"));
    EXPECT_EQ(a.waitLine(QStringLiteral("%")), QStringLiteral("%EDDF_CTR:27500:6:1000:11:50.00000:8.00000:0"));

    sim.terminate(); // SIGTERM: a clean stop that flushes the log
    ASSERT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitCode(), 0);
    EXPECT_TRUE(a.waitClosed());
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // "<" marks a line received from a station and ">" one sent to it. The centre's position is
    // therefore logged twice: coming from EDDF_CTR and going out to EDDF_TWR.
    EXPECT_TRUE(text.contains("< EDDF_CTR %EDDF_CTR:27500")) << text.toStdString();
    EXPECT_TRUE(text.contains("> EDDF_TWR %EDDF_CTR:27500"));
    // Only the password field is masked; the rest of the sign-on line stays readable in the log.
    EXPECT_TRUE(text.contains("#AAEDDF_TWR:SERVER:Tester:100001:****:11:B"));
    EXPECT_FALSE(text.contains(":demo:"));
}

TEST(KelmSimProgram, MissingWebFolderIsNamed)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no-such-web"));
    QProcess sim;
    sim.start(kelm::test::binaryDir() + QStringLiteral("/sim/kelm-sim"),
        { QStringLiteral("--members"), kelm::test::sourceDir() + QStringLiteral("/data/demo-members.txt"),
            QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--web-port"), QStringLiteral("0"),
            QStringLiteral("--web"), missing });
    // The program has to end by itself here, whereas with valid arguments it keeps running until
    // it is told to stop.
    ASSERT_TRUE(sim.waitForFinished(10000));
    EXPECT_NE(sim.exitCode(), 0);
    const QString err = QString::fromUtf8(sim.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("web folder ") + missing + QStringLiteral(" not found"))) << err.toStdString();
}

// A file that is not a recording is refused at start with status 2 and a reason; in one that is,
// every unreadable line met before the first playable one is named.
TEST(KelmSimProgram, ReplayRefusesWhatIsNotARecordingAndNamesBadLines)
{
    QTemporaryDir dir;
    QByteArray noise(4096, '\0');
    // A fixed formula makes the same bytes on every run: 13, 151 and so on, up to 250. They
    // include zeros and values above 127, so this is not plain text.
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    // Three ways of lacking the header line: ordinary text, binary data and nothing at all.
    const struct {
        const char* name;
        QByteArray bytes;
    } notRecordings[] = { { "passwd", "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/usr/sbin:/usr/sbin/nologin\n" },
        { "noise", noise }, { "empty", QByteArray() } };
    const auto run = [&](const QString& path, QProcess& sim) {
        sim.start(kelm::test::binaryDir() + QStringLiteral("/sim/kelm-sim"),
            { QStringLiteral("--members"), kelm::test::sourceDir() + QStringLiteral("/data/demo-members.txt"),
                QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--replay"), path });
    };
    for (const auto& c : notRecordings) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        QProcess sim;
        run(path, sim);
        // A program that accepted the file would go on listening, and this wait would time out.
        ASSERT_TRUE(sim.waitForFinished(10000)) << c.name;
        EXPECT_EQ(sim.exitCode(), 2) << c.name;
        const QString err = QString::fromUtf8(sim.readAllStandardError());
        EXPECT_TRUE(err.contains(QLatin1String("not a KELM ATC session recording"))) << err.toStdString();
    }

    const QString path = dir.filePath(QStringLiteral("bad-start.kelmrec"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# KELM ATC session recording 1\n"
            "garbage\n"
            "0.100 < #TMA:B:one\\x0a#TMA:B:two\n"
            "0.200 < #TMA:B:fine\n");
    f.close();
    QProcess sim;
    run(path, sim);
    QByteArray err;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        err += sim.readAllStandardError();
        // err is not read again after this wait, so both complaints must be out by the time the
        // program reports that it is listening.
        return err.contains("listening on");
    }, 5000)) << err.toStdString();
    sim.terminate();
    sim.waitForFinished(5000);
    EXPECT_TRUE(err.contains("skipped line 2: no time at the start")) << err.toStdString();
    EXPECT_TRUE(err.contains("skipped line 3: escape \\x0a is a line break")) << err.toStdString();
}
