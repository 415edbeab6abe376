// The session's own handlers, fed raw lines without a socket: what they queue and what they set.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "support/qtprint.h"

#include "app/client.h"
#include "app/clocktick.h"
#include "net/tcpsession.h"

using namespace kelm;

namespace {

// A session driven without a socket. The connection values set here come back in the lines and
// texts the tests expect: 19900 and 4, for example, stand in the station report, and SHARD1 in the
// srv field of the information text.
struct SessionFixture : ::testing::Test {
    SessionFixture()
    {
        s.RCON.CALLS = QStringLiteral("EDDF_TWR");
        s.RCON.CVID = QStringLiteral("100001");
        s.RCON.CNAME = QStringLiteral("Demo Controller");
        s.RCON.CADDRNM = QStringLiteral("SHARD1");
        s.RCON.CADDRVCNM = QStringLiteral("NO VOICE");
        s.RCON.NFACILITY = 4;
        s.RCON.CFREQ1X = QStringLiteral("19900");
        s.setSystemFacts({ QStringLiteral("DEBIAN 12"), QStringLiteral("jan"), QStringLiteral("pc1"),
            QStringLiteral("0011223344ff") });
    }
    // Takes the waiting lines and leaves the list empty, so each call returns just what was queued
    // since the call before. Call it once per step: a second call in the same step finds nothing.
    QStringList queued() { return std::exchange(s.clTCP().RCTCPCOM.CCMD, {}); }
    void feed(const QString& line) { s.PANTCPDATA.dispatch(line); }

    TcpSession s;
};

} // namespace

TEST_F(SessionFixture, IdentificationIsAnsweredWithTheToken)
{
    // The last field, ab12, is the token. It must come back in the fourth field of the first
    // reply.
    feed(QStringLiteral("!SSERVER:EDDF_TWR:KELM-SIM:ab12"));
    EXPECT_EQ(queued(), (QStringList { "!CEDDF_TWR:SERVER:3:ab12:ATC :1.1.57", "#ACEDDF_TWR:SERVER" }));
    // Addressed to another call sign: answered all the same, without the token.
    feed(QStringLiteral("!SSERVER:EDDF_APP:KELM-SIM:ab12"));
    // Only the token field differs from the reply above: between "3" and "ATC " it is now empty.
    EXPECT_EQ(queued(), (QStringList { "!CEDDF_TWR:SERVER:3::ATC :1.1.57", "#ACEDDF_TWR:SERVER" }));
}

TEST_F(SessionFixture, RegistrationSetsRatingLevelAndInformation)
{
    QSignalSpy registered(&s, &TcpSession::registered);
    // Starts at -1, so the 100 expected further down can only come from a call of the hook.
    int range = -1;
    s.hooks().setRadarRanges = [&](int r) { range = r; };
    s.hooks().isExaminer = [](const QString& vid) { return vid == QLatin1String("100001"); };
    feed(QStringLiteral("!RSERVER:EDDF_TWR:ATC::5:11:192.0.2.7"));
    // The line's fields from the fifth on are 5, 11 and the address: 5 becomes the rating with its
    // short name ADC, 11 the level, and the address the public one.
    EXPECT_EQ(s.NRATE, 5);
    EXPECT_EQ(s.CRATE, QStringLiteral("ADC"));
    EXPECT_EQ(s.RCON.NSUP, 11);
    EXPECT_EQ(s.PUBIP, QStringLiteral("192.0.2.7"));
    EXPECT_TRUE(s.LISEXAM);
    EXPECT_EQ(range, 100);
    EXPECT_EQ(registered.count(), 1);
    EXPECT_EQ(s.state(), TcpSession::State::Registered);
    // The text joins three sources: the connection values, the public address from this very line,
    // and the system facts given in the fixture.
    EXPECT_EQ(s.CINFOTEXT,
        QStringLiteral("ATC v1.1.57|vid=100001|name=Demo Controller|srv=SHARD1|pubip=192.0.2.7|os=DEBIAN 12"
                       "|user=jan|pc=pc1|mac=0011223344ff"));
    EXPECT_EQ(queued(), (QStringList { "#ACEDDF_TWR:SERVER", "#ATEDDF_TWR:SERVER:A:NO VOICE/EDDF_TWR" }));

    // For another call sign the values of empty fields are taken.
    feed(QStringLiteral("!RSERVER:EDDF_APP:ATC::7:12:192.0.2.8"));
    // The line carried 7, 12 and a new address, yet none of them arrives. The values of the first
    // registration are replaced too, by 0 and blanks, and not kept.
    EXPECT_EQ(s.NRATE, 0);
    EXPECT_EQ(s.RCON.NSUP, 0);
    EXPECT_EQ(s.CRATE, QStringLiteral("  "));
    EXPECT_EQ(s.PUBIP, QString());
}

TEST(SessionErrors, ServerErrorsShownOnlyForTheirCodes)
{
    Client c; // keeps CERRMSG/LERRMSG for the clock tick
    const auto feed = [&](const char* line) { c.session().PANTCPDATA.dispatch(QString::fromLatin1(line)); };
    feed("$ERSERVER:EDDF_TWR:4:Not shown:at all");
    // Code 4 stores its text without raising the flag, while code 1 below raises it. The text
    // alone therefore says nothing about whether a message is due.
    EXPECT_FALSE(c.shell().LERRMSG);
    EXPECT_EQ(c.shell().CERRMSG, QStringLiteral("Not shown\n\nat all"));
    feed("$ERSERVER:EDDF_TWR:1:Callsign in use:Choose another");
    EXPECT_TRUE(c.shell().LERRMSG);
    EXPECT_EQ(c.shell().CERRMSG, QStringLiteral("Callsign in use\n\nChoose another"));
    // The spy can be attached this late because the error line has only set the text and the flag.
    // The message itself is requested by the clock tick.
    QSignalSpy box(&c.shell(), &AppShell::messageRequested);
    PTMRTIME(c.shell(), QDateTime::currentDateTimeUtc());
    // The second tick runs with the text still stored and must not ask for the message again.
    PTMRTIME(c.shell(), QDateTime::currentDateTimeUtc());
    ASSERT_EQ(box.count(), 1); // shown once
    EXPECT_EQ(box.at(0).at(0).toString(), QStringLiteral("Callsign in use\n\nChoose another"));
    EXPECT_EQ(box.at(0).at(1).toString(), QStringLiteral("ERROR"));
    // One field short: the code is 6, but there is just one text instead of two. The flag is
    // cleared, while the text of the earlier error stays.
    feed("$ERSERVER:EDDF_TWR:6:only four fields");
    EXPECT_FALSE(c.shell().LERRMSG);
    EXPECT_EQ(c.shell().CERRMSG, QStringLiteral("Callsign in use\n\nChoose another"));
}

TEST_F(SessionFixture, InformationQueryAnsweredOnlyWhenAddressedHere)
{
    s.CINFOTEXT = QStringLiteral("ATC v1.1.57|vid=100001");
    // Three queries that must stay unanswered: one for another call sign, one of another kind, and
    // one with the kind missing altogether.
    feed(QStringLiteral("$CQEDDF_SUP:EDDF_APP:INF"));
    feed(QStringLiteral("$CQEDDF_SUP:EDDF_TWR:RN"));
    feed(QStringLiteral("$CQEDDF_SUP:EDDF_TWR"));
    EXPECT_TRUE(queued().isEmpty());
    feed(QStringLiteral("$CQEDDF_SUP:EDDF_TWR:INF"));
    // The asking station, EDDF_SUP, becomes the addressee of the reply.
    EXPECT_EQ(queued(), QStringList { "#TMEDDF_TWR:EDDF_SUP:ATC v1.1.57|vid=100001" });
}

TEST_F(SessionFixture, OwnStationReport)
{
    s.hooks().centrePoint = [] { return StationPoint { 50.0333, 8.5706 }; };
    s.hooks().visibilityRange = [] { return 120; };
    // The position is written with five decimals, so 50.0333 becomes 50.03330.
    EXPECT_EQ(s.stationReportLine(), QStringLiteral("%EDDF_TWR:19900:4:120::50.03330:8.57060:0"));
}

TEST_F(SessionFixture, LinesQueuedWithoutConnectionAreBoundedAndKeptInOrder)
{
    // Queues ten lines more than may wait, numbered from 0. The oldest ten are dropped, so number
    // 10 is the first left and kMaxWaiting + 9 the last.
    for (int i = 0; i < oTCPComm::kMaxWaiting + 10; ++i)
        s.send(QStringLiteral("#TMA:B:%1").arg(i));
    const QStringList q = queued();
    ASSERT_EQ(q.size(), oTCPComm::kMaxWaiting);
    EXPECT_EQ(q.first(), QStringLiteral("#TMA:B:10"));
    EXPECT_EQ(q.last(), QStringLiteral("#TMA:B:%1").arg(oTCPComm::kMaxWaiting + 9));
}

TEST(VoiceUrl, BuiltFromTheConnectionAndSafeAgainstOddValues)
{
    oConnection con;
    con.CALLS = QStringLiteral("EDDF_TWR");
    con.CVID = QStringLiteral("100001");
    con.CPASSW = QStringLiteral("demo");
    con.CADDRVC = QStringLiteral("voice.example.org");
    EXPECT_EQ(voiceUrl(con).toString(),
        QStringLiteral("teamspeak://voice.example.org:8767/?nickname=EDDF_TWR?loginname=100001?password=demo"
                       "?channelname=EDDF_TWR"));
    con.CPASSW = QStringLiteral("a?b#c");
    // This URL uses "?" between its parameters, and "#" would begin a fragment. Both must be
    // escaped inside a value, or the password would end early and its rest be read as something
    // else.
    EXPECT_TRUE(voiceUrl(con).toString().contains(QStringLiteral("password=a%3Fb%23c")));
    // A voice server address from the downloaded list that is not a plain host opens nothing.
    for (const char* host : { "evil.org/x?", "a b", "", "host@evil.org" }) {
        con.CADDRVC = QString::fromLatin1(host);
        // Each host fails for its own reason: a path and a query, a blank, nothing at all, and a
        // user part before "@".
        EXPECT_FALSE(voiceUrl(con).isValid()) << host;
    }
}
