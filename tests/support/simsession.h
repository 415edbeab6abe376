#pragma once
// Signing test stations on to an in-process kelm-sim: the members every end-to-end test knows,
// the connection record of a station on this machine, and the wait for the sign-on.
#include <QString>
#include <QTest>

#include "memberstore.h"
#include "net/connection.h"
#include "net/tcpsession.h"

namespace kelm::test {

// Member ids 100001 (controller, rating 5), 100002 (supervisor, rating 7, admin 11) and 100003
// (controller, rating 4), each with the password "demo". Few hash iterations: the tests sign on
// often.
inline sim::MemberStore simMembers()
{
    sim::MemberStore m;
    const QString hash = sim::MemberStore::hashPassword(QStringLiteral("demo"), 1000);
    m.add(sim::Member { QStringLiteral("100001"), hash, 5, 0, QStringLiteral("Demo Controller") });
    m.add(sim::Member { QStringLiteral("100002"), hash, 7, 11, QStringLiteral("Demo Supervisor") });
    m.add(sim::Member { QStringLiteral("100003"), hash, 4, 0, QStringLiteral("Third Controller") });
    return m;
}

// A station that signs on to 127.0.0.1:port with the password "demo" and no voice.
inline void setUpStation(oConnection& c, const char* calls, const char* vid, quint16 port, int facility = 4)
{
    c.CALLS = QString::fromLatin1(calls);
    c.CVID = QString::fromLatin1(vid);
    c.CPASSW = QStringLiteral("demo");
    c.CNAME = QStringLiteral("Tester");
    c.CADDR = QStringLiteral("127.0.0.1");
    c.CADDRNM = QStringLiteral("SHARD1");
    c.CADDRVCNM = QStringLiteral("NO VOICE");
    c.PORT = port;
    c.NFACILITY = facility;
}

// Connects and waits until the server has registered the station.
inline bool signOn(TcpSession& s, int timeoutMs = 5000)
{
    s.connectToServer();
    return QTest::qWaitFor([&] { return s.state() == TcpSession::State::Registered; }, timeoutMs);
}

} // namespace kelm::test
