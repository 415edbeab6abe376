// The scripted sign-on of the demo start: after the first sector load, with the password from
// the environment, retrying while the server is still starting.
#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "app/autoconnect.h"
#include "app/client.h"
#include "memberstore.h"
#include "simserver.h"

using namespace kelm;
using kelm::sim::Member;
using kelm::sim::MemberStore;
using kelm::sim::SimServer;

namespace {

std::unique_ptr<SimServer> serverOn(quint16 port)
{
    MemberStore m;
    m.add(Member { QStringLiteral("100001"), MemberStore::hashPassword(QStringLiteral("demo"), 1000), 5, 0,
        QStringLiteral("Demo Controller") });
    auto server = std::make_unique<SimServer>(m);
    QString error;
    EXPECT_TRUE(server->listen(QHostAddress::LocalHost, port, &error)) << error.toStdString();
    return server;
}

void setUpDemoProfile(Client& c, quint16 port)
{
    oConnection& con = c.net.RCON;
    con.CALLS = QStringLiteral("EHAA_CTR");
    con.CVID = QStringLiteral("100001");
    con.CNAME = QStringLiteral("Demo Controller");
    con.CADDRVCNM = QStringLiteral("NO VOICE");
    con.PORT = port;
    con.CPASSW.clear(); // the demo profile holds no password
    con.CADDR.clear();  // nor a server address: SHARD1 of the deployment is taken
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool registered(Client& c, int ms)
{
    return QTest::qWaitFor([&] { return c.net.state() == TcpSession::State::Registered; }, ms);
}

} // namespace

TEST(AutoConnect, SignsOnAfterTheFirstSectorLoadWithThePasswordGiven)
{
    auto server = serverOn(0);
    Client client;
    setUpDemoProfile(client, server->port());
    AutoConnect::arm(client, QStringLiteral("demo"));
    EXPECT_EQ(client.net.state(), TcpSession::State::Disconnected); // nothing before the sector
    emit client.sectorLoader().finished(false, QStringLiteral("broken.ksx"));
    QTest::qWait(50);
    EXPECT_EQ(client.net.state(), TcpSession::State::Disconnected); // a failed load does not connect
    emit client.sectorLoader().finished(true, QStringLiteral("Amsterdam.ksx"));
    ASSERT_TRUE(registered(client, 5000));
    EXPECT_EQ(client.net.RCON.CADDR, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(client.net.RCON.CADDRNM, QStringLiteral("SHARD1"));
}

TEST(AutoConnect, RetriesWhileTheServerIsStillStarting)
{
    const quint16 port = freePort();
    Client client;
    setUpDemoProfile(client, port);
    AutoConnect::arm(client, QStringLiteral("demo"), 5);
    emit client.sectorLoader().finished(true, QStringLiteral("Amsterdam.ksx"));
    QTest::qWait(300); // the first attempt is refused
    auto server = serverOn(port);
    EXPECT_TRUE(registered(client, 5000));
}
