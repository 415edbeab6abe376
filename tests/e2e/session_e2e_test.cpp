// The client session against kelm-sim over the real socket: sign-on, queries between two
// controllers, server errors, loss of the server and reconnection.
#include <QHostAddress>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include "support/qtprint.h"
#include "support/simsession.h"

#include <memory>

#include "app/client.h"
#include "app/clocktick.h"
#include "app/ui/tfshowinfo.h"
#include "geo/linepath.h"
#include "memberstore.h"
#include "net/lineframer.h"
#include "simserver.h"

using namespace kelm;
using kelm::sim::SimServer;

namespace {

// Drives the session over loopback TCP, with client and server sharing one thread, so neither side
// moves unless an event loop runs; that is why the tests wait with qWaitFor. The usual path is to
// start a server, fill the session's connection record with its port, sign on, then watch signals
// or handlers registered per line prefix. Tests of normal service use a SimServer with the test
// members. Those that need exact bytes, silence or junk use a plain QTcpServer instead. Port 0
// lets the system pick a free port, so the record must be filled after the server listens.
std::unique_ptr<SimServer> startServer(quint16 port = 0)
{
    auto server = std::make_unique<SimServer>(test::simMembers());
    QString error;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and would not compile in a
    // function that returns one. A failed listen is therefore recorded while the caller still gets
    // a server object.
    EXPECT_TRUE(server->listen(QHostAddress::LocalHost, port, &error)) << error.toStdString();
    return server;
}

// Must run before connecting. The password and frequency are written after the shared helper, so
// these values win over anything it put there. The frequency 19900 comes back in the expected
// position reports.
void setUp(TcpSession& s, const char* calls, const char* vid, const char* password, quint16 port)
{
    test::setUpStation(s.RCON, calls, vid, port);
    s.RCON.CPASSW = QString::fromLatin1(password);
    s.RCON.CFREQ1X = QStringLiteral("19900");
}

using test::signOn;

} // namespace

TEST(SessionEndToEnd, SignsOnAndReceivesRatingAndSupervisorLevel)
{
    auto server = startServer();
    TcpSession a, b;
    setUp(a, "EDDF_TWR", "100001", "demo", server->port());
    setUp(b, "EDDF_CTR", "100002", "demo", server->port());
    // Made before the sign-on so that the signal cannot be missed; exactly one is expected.
    QSignalSpy connected(&a, &TcpSession::connected);
    ASSERT_TRUE(signOn(a));
    ASSERT_TRUE(signOn(b));
    EXPECT_EQ(connected.count(), 1);
    EXPECT_TRUE(a.LCONNECTED);
    // The two test members tell the replies apart: 100001 yields rating 5 and supervisor level 0,
    // while 100002 yields rating 7 and level 11.
    EXPECT_EQ(a.NRATE, 5);
    EXPECT_EQ(a.RCON.NSUP, 0);
    EXPECT_EQ(b.NRATE, 7);
    EXPECT_EQ(b.CRATE, QStringLiteral("ACC"));
    EXPECT_EQ(b.RCON.NSUP, 11);
    EXPECT_EQ(a.PUBIP, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(server->stations().size(), 2);

    // The first station reports (after 1 s) reach the other controller, with the rating filled in.
    QStringList seenByA;
    // The handler gets the line without its prefix, which is why the expected text starts at the
    // call sign and not at the percent sign.
    a.PANTCPDATA.registerHandler(QStringLiteral("%"), [&](const QString& t) { seenByA << t; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !seenByA.isEmpty(); }, 4000));
    // Stops the test before first() is called on an empty list.
    ASSERT_FALSE(seenByA.isEmpty());
    EXPECT_TRUE(seenByA.first().startsWith(QStringLiteral("EDDF_CTR:19900:4:"))) << seenByA.first().toStdString();
    // Fields count from 0, so in "EDDF_CTR:19900:4:100:11:..." index 4 is the rating place. It
    // holds the supervisor level 11 instead of the rating 7. value() gives an empty string for a
    // short line, so that fails the comparison without crashing.
    EXPECT_EQ(seenByA.first().split(QLatin1Char(':')).value(4), QStringLiteral("11")); // supervisor, not hidden
}

TEST(SessionEndToEnd, AnswersAnInformationQueryFromASupervisor)
{
    auto server = startServer();
    TcpSession a, sup;
    setUp(a, "EDDF_TWR", "100001", "demo", server->port());
    // Uses member 100002 because that one carries supervisor level 11.
    setUp(sup, "EDDF_SUP", "100002", "demo", server->port());
    ASSERT_TRUE(signOn(a));
    ASSERT_TRUE(signOn(sup));
    QStringList texts;
    // The answer comes back as a text message, so the handler must be in place before the query is
    // sent.
    sup.PANTCPDATA.registerHandler(QStringLiteral("#TM"), [&](const QString& t) { texts << t; });
    sup.send(QStringLiteral("$CQEDDF_SUP:EDDF_TWR:INF"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !texts.isEmpty(); }, 3000));
    // The comparison stops at "os=" because what follows depends on the machine running the test.
    EXPECT_TRUE(texts.first().startsWith(QStringLiteral("EDDF_TWR:EDDF_SUP:ATC v1.1.57|vid=100001|name=Tester|srv=SHARD1"
                                                         "|pubip=127.0.0.1|os=")))
        << texts.first().toStdString();
}

TEST(SessionEndToEnd, ServerErrorsReachTheInformationBox)
{
    auto server = startServer();
    // Holds the call sign through the whole loop; the first case needs it taken.
    TcpSession holder;
    setUp(holder, "EDDF_TWR", "100001", "demo", server->port());
    ASSERT_TRUE(signOn(holder));

    // Each row has one thing wrong. The first has a valid member and password but a call sign in
    // use; the other two take a free call sign, so only the password or the member number can be
    // refused.
    const struct {
        const char* calls;
        const char* vid;
        const char* password;
        const char* text;
    } cases[] = {
        { "EDDF_TWR", "100002", "demo", "Callsign in use" },
        { "EDDF_APP", "100001", "wrong", "Invalid password" },
        { "EDDF_APP", "999999", "demo", "Unknown member" },
    };
    for (const auto& c : cases) {
        // A fresh client for each case, so no error flag or message count carries over from the
        // one before.
        Client client;
        QSignalSpy box(&client.shell(), &AppShell::messageRequested);
        setUp(client.session(), c.calls, c.vid, c.password, server->port());
        client.session().connectToServer();
        // The error is first only noted in this flag; the box is not requested until the clock
        // routine runs.
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.shell().LERRMSG; }, 5000)) << c.text;
        // Called by hand so that the test does not depend on when a timer fires.
        PTMRTIME(client.shell(), QDateTime::currentDateTimeUtc()); // the clock tick shows it
        ASSERT_EQ(box.count(), 1);
        EXPECT_TRUE(box.at(0).at(0).toString().startsWith(QLatin1String(c.text))) << box.at(0).at(0).toString().toStdString();
        EXPECT_EQ(box.at(0).at(1).toString(), QStringLiteral("ERROR"));
        // The server closes after the error.
        EXPECT_TRUE(QTest::qWaitFor([&] { return client.session().state() == TcpSession::State::Disconnected; }, 3000));
        EXPECT_FALSE(client.session().LCONNECTED);
        EXPECT_FALSE(client.session().LCONNECTED);
    }
    EXPECT_TRUE(holder.LCONNECTED); // the holder of the call sign is not disturbed
}

// A connect that fails — nobody listens, or a server takes the connection and never answers the
// sign-on — is told under "ERROR", leaves the session disconnected and stops the blinking.
TEST(SessionEndToEnd, AFailedConnectIsReportedAndTheBlinkingStops)
{
    QTcpServer silent; // takes connections, never says a word
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    // The system completes the handshake for a listening socket, so the client sees a connection
    // although nothing here ever writes to it.
    QTcpServer probe; // find a port nobody listens on
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    // Read before close(), since a server that is no longer listening reports port 0.
    const quint16 refused = probe.serverPort();
    probe.close();
    struct Case {
        quint16 port;
        QString says;
    };
    const Case cases[] = {
        { refused, QStringLiteral("Could not connect to 127.0.0.1 (port %1)").arg(refused) },
        { silent.serverPort(), QStringLiteral("127.0.0.1 (port %1) took the connection but did not answer the sign-on within 1 s").arg(silent.serverPort()) },
    };
    for (const Case& c : cases) {
        Client client;
        // Must match the "within 1 s" in the second expected text: 1000 ms is reported as 1 s.
        client.session().setSignOnTimeout(1000);
        QSignalSpy box(&client.shell(), &AppShell::messageRequested);
        setUp(client.session(), "EDDF_TWR", "100001", "demo", c.port);
        client.session().connectToServer();
        // Checked before any event loop runs, so the failure cannot have been handled yet.
        EXPECT_TRUE(client.traffic().tmrBlink().isActive()); // blinking while it tries
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.count() > 0; }, 6000)) << c.says.toStdString();
        EXPECT_TRUE(box.at(0).at(0).toString().startsWith(c.says)) << box.at(0).at(0).toString().toStdString();
        EXPECT_EQ(box.at(0).at(1).toString(), QStringLiteral("ERROR"));
        EXPECT_EQ(client.session().state(), TcpSession::State::Disconnected);
        EXPECT_FALSE(client.session().LCONNECTED);
        // The blink phase no longer changes.
        const bool phase = client.traffic().LBLINK;
        // If the phase flips once per kBlinkMs, a timer still running would flip it about three
        // times and leave it on the other value. Waiting for an even number of flips could bring
        // it back to the start and hide the fault.
        QTest::qWait(3 * TrafficHub::kBlinkMs);
        EXPECT_EQ(client.traffic().LBLINK, phase) << c.says.toStdString();
        EXPECT_FALSE(client.traffic().tmrBlink().isActive());
    }
}

TEST(SessionEndToEnd, SurvivesTheServerGoingAwayAndReconnects)
{
    auto server = startServer();
    TcpSession a;
    setUp(a, "EDDF_TWR", "100001", "demo", server->port());
    ASSERT_TRUE(signOn(a));
    // Both spies start after the sign-on, so they count only what the loss of the server causes.
    QSignalSpy cleared(&a, &TcpSession::listsCleared);
    QSignalSpy lost(&a, &TcpSession::disconnected);

    // Destroying the server closes its sockets, but the session notices only once the wait below
    // runs the event loop.
    server.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lost.count() == 1; }, 3000));
    EXPECT_EQ(cleared.count(), 1); // closed by the other side while connected: the full disconnect step
    EXPECT_FALSE(a.LCONNECTED);
    EXPECT_FALSE(a.tmrTCPRefrPos().isActive());
    EXPECT_TRUE(lost.at(0).at(0).toString().endsWith(QStringLiteral(")> EDDF_TWR disconnected..")));

    a.send(QStringLiteral("#TMEDDF_TWR:@19900:stale")); // queued while there is no connection
    server = startServer();
    // The new server listens on a newly chosen port, so the record has to be updated before
    // signing on again.
    a.RCON.PORT = server->port();
    ASSERT_TRUE(signOn(a));
    // The line queued while offline must be gone from the queue after the new sign-on.
    EXPECT_TRUE(a.clTCP().RCTCPCOM.CCMD.isEmpty());
    EXPECT_EQ(a.NRATE, 5);
}

TEST(SessionEndToEnd, SignOnGoesFirstAndQueuedLinesLeaveAtOnce)
{
    // A bare server that records what the client writes.
    QTcpServer bare;
    ASSERT_TRUE(bare.listen(QHostAddress::LocalHost, 0));
    TcpSession a;
    setUp(a, "EDDF_TWR", "100001", "demo", bare.serverPort());
    // Queued with no connection. It must be dropped, not sent ahead of or after the sign-on; the
    // last check looks for it in everything received.
    a.send(QStringLiteral("#TMEDDF_TWR:@19900:stale before connecting"));
    a.connectToServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bare.hasPendingConnections(); }, 3000));
    // The socket is a child of the server, which deletes it; the test must not.
    QTcpSocket* peer = bare.nextPendingConnection();
    QStringList got;
    // TCP keeps no line boundaries, so one read may hold half a line or several. The framer joins
    // the pieces across reads.
    LineFramer framer;
    QObject::connect(peer, &QTcpSocket::readyRead, peer,
        [&] { framer.feed(peer->readAll(), [&](const QString& l) { got << l; }); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !got.isEmpty(); }, 3000));
    EXPECT_EQ(got.first(), QStringLiteral("#AAEDDF_TWR:SERVER:Tester:100001:demo:11:B"));

    // The server stays silent; lines queued now still go out, in order, without waiting for it.
    for (int i = 0; i < 3; ++i)
        a.send(QStringLiteral("#TMEDDF_TWR:@19900:line %1").arg(i));
    // Four lines are the sign-on plus the three just queued. The short limit would catch a client
    // that holds them back until the server answers.
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() >= 4; }, 1000));
    EXPECT_EQ(got.mid(1, 3),
        (QStringList { "#TMEDDF_TWR:@19900:line 0", "#TMEDDF_TWR:@19900:line 1", "#TMEDDF_TWR:@19900:line 2" }));
    EXPECT_FALSE(got.join(QLatin1Char('\n')).contains(QStringLiteral("stale")));
}

TEST(SessionEndToEnd, BadLinesFromTheServerDoNotEndTheSession)
{
    QTcpServer bare;
    ASSERT_TRUE(bare.listen(QHostAddress::LocalHost, 0));
    TcpSession a;
    setUp(a, "EDDF_TWR", "100001", "demo", bare.serverPort());
    int texts = 0;
    a.PANTCPDATA.registerHandler(QStringLiteral("#TM"), [&](const QString&) { ++texts; });
    // Throws on purpose: a failing handler must be caught and counted, not end the session.
    a.PANTCPDATA.registerHandler(QStringLiteral("@"), [](const QString&) { throw std::runtime_error("boom"); });
    a.connectToServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bare.hasPendingConnections(); }, 3000));
    QTcpSocket* peer = bare.nextPendingConnection();
    QByteArray junk;
    junk += QByteArray(100 * 1024, 'x') + "\n";             // over the cap
    // The length 13 is given because the data starts with a zero byte, which would otherwise end
    // the string at once: 4 raw bytes, 7 letters, CR and LF.
    junk += QByteArray("\x00\xff\xfe\x01garbage\r\n", 13);   // binary noise
    junk += "$ER\n!R\n!S\n$CQ\n%\n@\n=R\n#DA\n";            // prefixes without fields
    for (int i = 0; i < 100000; ++i)
        junk += "@N:X:1:1:1:1:1:1:1:1\n";                   // a flood into a failing handler
    // Sent last, so its arrival shows that the lines before it have been worked through.
    junk += "#TMSERVER:EDDF_TWR:still alive\n";
    peer->write(junk);
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts == 1; }, 10000));
    EXPECT_TRUE(a.LCONNECTED);
    // 100000 flood lines plus the bare "@" among the lines without fields, which reaches the same
    // handler.
    EXPECT_EQ(a.PANTCPDATA.failedHandlers(), 100001u);
    peer->write("#TMSERVER:EDDF_TWR:half a li");
    // Hands the half line to the system first, because abort() throws away what is still in the
    // write buffer.
    peer->flush();
    peer->abort(); // gone mid-line
    ASSERT_TRUE(QTest::qWaitFor([&] { return !a.LCONNECTED; }, 3000));
    // Still 1: an unfinished line is not delivered as a message when the connection drops.
    EXPECT_EQ(texts, 1);
}

TEST(SessionEndToEnd, TheClientsSectorProfileAndPreferencesFollowTheSession)
{
    auto server = startServer();
    Client client;
    oLinePath eddf;
    eddf.CDESC = QStringLiteral("EDDF");
    eddf.FRGEO.LAT = 50.0333;
    eddf.FRGEO.LON = 8.5706;
    // An airport is a single point here, so both ends of the path are the same.
    eddf.TOGEO = eddf.FRGEO;
    oLinePath other = eddf;
    other.CDESC = QStringLiteral("EDDK");
    other.FRGEO.LAT = other.TOGEO.LAT = 50.8659;
    client.sector().RSECTOR.CFILE = QStringLiteral("demo.ksx");
    client.sector().RSECTOR.LAIRP.append(eddf);
    client.sector().RSECTOR.LAIRP.append(other);
    // Starts on the wrong airport so that the change made by the sign-on can be seen. The ranges
    // 40 and 60 below serve the same purpose against the expected 100.
    client.sector().RSECTOR.LCTRPNT = other;
    client.profile().RCPREF.NRDRRNGH = 40;
    client.profile().RCPREF.NRDRRNGHPR = 60;
    setUp(client.session(), "EDDF_TWR", "100001", "demo", server->port());
    // Compares addresses: the session and the profile share one record, so filling it through the
    // session also fills the profile.
    EXPECT_EQ(&client.session().RCON, &client.profile().RCPROF.RCON);

    TcpSession peer;
    setUp(peer, "EDDF_APP", "100001", "demo", server->port());
    // The peer signs on first so that its handler is in place for the client's first report.
    ASSERT_TRUE(signOn(peer));
    QStringList reports;
    peer.PANTCPDATA.registerHandler(QStringLiteral("%"), [&](const QString& t) { reports << t; });

    ASSERT_TRUE(signOn(client.session()));
    EXPECT_TRUE(client.session().LCONNECTED);
    EXPECT_EQ(client.sector().RSECTOR.LCTRPNT.CDESC, QStringLiteral("EDDF")); // the controller's airport
    EXPECT_TRUE(client.profile().RCPROF.RAT.LATIS);                          // a facility above 0 switches the ATIS on
    EXPECT_EQ(client.profile().RCPROF.NRATE, 5);
    EXPECT_EQ(client.profile().RCPROF.CRATE, QStringLiteral("ADC"));
    EXPECT_EQ(client.profile().RCPROF.PUBIP, QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(client.profile().RCPROF.CINFOTEXT.startsWith(QStringLiteral("ATC v1.1.57|vid=100001")));
    EXPECT_EQ(client.profile().RCPREF.NRDRRNGH, 100); // the tower's range
    EXPECT_EQ(client.profile().RCPREF.NRDRRNGHPR, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.isEmpty(); }, 4000));
    // The position is the EDDF point with five decimals, so 50.0333 becomes 50.03330. The 100
    // before the rating 5 is the range set at the sign-on.
    EXPECT_EQ(reports.first(), QStringLiteral("EDDF_TWR:19900:4:100:5:50.03330:8.57060:0"));

    client.shell().requestDisconnect(); // closing the main window while connected
    // Checked without waiting: the flag must already be down when the call returns.
    EXPECT_FALSE(client.session().LCONNECTED);
}

// The box that tells of a lost connection closes by itself once the reconnection has signed on
// again: it no longer holds.
TEST(SessionEndToEnd, TheConnectionLostBoxClosesWhenSignedOnAgain)
{
    auto server = startServer();
    Client client;
    TfShowInfo box;
    QObject::connect(&client.shell(), &AppShell::messageRequested, &box, &TfShowInfo::FSHOWMESSAGE);
    QObject::connect(&client.shell(), &AppShell::messageWithdrawn, &box, &TfShowInfo::withdraw);
    TcpSession& a = client.session();
    // Shortens the reconnector's second to 50 ms so that its waiting fits in the 5 s limit below.
    a.reconnector().setSecondMs(50);
    const quint16 port = server->port();
    setUp(a, "EDDF_TWR", "100001", "demo", port);
    ASSERT_TRUE(signOn(a));

    server.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.isVisible(); }, 3000));
    EXPECT_EQ(box.captionLabel()->text(), QStringLiteral("CONNECTION"));
    // Back on the same port, because the session reconnects by itself from an unchanged record.
    server = startServer(port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.state() == TcpSession::State::Registered; }, 5000));
    EXPECT_FALSE(box.isVisible());

    // Another message stays: only the loss is withdrawn.
    client.FSHOWMESSAGE(QStringLiteral("Something else"), QStringLiteral("INFO"));
    // The caption selects what is withdrawn. The box now shows INFO, so withdrawing CONNECTION
    // must leave it open.
    client.shell().withdrawMessage(QStringLiteral("CONNECTION"));
    EXPECT_TRUE(box.isVisible());
}
