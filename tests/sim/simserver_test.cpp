// kelm-sim's network core against raw sockets and an in-process pilot: sign-on, routing of every
// family, leaves and time-outs, bad input.
#include <QHostAddress>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "memberstore.h"
#include "querypacer.h"
#include "simserver.h"
#include "support/linepeer.h"

using namespace kelm::sim;
using kelm::test::LinePeer;

namespace {

// Runs a SimServer on a loopback port and checks what raw socket peers are sent, while simulated
// pilots join in process through addStation(). ServerFixture gives each of its tests a fresh
// server with the members built here, and signOn() takes a peer through the exchange of "#AA",
// "!S", "!C" and "!R" that has to come before other traffic. Tests that need different limits call
// start() again before connecting anyone. The radio range and the query backlog are tested at the
// end directly, without a server.
MemberStore members()
{
    MemberStore m;
    // The second argument of hashPassword() sets how costly a check is; 1000 keeps the many
    // sign-ons of these tests quick.
    m.add(Member { QStringLiteral("100001"), MemberStore::hashPassword(QStringLiteral("demo"), 1000), 5, 0,
        QStringLiteral("Demo Controller") });
    // The numbers 7 and 11 come back in this member's "!R" line, as 5 and 0 do for the other one.
    m.add(Member { QStringLiteral("100002"), MemberStore::hashPassword(QStringLiteral("demo"), 1000), 7, 11,
        QStringLiteral("Demo Supervisor") });
    return m;
}

struct TestPilot : SimStation {
    explicit TestPilot(const char* call)
    {
        callsign = QString::fromLatin1(call);
        kind = Kind::Pilot;
        // Derived from the call sign, so the test of name queries can expect "Pilot DLH1".
        name = QStringLiteral("Pilot %1").arg(callsign);
    }
    void deliver(const QString& line) override { got << line; }
    QStringList got;
};

// SetUp() starts a server with default options. A test that calls start() again replaces it, which
// destroys the first server, so no peer may be connected yet.
struct ServerFixture : ::testing::Test {
    void SetUp() override { start({}); }
    // Returns void because ASSERT_TRUE needs that. A failed ASSERT leaves only this function, not
    // the test that called it.
    void start(const SimServerOptions& o)
    {
        server = std::make_unique<SimServer>(members());
        server->setOptions(o);
        // Port 0 lets the system choose a free port, so peers have to ask server->port() each time
        // they connect.
        ASSERT_TRUE(server->listen(QHostAddress::LocalHost, 0));
    }
    // Signs a raw peer on; the "!R" line, or empty.
    QString signOn(LinePeer& p, const QString& calls, const char* vid = "100001", const char* hide = "11")
    {
        if (!p.connectTo(server->port()))
            return {};
        // %1 stands here twice, so the member name follows the call sign: EDDF_APP signs on as
        // "Name of EDDF_APP", which the test of name queries expects.
        p.send(QStringLiteral("#AA%1:SERVER:Name of %1:%2:demo:%3:B").arg(calls, QLatin1String(vid), QLatin1String(hide)));
        const QString s = p.waitLine(QStringLiteral("!S"));
        if (s.isEmpty())
            return {};
        // The token from the fourth field of "!S" has to be sent back. value(3) gives an empty
        // string when the line is shorter, where operator[] would be out of range.
        p.send(QStringLiteral("!C%1:SERVER:3:%2:ATC :1.1.57").arg(calls, s.split(QLatin1Char(':')).value(3)));
        return p.waitLine(QStringLiteral("!R"));
    }
    std::unique_ptr<SimServer> server;
};

} // namespace

TEST_F(ServerFixture, SignOnGivesRatingLevelAndAddress)
{
    LinePeer a, sup;
    // Both peers put 11 into their "#AA" line, but this member is answered with its own 0, so the
    // level granted is not simply the one asked for.
    EXPECT_EQ(signOn(a, QStringLiteral("EDDF_TWR")), QStringLiteral("!RSERVER:EDDF_TWR:ATC::5:0:127.0.0.1"));
    EXPECT_EQ(signOn(sup, QStringLiteral("EDDF_SUP"), "100002"), QStringLiteral("!RSERVER:EDDF_SUP:ATC::7:11:127.0.0.1"));
    EXPECT_EQ(server->stations().size(), 2);
}

TEST_F(ServerFixture, RefusedSignOnsGetTheirCodeAndAreClosed)
{
    // Keeps EDDF_TWR taken for the first two cases and has to stay connected until the station
    // count at the end.
    LinePeer holder;
    ASSERT_FALSE(signOn(holder, QStringLiteral("EDDF_TWR")).isEmpty());
    // The codes are matched with their colons, so ":1:" cannot be found inside ":13:". Where a
    // case also gives text, that text is checked with the code.
    const struct {
        const char* line;
        const char* code;
    } cases[] = {
        { "#AAEDDF_TWR:SERVER:X:100002:demo:11:B", ":1:" },  // call sign in use
        { "#AAedDF_twr:SERVER:X:100002:demo:11:B", ":1:" },  // in any letter case
        { "#AAED DF:SERVER:X:100001:demo:11:B", ":2:" },     // not a call sign
        { "#AAEDDF_APP:SERVER:X:555:demo:11:B", ":3:" },     // unknown member
        { "#AAEDDF_APP:SERVER:X:100001:wrong:11:B", ":6:" }, // wrong password
        { "#AAEDDF_APP:SERVER:X", ":13:" },                  // incomplete
        // Reserved and malformed call signs.
        { "#AASERVER:SERVER:X:100001:demo:11:B", ":2:Reserved callsign:" },
        { "#AAserver:SERVER:X:100001:demo:11:B", ":2:Reserved callsign:" },
        { "#AA@EDDF:SERVER:X:100001:demo:11:B", ":2:Invalid callsign:" },
        { "#AA*EDDF:SERVER:X:100001:demo:11:B", ":2:Invalid callsign:" },
        { "#AA:SERVER:X:100001:demo:11:B", ":2:Invalid callsign:No callsign" },
        { "#AAEDDF_N_APP_LONGER_THAN_20:SERVER:X:100001:demo:11:B", ":2:Invalid callsign:" },
        { "#AAEDDF/TWR:SERVER:X:100001:demo:11:B", ":2:Invalid callsign:" },
    };
    // Each case needs its own connection, since the server closes the one it has refused.
    for (const auto& c : cases) {
        LinePeer p;
        ASSERT_TRUE(p.connectTo(server->port()));
        p.send(QString::fromLatin1(c.line));
        const QString er = p.waitLine(QStringLiteral("$ER"));
        EXPECT_TRUE(er.contains(QLatin1String(c.code))) << c.line << " -> " << er.toStdString();
        // Four colons make five fields, as in "$ERSERVER:unknown:12:Sign-on timed out:", whose
        // last field is empty. A stray colon in a message would shift the fields and fail here.
        EXPECT_EQ(er.split(QLatin1Char(':')).size(), 5) << er.toStdString();
        EXPECT_TRUE(p.waitClosed()) << c.line;
    }
    // A wrong token in the check.
    LinePeer p;
    ASSERT_TRUE(p.connectTo(server->port()));
    p.send(QStringLiteral("#AAEDDF_APP:SERVER:X:100001:demo:11:B"));
    // The "!S" shows that the name, member and password were accepted, so the refusal that follows
    // can only come from the token.
    ASSERT_FALSE(p.waitLine(QStringLiteral("!S")).isEmpty());
    p.send(QStringLiteral("!CEDDF_APP:SERVER:3:not-the-token:ATC :1.1.57"));
    EXPECT_TRUE(p.waitLine(QStringLiteral("$ER")).contains(QLatin1String(":13:")));
    EXPECT_TRUE(p.waitClosed());
    // The holder is still there and a freed call sign can be taken again.
    EXPECT_EQ(server->stations().size(), 1);
    // EDDF_APP got as far as "!S" just above and was then refused, so this shows that an
    // unfinished sign-on does not keep its call sign.
    LinePeer again;
    EXPECT_FALSE(signOn(again, QStringLiteral("EDDF_APP")).isEmpty());
}

TEST_F(ServerFixture, RoutesEveryFamilyToItsAddressees)
{
    LinePeer a, b, s;
    ASSERT_FALSE(signOn(a, QStringLiteral("EDDF_TWR")).isEmpty());
    ASSERT_FALSE(signOn(b, QStringLiteral("EDDF_APP")).isEmpty());
    ASSERT_FALSE(signOn(s, QStringLiteral("EDDF_SUP"), "100002").isEmpty());
    TestPilot p("DLH1");
    p.frequency = QStringLiteral("19900"); // tuned to EDDF_TWR
    ASSERT_TRUE(server->addStation(&p));
    // The letters are the keys used in from and receivers below; the pilot "P" is in process and
    // has no entry.
    std::map<QString, LinePeer*> peers { { "A", &a }, { "B", &b }, { "S", &s } };
    const std::map<QString, QString> calls { { "A", "EDDF_TWR" }, { "B", "EDDF_APP" }, { "S", "EDDF_SUP" } };

    // The rows run in order and build on each other. The first three set frequency and position,
    // the bay entry must be offered before it is settled, and the "XY" query must come before its
    // answer. The station reports are sent with an empty fifth field, which the server fills in: 5
    // for the member with 5 and 0, 11 for the one with 7 and 11.
    const struct {
        const char* from;
        QString line;
        QString receivers; // of "A", "B", "S", "P"
        QString expect;    // what they get, when not the line itself
    } cases[] = {
        { "A", "%EDDF_TWR:19900:4:100::50.00000:8.00000:0", "BSP", "%EDDF_TWR:19900:4:100:5:50.00000:8.00000:0" },
        { "S", "%EDDF_SUP:49999:0:1500::50.00000:8.00000:0", "ABP", "%EDDF_SUP:49999:0:1500:11:50.00000:8.00000:0" },
        { "B", "%EDDF_APP:20800:5:100::50.00000:8.00000:0", "ASP", "%EDDF_APP:20800:5:100:5:50.00000:8.00000:0" },
        // Radio text reaches every controller in range (its client keeps what it is tuned to on
        // COM1 to COM3) and the pilots tuned to it.
        { "A", "#TMEDDF_TWR:@19900:hello: there", "BSP", {} },
        { "A", "#TMEDDF_TWR:@20800:on approach", "BS", {} },
        { "S", "#TMEDDF_SUP:@49999:on the ATC channel", "AB", {} },
        { "A", "#TMEDDF_TWR:@12345:no pilot there", "BS", {} },
        { "A", "#TMEDDF_TWR:@21500:guard", "BSP", {} },
        { "A", "#TMEDDF_TWR:@49999:controllers only", "BS", {} },
        { "A", "#TMEDDF_TWR:*:not a supervisor", "", {} },
        { "S", "#TMEDDF_SUP:*:broadcast", "ABP", {} },
        { "A", "#TMEDDF_TWR:*S:help please", "S", {} },
        { "A", "#TMEDDF_TWR:EDDF_APP&DLH1:private", "BP", {} },
        { "A", "#TMEDDF_TWR:NOBODY:private", "", {} },
        // A bay entry is settled only by the station it is with, once.
        { "A", "#TMEDDF_TWR:EDDF_APP:<bo>DLH1;ARTIP;100;", "B", {} },
        { "S", "#TMEDDF_SUP:EDDF_TWR:<ba>DLH1", "", {} },
        { "S", "#TMEDDF_SUP:EDDF_APP:<br>DLH1", "", {} },
        { "B", "#TMEDDF_APP:EDDF_TWR:<ba>DLH1", "A", {} },
        { "B", "#TMEDDF_APP:EDDF_TWR:<br>DLH1", "", {} },
        { "A", "#TMEDDF_APP:@19900:spoofed sender", "", {} },
        { "A", "=AEDDF_TWR:DLH1", "BS", {} },
        { "A", "=FEDDF_TWR:SERVER:DLH1:100", "BS", {} },
        { "A", "=REDDF_TWR:DLH1", "BS", {} },
        { "A", "$HOEDDF_TWR:EDDF_APP:DLH1", "BS", {} },
        { "B", "$HAEDDF_APP:EDDF_TWR:DLH1", "AS", {} },
        { "A", "$CQEDDF_TWR:EDDF_APP:C?", "", {} },      // answered by the server
        { "A", "$CQEDDF_TWR:EDDF_APP:XY", "B", {} },     // unknown kinds go on to the target
        { "B", "$CREDDF_APP:EDDF_TWR:XY:data", "A", {} }, // and their answer back to the asker
        { "B", "$CREDDF_APP:EDDF_TWR:XY:again", "", {} }, // answered already
        { "B", "$CREDDF_APP:EDDF_SUP:RN:Forged", "", {} }, // nobody asked
        { "A", "$CQEDDF_TWR:EDDF_APP:INF", "", {} },     // information about a member: supervisors only
        { "S", "$CQEDDF_SUP:EDDF_TWR:INF", "A", {} },
        { "A", "&DEDDF_TWR:SERVER:0:EDDF", "", {} },     // no METAR known
        { "A", "XYZ:junk", "", {} },
    };
    // Makes every marker different, so that a wait cannot be satisfied by the marker of an earlier
    // row.
    int mark = 0;
    for (const auto& c : cases) {
        // Skips whatever is still unread from earlier rows, so that only lines arriving from here
        // on are compared.
        for (auto& [k, peer] : peers)
            peer->taken = peer->lines.size();
        p.got.clear();
        peers[QString::fromLatin1(c.from)]->send(c.line);
        // A private marker after the line from the same sender: when it has arrived, so has the line.
        const QString from = calls.at(QString::fromLatin1(c.from));
        // Collects every socket station but the sender. For A this gives "EDDF_APP&EDDF_SUP&", and
        // the marker adds DLH1 after the last "&".
        QString others;
        for (const auto& [k, call] : calls)
            if (call != from)
                others += call + QLatin1Char('&');
        // For the first row this is "#TMEDDF_TWR:EDDF_APP&EDDF_SUP&DLH1:mark 1". The marker also
        // makes it possible to show that a line was not passed on: once it is there, anything
        // missing before it will not come later.
        const QString marker = QStringLiteral("#TM%1:%2DLH1:mark %3").arg(from, others).arg(++mark);
        peers[QString::fromLatin1(c.from)]->send(marker);
        const QString expected = c.expect.isEmpty() ? c.line : c.expect;
        for (auto& [k, peer] : peers) {
            // The sender is not an addressee of its own marker, so waiting for it there would
            // fail. What the server answers to the sender is not compared here.
            if (calls.at(k) == from)
                continue;
            const qsizetype before = peer->taken;
            ASSERT_FALSE(peer->waitLine(marker).isEmpty()) << c.line.toStdString() << " marker to " << k.toStdString();
            // waitLine() leaves taken just past the marker, so the length stops one short of it.
            // With before at 10 and the marker at index 11, taken becomes 12 and mid(10, 1) holds
            // the one line in between.
            const QStringList got = peer->lines.mid(before, peer->taken - before - 1);
            const QStringList want = c.receivers.contains(k) ? QStringList { expected } : QStringList {};
            EXPECT_EQ(got, want) << c.line.toStdString() << " at " << k.toStdString();
        }
        // The pilot gets the marker too, as its last line, and it is cut off before comparing.
        const QStringList pilotGot = p.got.mid(0, p.got.size() - 1);
        EXPECT_EQ(pilotGot, c.receivers.contains(QLatin1Char('P')) ? QStringList { expected } : QStringList {})
            << c.line.toStdString() << " at P";
    }
    // The fixture's server outlives the test body, so the pilot has to be taken out before it goes
    // out of scope.
    server->removeStation(&p);
}

TEST_F(ServerFixture, AnswersNamesFlightPlansAtisAndWeatherItself)
{
    // The "x" holds no usable report and must not get in the way of the EDDF one beside it.
    server->setMetarLines({ QStringLiteral("EDDF 121220Z 25010KT 9999 FEW030 12/05 Q1020"), QStringLiteral("x") });
    LinePeer a, b;
    ASSERT_FALSE(signOn(a, QStringLiteral("EDDF_TWR")).isEmpty());
    ASSERT_FALSE(signOn(b, QStringLiteral("EDDF_APP")).isEmpty());
    TestPilot p("DLH1");
    ASSERT_TRUE(server->addStation(&p));
    // receive() hands the server a line as if the pilot had sent it. The plan is kept and comes
    // back word for word in the "$FP" answer below.
    server->receive(&p, QStringLiteral("$FPDLH1:*A:I:1/A320/M-SDFGW/C:450:EDDF:1200:0:FL350:EGLL:1:10:3:00:EGKK:rmk:ROUTE:S:150"));

    a.send(QStringLiteral("$CQEDDF_TWR:EDDF_APP:RN"));
    EXPECT_EQ(a.waitLine(QStringLiteral("$CR")), QStringLiteral("$CREDDF_APP:EDDF_TWR:RN:Name of EDDF_APP"));
    a.send(QStringLiteral("$CQEDDF_TWR:DLH1:RN"));
    EXPECT_EQ(a.waitLine(QStringLiteral("$CR")), QStringLiteral("$CRDLH1:EDDF_TWR:RN:Pilot DLH1"));
    // Frequencies from the station reports (the pilot's from its scenario), member ids.
    p.frequency = QStringLiteral("19900");
    a.send(QStringLiteral("%EDDF_TWR:19900:4:100::50.00000:8.00000:0"));
    b.send(QStringLiteral("%EDDF_APP:20800:5:100::50.00000:8.00000:0"));
    // Once this report has reached a, the server has read it and knows the frequency of EDDF_APP,
    // so the query below cannot overtake it.
    ASSERT_FALSE(a.waitLine(QStringLiteral("%EDDF_APP")).isEmpty());
    a.send(QStringLiteral("$CQEDDF_TWR:EDDF_APP:C?"));
    // The report carries 20800, and the answer puts back the leading 1 and the dot: 120.800.
    EXPECT_EQ(a.waitLine(QStringLiteral("$CREDDF_APP:EDDF_TWR:C?")), QStringLiteral("$CREDDF_APP:EDDF_TWR:C?:120.800"));
    a.send(QStringLiteral("$CQEDDF_TWR:DLH1:C?"));
    EXPECT_EQ(a.waitLine(QStringLiteral("$CRDLH1:EDDF_TWR:C?")), QStringLiteral("$CRDLH1:EDDF_TWR:C?:119.900"));
    a.send(QStringLiteral("$CQEDDF_TWR:EDDF_APP:RV"));
    EXPECT_EQ(a.waitLine(QStringLiteral("$CREDDF_APP:EDDF_TWR:RV")), QStringLiteral("$CREDDF_APP:EDDF_TWR:RV:100001"));
    // A simulated pilot called on its frequency reads back.
    a.send(QStringLiteral("#TMEDDF_TWR:@19900:DLH1, climb FL100"));
    // The words after the call sign are read back between "wilco" and the call sign, on the
    // frequency that was called.
    EXPECT_EQ(a.waitLine(QStringLiteral("#TMDLH1:"), 5000), QStringLiteral("#TMDLH1:@19900:wilco, climb FL100, DLH1"));
    a.send(QStringLiteral("$CQEDDF_TWR:SERVER:FP:DLH1"));
    EXPECT_EQ(a.waitLine(QStringLiteral("$FP")),
        QStringLiteral("$FPDLH1:*A:I:1/A320/M-SDFGW/C:450:EDDF:1200:0:FL350:EGLL:1:10:3:00:EGKK:rmk:ROUTE:S:150"));

    b.send(QStringLiteral("#ACEDDF_APP:SERVER"));
    b.send(QStringLiteral("#ATEDDF_APP:SERVER:A:NO VOICE/EDDF_APP"));
    b.send(QStringLiteral("#ATEDDF_APP:SERVER:A:INFO B 1220: QNH 1020"));
    // The empty text closes the ATIS, and it is passed on as well, so an asker can tell that no
    // more lines follow.
    b.send(QStringLiteral("#ATEDDF_APP:SERVER:A:"));
    b.send(QStringLiteral("#TMEDDF_APP:EDDF_TWR:published")); // when it arrives, so have the lines above
    ASSERT_FALSE(a.waitLine(QStringLiteral("#TMEDDF_APP:EDDF_TWR:published")).isEmpty());
    a.send(QStringLiteral("$CQEDDF_TWR:EDDF_APP:ATIS"));
    EXPECT_EQ(a.waitLine(QStringLiteral("#AT")), QStringLiteral("#ATEDDF_APP:EDDF_TWR:NO VOICE/EDDF_APP"));
    // In the answer the asker stands in place of "SERVER:A". The colon inside the text has to
    // survive, so the text cannot simply be taken as one field.
    EXPECT_EQ(a.waitLine(QStringLiteral("#AT")), QStringLiteral("#ATEDDF_APP:EDDF_TWR:INFO B 1220: QNH 1020"));
    EXPECT_EQ(a.waitLine(QStringLiteral("#AT")), QStringLiteral("#ATEDDF_APP:EDDF_TWR:"));
    EXPECT_FALSE(b.has(QStringLiteral("$CQ"))); // answered by the server, not passed on

    // Asked in small letters and answered with the EDDF report, so the station is found in any
    // letter case.
    a.send(QStringLiteral("&DEDDF_TWR:SERVER:0:eddf"));
    EXPECT_EQ(a.waitLine(QStringLiteral("&D")),
        QStringLiteral("&DSERVER:EDDF_TWR:0:EDDF 121220Z 25010KT 9999 FEW030 12/05 Q1020"));
    server->removeStation(&p);
}

TEST_F(ServerFixture, LeavesAreAnnouncedAndNewcomersSeeWhoIsThere)
{
    LinePeer a, b;
    ASSERT_FALSE(signOn(a, QStringLiteral("EDDF_TWR")).isEmpty());
    a.send(QStringLiteral("%EDDF_TWR:19900:4:100::50.00000:8.00000:0"));
    TestPilot p("DLH1");
    ASSERT_TRUE(server->addStation(&p));
    // Fed in before b signs on, so b can know this position only from what the server has kept.
    server->receive(&p, QStringLiteral("@N:DLH1:1000:1:50.1:8.6:5000:250:0:0"));
    server->receive(&p, QStringLiteral("@N:DLH2:1000:1:50.1:8.6:5000:250:0:0")); // not its own call sign
    ASSERT_FALSE(signOn(b, QStringLiteral("EDDF_APP")).isEmpty());
    // In any order.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return b.lines.contains(QStringLiteral("%EDDF_TWR:19900:4:100:5:50.00000:8.00000:0"))
            && b.lines.contains(QStringLiteral("@N:DLH1:1000:1:50.1:8.6:5000:250:0:0"));
    }, 5000)) << b.lines.join(QLatin1Char('|')).toStdString();
    b.taken = b.lines.size();
    // The DLH2 line was handed in before b signed on, so by now a would have received it if it had
    // been passed on.
    EXPECT_FALSE(a.has(QStringLiteral("@N:DLH2")));

    server->removeStation(&p);
    EXPECT_EQ(a.waitLine(QStringLiteral("#DP")), QStringLiteral("#DPDLH1"));
    // abort() drops the connection without a goodbye line. The server has to notice this by itself
    // and announce it, with "#DA" for a controller where a pilot gets "#DP".
    b.socket.abort();
    EXPECT_EQ(a.waitLine(QStringLiteral("#DA")), QStringLiteral("#DAEDDF_APP"));
    EXPECT_EQ(server->stations().size(), 1);
}

TEST_F(ServerFixture, SilentClientsAreTimedOut)
{
    SimServerOptions o;
    // The sign-on limit is the shorter one and applies to mute, which only connects. The silence
    // limit applies to a and b once they are signed on.
    o.signOnTimeoutMs = 1200;
    o.silenceTimeoutMs = 2500;
    // Replaces the server that SetUp() started, before any peer connects.
    start(o);
    LinePeer mute, a, b;
    ASSERT_TRUE(mute.connectTo(server->port()));
    ASSERT_FALSE(signOn(a, QStringLiteral("EDDF_TWR")).isEmpty());
    ASSERT_FALSE(signOn(b, QStringLiteral("EDDF_APP")).isEmpty());
    EXPECT_TRUE(mute.waitLine(QStringLiteral("$ER"), 4000).contains(QLatin1String(":12:")));
    EXPECT_TRUE(mute.waitClosed());
    // b keeps talking, a says nothing.
    for (int i = 0; i < 6 && !b.has(QStringLiteral("#DAEDDF_TWR")); ++i) {
        // A line every 600 ms keeps b well below its 2,500 ms limit. Six rounds take 3.6 s, which
        // is long enough for the silence of a to run out.
        b.send(QStringLiteral("%EDDF_APP:19900:5:200::50.00000:8.00000:0"));
        QTest::qWait(600);
    }
    EXPECT_EQ(b.waitLine(QStringLiteral("#DA"), 2000), QStringLiteral("#DAEDDF_TWR"));
    EXPECT_TRUE(a.waitClosed());
    EXPECT_EQ(server->stations().size(), 1);
}

TEST_F(ServerFixture, BadInputAndFloodsLeaveOthersUnaffected)
{
    LinePeer a, b;
    ASSERT_FALSE(signOn(a, QStringLiteral("EDDF_TWR")).isEmpty());
    ASSERT_FALSE(signOn(b, QStringLiteral("EDDF_APP")).isEmpty());

    // Noise before sign-on, a line over the cap, and a client gone mid-line.
    {
        LinePeer noisy;
        ASSERT_TRUE(noisy.connectTo(server->port()));
        // There is no line end in these 200 KB, so they count as the beginning of a single line
        // far over the cap.
        noisy.sendRaw(QByteArray(200 * 1024, '\x07'));
        // The length has to be given, because the data begins with a zero byte and would otherwise
        // be taken as an empty string.
        noisy.sendRaw(QByteArray("\x00\xff\r\n#AA\n!C\n", 11));
        // The line is left unfinished when the socket is aborted, so half a sign-on must not leave
        // a station behind.
        noisy.sendRaw("#AAHALF:SERVER:X:1000");
        noisy.socket.abort();
    }
    // A signed-on client floods 100,000 lines of every kind, malformed ones among them.
    QByteArray flood;
    // Five kinds in turn, 20,000 lines of each. The report and the radio text are well formed and
    // could be relayed; the other three are not.
    for (int i = 0; i < 100000; ++i) {
        switch (i % 5) {
        case 0: flood += "%EDDF_TWR:19900:4:100::50.00000:8.00000:0\n"; break;
        case 1: flood += "#TMEDDF_TWR:@19900:flood\n"; break;
        case 2: flood += "$CQ\n"; break;
        case 3: flood += "%:::\n"; break;
        default: flood += "=\xff\xfe\n"; break;
        }
    }
    a.sendRaw(flood);
    // This one does have a line end, so the cap is also tried with a complete line, and on a
    // client that is signed on.
    a.sendRaw(QByteArray(100 * 1024, 'x') + "\n");
    // The other controller still gets through, promptly, and the flood was cut down.
    b.send(QStringLiteral("#TMEDDF_APP:EDDF_TWR:still there?"));
    EXPECT_EQ(a.waitLine(QStringLiteral("#TMEDDF_APP"), 10000), QStringLiteral("#TMEDDF_APP:EDDF_TWR:still there?"));
    QTest::qWait(300);
    // Without a budget b could be sent up to 40,000 lines, the 20,000 reports and the 20,000
    // texts.
    EXPECT_LT(b.lines.size(), 5000);
    EXPECT_GT(server->droppedLines(), 90000u);
    // Both are still signed on: a flood costs its sender the lines over the budget, not the
    // connection.
    EXPECT_EQ(server->stations().size(), 2);
    // This line may still fall into the second whose budget the flood has used up, so nothing is
    // expected of it. Only the line after the wait has to arrive.
    a.send(QStringLiteral("#TMEDDF_TWR:EDDF_APP:after the flood"));
    QTest::qWait(1100); // the next second's budget
    a.send(QStringLiteral("#TMEDDF_TWR:EDDF_APP:next second"));
    EXPECT_EQ(b.waitLine(QStringLiteral("#TMEDDF_TWR:EDDF_APP:next")), QStringLiteral("#TMEDDF_TWR:EDDF_APP:next second"));
}

TEST_F(ServerFixture, APeerThatDoesNotReadIsDropped)
{
    SimServerOptions o;
    // Lets the limit be reached quickly, once the system's own socket buffers are full.
    o.maxPendingOutput = 64 * 1024;
    o.relayLinesPerSecond = 0; // no budget: the sender may flood
    start(o);
    LinePeer a, deaf;
    ASSERT_FALSE(signOn(a, QStringLiteral("EDDF_TWR")).isEmpty());
    ASSERT_FALSE(signOn(deaf, QStringLiteral("EDDF_APP")).isEmpty());
    deaf.send(QStringLiteral("%EDDF_APP:19900:5:100::50.00000:8.00000:0")); // tuned to the flood
    // When a has this report, the server has b's counterpart on 19900, so the flood below is
    // addressed to it from the first line.
    ASSERT_FALSE(a.waitLine(QStringLiteral("%EDDF_APP")).isEmpty());
    // With a buffer of one byte Qt soon stops reading from the socket. The system's buffers then
    // fill up, and what the server still has to send piles up on its side.
    deaf.socket.setReadBufferSize(1);
    // The peer's own readyRead handler would go on emptying the buffer, so it has to be cut off
    // too.
    QObject::disconnect(&deaf.socket, &QTcpSocket::readyRead, nullptr, nullptr);
    QByteArray flood;
    const QByteArray line = "#TMEDDF_TWR:@19900:" + QByteArray(1000, 'x') + "\n";
    // Each line is 1,020 bytes long, so the flood comes to about 20 MB against a limit of 64 KB.
    for (int i = 0; i < 20000; ++i)
        flood += line;
    a.sendRaw(flood);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server->stations().size() == 1; }, 15000));
    // To the others this looks like an ordinary leave.
    EXPECT_EQ(a.waitLine(QStringLiteral("#DA"), 5000), QStringLiteral("#DAEDDF_APP"));
}

TEST(RadioRange, ControllersHearEachOtherWithinTheLargerRange)
{
    TestPilot a("A"), b("B");
    EXPECT_TRUE(kelm::sim::inRadioRange(a, b)); // positions not known yet
    a.hasPosition = b.hasPosition = true;
    a.lat = 52.3;
    a.lon = 4.76; // Schiphol
    b.lat = 50.03;
    b.lon = 8.57; // Frankfurt, about 200 NM away
    // The larger range, 150, is short of the 200 NM between them. The two together would make 250,
    // so this also shows that the ranges are not added up.
    a.rangeNm = 100;
    b.rangeNm = 150;
    EXPECT_FALSE(kelm::sim::inRadioRange(a, b));
    b.rangeNm = 300;
    EXPECT_TRUE(kelm::sim::inRadioRange(a, b));
    // The same pair the other way round: the larger range counts whichever station has it.
    EXPECT_TRUE(kelm::sim::inRadioRange(b, a));
}

TEST(QueryBacklog, IsCappedInBytesPerStation)
{
    // A station that calls itself remote without having a socket, so the pacer can be tried
    // without a server.
    struct Remote : TestPilot {
        Remote() : TestPilot("EDDF_TWR") { kind = Kind::Atc; }
        bool isRemote() const override { return true; }
    } remote;
    int answered = 0;
    kelm::sim::QueryPacer pacer([&](SimStation*, const QString&) { ++answered; });
    // One query a second, at most 20,000 waiting, and at most 1 MiB of them. With queries this
    // large the byte limit is reached long before the count.
    pacer.setLimits(1, 20000, 1024 * 1024);
    // 65 KB queries: a line cap of 20,000 would let 1.3 GB wait; the byte cap holds.
    const QString big = QStringLiteral("$CQEDDF_TWR:SERVER:FP:") + QString(32 * 1024, QLatin1Char('x'));
    int admitted = 0;
    // No event loop runs during these calls, so the queue is only filled and not worked off
    // meanwhile.
    for (int i = 0; i < 200; ++i)
        admitted += pacer.admit(&remote, big);
    EXPECT_EQ(admitted, 1); // the second's budget
    // At two bytes a character a query takes 65,580 bytes, so 15 fit into 1,048,576 and a 16th
    // does not.
    EXPECT_LE(pacer.waitingBytes(&remote), 1024 * 1024);
    // Of the 200, one is admitted and up to 15 wait, which leaves at least 184 dropped.
    EXPECT_GE(pacer.dropped(), 180u);
    // Small queries of a station are not held up by the cap.
    TestPilot other("X");
    EXPECT_TRUE(pacer.admit(&other, QStringLiteral("$CQX:SERVER:FP:Y")));
}
