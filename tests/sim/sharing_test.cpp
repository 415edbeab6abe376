// kelm-sim shared by many, some of them hostile: connections that never sign on, wrong passwords
// by the dozen, callers that hang up while their password is checked, and a client asking for
// the flight plans and names of many new pilots at once. Other addresses come from 127.0.0.x.
#include <QHostAddress>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "memberstore.h"
#include "simserver.h"
#include "support/linepeer.h"

using namespace kelm::sim;
using kelm::test::LinePeer;

namespace {

struct Pilot : SimStation {
    explicit Pilot(int i)
    {
        callsign = QStringLiteral("PLT%1").arg(i);
        kind = Kind::Pilot;
        name = QStringLiteral("Pilot %1").arg(i);
        flightPlan = callsign + QStringLiteral(":*A:I:A320:450:EDDF:1200:0:FL350:EGLL:1:10:3:00:EGKK:rmk:ROUTE:S:150");
    }
    void deliver(const QString&) override { }
};

struct Shared : ::testing::Test {
    void SetUp() override
    {
        MemberStore m;
        m.add(Member { QStringLiteral("100001"), MemberStore::hashPassword(QStringLiteral("demo"), 1000), 5, 0,
            QStringLiteral("Demo Controller") });
        // A member whose check is slow, as real ones are: it shows which checks run at all.
        m.add(Member { QStringLiteral("100009"), MemberStore::hashPassword(QStringLiteral("slow"), 400000), 5, 0,
            QStringLiteral("Slow Member") });
        server = std::make_unique<SimServer>(m);
        SimServerOptions o;
        o.serverQueriesPerSecond = 400;
        server->setOptions(o);
        ASSERT_TRUE(server->listen(QHostAddress::LocalHost, 0));
    }
    // Signs on from 127.0.0.1; the "!R" line, or empty.
    QString signOn(LinePeer& p, const QString& calls)
    {
        if (!p.connectTo(server->port()))
            return {};
        p.send(QStringLiteral("#AA%1:SERVER:Name:100001:demo:11:B").arg(calls));
        const QString s = p.waitLine(QStringLiteral("!S"));
        if (s.isEmpty())
            return {};
        p.send(QStringLiteral("!C%1:SERVER:3:%2:ATC :1.1.57").arg(calls, s.split(QLatin1Char(':')).value(3)));
        return p.waitLine(QStringLiteral("!R"));
    }
    std::unique_ptr<SimServer> server;
};

} // namespace

TEST_F(Shared, HoldsUpAgainstIdleConnectionsWrongPasswordsAndQueryBursts)
{
    // 1. 40 connections from one address that never sign on: it keeps at most 8, each newer one
    //    evicting its oldest. Then 56 more from seven other addresses fill the whole pool of 64:
    //    a controller from elsewhere still signs on, because the oldest idle connection makes room.
    std::vector<std::unique_ptr<LinePeer>> idle;
    for (int i = 0; i < 40; ++i) {
        idle.push_back(std::make_unique<LinePeer>());
        ASSERT_TRUE(idle.back()->connectFrom(QStringLiteral("127.0.0.2"), server->port()));
        QTest::qWait(2); // in order of age
    }
    const QString evicted = QStringLiteral("$ERSERVER:unknown:12:Sign-on timed out:");
    int refused = 0;
    for (size_t i = 0; i < idle.size(); ++i) {
        const bool gone = !idle[i]->waitLine(evicted, 200).isEmpty();
        refused += gone;
        EXPECT_EQ(gone, i < 32) << i; // the oldest went
    }
    EXPECT_EQ(refused, 32);
    for (int a = 5; a < 12; ++a) {
        for (int i = 0; i < 8; ++i) {
            idle.push_back(std::make_unique<LinePeer>());
            ASSERT_TRUE(idle.back()->connectFrom(QStringLiteral("127.0.0.%1").arg(a), server->port()));
            QTest::qWait(2); // the server takes each in turn
        }
    }
    QTest::qWait(300);
    LinePeer first;
    EXPECT_FALSE(signOn(first, QStringLiteral("EDDF_TWR")).isEmpty());
    int evictedForIt = 0;
    for (size_t i = 32; i < idle.size(); ++i)
        evictedForIt += !idle[i]->waitLine(evicted, 50).isEmpty();
    EXPECT_GE(evictedForIt, 1);
    idle.clear();

    // 2. Wrong passwords by the dozen from one address: ten are checked, the rest refused without
    //    a check, and a controller from elsewhere is not held up behind them.
    const quint64 checksBefore = server->passwordChecks();
    int tooMany = 0;
    for (int i = 0; i < 25; ++i) {
        LinePeer p;
        ASSERT_TRUE(p.connectFrom(QStringLiteral("127.0.0.3"), server->port()));
        p.send(QStringLiteral("#AAX%1_OBS:SERVER:Name:100001:wrong:11:B").arg(i));
        const QString error = p.waitLine(QStringLiteral("$ER"));
        if (error.contains(QStringLiteral(":13:Too many sign-on attempts:")))
            ++tooMany;
        else
            EXPECT_TRUE(error.contains(QStringLiteral(":6:"))) << error.toStdString();
    }
    EXPECT_EQ(tooMany, 15);
    EXPECT_EQ(server->passwordChecks() - checksBefore, 10u);
    LinePeer second;
    EXPECT_FALSE(signOn(second, QStringLiteral("EDDF_APP")).isEmpty());

    // 3. Callers that hang up while they wait for their (slow) check are not checked at all.
    const quint64 beforeHangUp = server->passwordChecks();
    {
        std::vector<std::unique_ptr<LinePeer>> gone;
        for (int i = 0; i < 6; ++i) {
            gone.push_back(std::make_unique<LinePeer>());
            ASSERT_TRUE(gone.back()->connectFrom(QStringLiteral("127.0.0.4"), server->port()));
            gone.back()->send(QStringLiteral("#AAG%1_OBS:SERVER:Name:100009:slow:11:B").arg(i));
        }
        QTest::qWait(100);
        for (auto& p : gone)
            p->socket.abort();
    }
    QTest::qWait(1500);
    EXPECT_LE(server->passwordChecks() - beforeHangUp, 2u);

    // 4. A client that sees 600 new pilots at once asks for each one's flight plan and name: no
    //    answer is lost, though that is three times the relay budget of a second.
    std::vector<std::unique_ptr<Pilot>> pilots;
    QByteArray burst;
    for (int i = 0; i < 600; ++i) {
        pilots.push_back(std::make_unique<Pilot>(i));
        ASSERT_TRUE(server->addStation(pilots.back().get()));
        burst += "$CQEDDF_TWR:SERVER:FP:PLT" + QByteArray::number(i) + "\n";
        burst += "$CQEDDF_TWR:PLT" + QByteArray::number(i) + ":RN\n";
    }
    first.lines.clear();
    first.taken = 0;
    first.sendRaw(burst);
    auto answers = [&] {
        int n = 0;
        for (const QString& l : std::as_const(first.lines))
            if (l.startsWith(QStringLiteral("$FPPLT")) || l.startsWith(QStringLiteral("$CRPLT")))
                ++n;
        return n;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return answers() == 1200; }, 15000)) << answers();
    for (auto& p : pilots)
        server->removeStation(p.get());
}
