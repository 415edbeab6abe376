// The scripted sign-on of the demo start: after the first sector load, with the password from
// the environment, retrying while the server is still starting.
#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "support/simsession.h"
#include "app/autoconnect.h"
#include "app/client.h"
#include "memberstore.h"
#include "profile/profilefile.h"
#include "simserver.h"
#include "support/testdirs.h"

using namespace kelm;
using kelm::sim::SimServer;

namespace {

std::unique_ptr<SimServer> serverOn(quint16 port)
{
    auto server = std::make_unique<SimServer>(test::simMembers());
    QString error;
    EXPECT_TRUE(server->listen(QHostAddress::LocalHost, port, &error)) << error.toStdString();
    return server;
}

// The demo profile as ./run.sh starts with it: it names no server (SHARD1 of the deployment is
// taken), holds no password, facility or voice name.
void setUpDemoProfile(Client& c, quint16 port)
{
    QFile f(QStringLiteral(KELM_SOURCE_DIR "/data/demo/Profiles/EHAA_CTR.cpr"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    parseProfile(f.readAll(), ProfileData { c.profile().RCPROF, c.profile().RCPREF, c.profile().RCSND });
    oConnection& con = c.session().RCON;
    ASSERT_EQ(con.CALLS, QStringLiteral("EHAA_CTR"));
    EXPECT_TRUE(con.CPASSW.isEmpty());
    EXPECT_TRUE(con.CADDR.isEmpty());
    EXPECT_EQ(con.NFACILITY, 0);
    EXPECT_TRUE(con.CADDRVCNM.isEmpty());
    con.PORT = port;
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool registered(Client& c, int ms)
{
    return QTest::qWaitFor([&] { return c.session().state() == TcpSession::State::Registered; }, ms);
}

} // namespace

// The scripted start signs on as the controller its call sign names, as the connect dialog
// would: facility 6 and range 1000 for a centre, "NO VOICE" as the voice name.
TEST(AutoConnect, SignsOnAfterTheFirstSectorLoadAsTheDialogWould)
{
    auto server = serverOn(0);
    Client client;
    setUpDemoProfile(client, server->port());
    QStringList sent;
    QObject::connect(&client.session(), &TcpSession::lineSent, [&](const QString& l) { sent << l; });
    AutoConnect::arm(client, QStringLiteral("demo"));
    EXPECT_EQ(client.session().state(), TcpSession::State::Disconnected); // nothing before the sector
    emit client.sector().sectorLoader().finished(false, QStringLiteral("broken.ksx"));
    QTest::qWait(50);
    EXPECT_EQ(client.session().state(), TcpSession::State::Disconnected); // a failed load does not connect
    emit client.sector().sectorLoader().finished(true, QStringLiteral("Amsterdam.ksx"));
    ASSERT_TRUE(registered(client, 5000));
    EXPECT_EQ(client.session().RCON.CADDR, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(client.session().RCON.CADDRNM, QStringLiteral("SHARD1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sent.filter(QStringLiteral("%EHAA_CTR:")).isEmpty(); }, 5000));
    const QString report = sent.filter(QStringLiteral("%EHAA_CTR:")).first();
    // "%" call ":" frequency ":" facility ":" range ":" ...
    EXPECT_TRUE(report.startsWith(QStringLiteral("%EHAA_CTR:23850:6:1000:"))) << report.toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral("#ATEHAA_CTR:SERVER:A:NO VOICE/EHAA_CTR"))) << sent.join('\n').toStdString();
    EXPECT_TRUE(sent.first().startsWith(QStringLiteral("#AAEHAA_CTR:SERVER:Demo Controller:100001:****:")))
        << sent.first().toStdString();
}

TEST(AutoConnect, RetriesWhileTheServerIsStillStarting)
{
    const quint16 port = freePort();
    Client client;
    setUpDemoProfile(client, port);
    AutoConnect::arm(client, QStringLiteral("demo"), 5);
    emit client.sector().sectorLoader().finished(true, QStringLiteral("Amsterdam.ksx"));
    QTest::qWait(300); // the first attempt is refused
    auto server = serverOn(port);
    EXPECT_TRUE(registered(client, 5000));
}
