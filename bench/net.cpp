// Network figures: lines per second through framing and dispatch (goal: over 100,000/s), and the
// time from queuing a line to the peer reading it on loopback (goal: under 1 ms; the old
// transport's reader wrote a queued line only after its blocking read returned: up to 4000 ms).
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

#include "memberstore.h"
#include "net/fields.h"
#include "net/lineconnection.h"
#include "net/lineframer.h"
#include "net/tcpdispatcher.h"
#include "net/tcpsession.h"
#include "simserver.h"

using namespace kelm;

namespace {

template <typename F>
bool waitFor(F done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

constexpr double kOldTransportWorstMs = 4000;

QByteArray trafficStream(int lines)
{
    QByteArray out;
    for (int i = 0; i < lines; ++i) {
        switch (i % 10) {
        case 8:
            out += "%EDDF_APP:20000:5:200:6:50.03330:8.57060:0\r\n";
            break;
        case 9:
            out += "#TMDLH" + QByteArray::number(i % 300) + ":@19900:EDDF Tower, DLH123 with you, FL100\r\n";
            break;
        default:
            out += "@N:DLH" + QByteArray::number(i % 300) + ":2000:6:50." + QByteArray::number(100000 + i)
                + ":8.57060:12000:320:4194304:20\r\n";
        }
    }
    return out;
}

} // namespace

// Framing and dispatch with a handler on every prefix that splits its fields, as the real ones do.
static void BM_FramingAndDispatch(benchmark::State& state)
{
    const QByteArray stream = trafficStream(10000);
    TcpDispatcher d;
    qint64 fields = 0;
    for (const QString& p : TcpDispatcher::prefixes())
        d.registerHandler(p, [&](const QString& t) { fields += splitFields(t, FieldSplit::KeepEmpty).size(); });
    LineFramer framer;
    qint64 lines = 0;
    for (auto _ : state) {
        // Fed in socket-sized reads.
        for (qsizetype off = 0; off < stream.size(); off += 16 * 1024)
            framer.feed(stream.constData() + off, qMin<qsizetype>(16 * 1024, stream.size() - off),
                [&](const QString& l) { d.dispatch(l); });
        lines += 10000;
    }
    benchmark::DoNotOptimize(fields);
    state.SetItemsProcessed(lines);
    state.counters["lines_per_s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FramingAndDispatch)->Unit(benchmark::kMillisecond)->UseRealTime();

// Queue a line on the client's connection and time until the peer's socket has read it.
static void BM_QueueToPeerLatency(benchmark::State& state)
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    LineConnection conn;
    bool up = false;
    QObject::connect(&conn, &LineConnection::connected, [&] { up = true; });
    conn.connectToHost(QStringLiteral("127.0.0.1"), server.serverPort());
    if (!waitFor([&] { return up && server.hasPendingConnections(); }, 3000)) {
        state.SkipWithError("no loopback connection");
        return;
    }
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
    const QString line = QStringLiteral("$HOEDDF_TWR:EDDF_APP:DLH123");
    const qsizetype size = frameLine(line).size();
    QElapsedTimer t;
    double worstUs = 0;
    double totalUs = 0;
    for (auto _ : state) {
        t.start();
        conn.send(line);
        qsizetype got = 0;
        while (got < size && peer->waitForReadyRead(1000))
            got += peer->readAll().size();
        const double us = double(t.nsecsElapsed()) / 1000.0;
        worstUs = std::max(worstUs, us);
        totalUs += us;
    }
    state.counters["mean_ms"] = totalUs / 1000.0 / double(state.iterations());
    state.counters["worst_ms"] = worstUs / 1000.0;
    state.counters["old_transport_worst_ms"] = kOldTransportWorstMs;
}
BENCHMARK(BM_QueueToPeerLatency)->Unit(benchmark::kMicrosecond);

// The whole road: a controller's session queues a hand-off, kelm-sim passes it on, the other
// controller's session dispatches it.
static void BM_HandOffThroughSim(benchmark::State& state)
{
    sim::MemberStore members;
    members.add({ QStringLiteral("1"), sim::MemberStore::hashPassword(QStringLiteral("pw"), 1000), 5, 0, QStringLiteral("A") });
    sim::SimServer server(std::move(members));
    sim::SimServerOptions options;
    options.relayLinesPerSecond = 0; // measure the road, not the flood guard
    server.setOptions(options);
    server.listen(QHostAddress::LocalHost, 0);
    TcpSession a, b;
    for (auto [s, call] : { std::pair { &a, "EDDF_TWR" }, std::pair { &b, "EDDF_APP" } }) {
        s->RCON.CALLS = QString::fromLatin1(call);
        s->RCON.CVID = QStringLiteral("1");
        s->RCON.CPASSW = QStringLiteral("pw");
        s->RCON.CADDR = QStringLiteral("127.0.0.1");
        s->RCON.PORT = server.port();
        s->connectToServer();
    }
    if (!waitFor([&] {
            return a.state() == TcpSession::State::Registered && b.state() == TcpSession::State::Registered;
        }, 5000)) {
        state.SkipWithError("sign-on failed");
        return;
    }
    bool arrived = false;
    b.PANTCPDATA.registerHandler(QStringLiteral("$HO"), [&](const QString&) { arrived = true; });
    QElapsedTimer t;
    double totalUs = 0, worstUs = 0;
    for (auto _ : state) {
        arrived = false;
        t.start();
        a.send(QStringLiteral("$HOEDDF_TWR:EDDF_APP:DLH123"));
        if (!waitFor([&] { return arrived; }, 2000)) {
            state.SkipWithError("hand-off lost");
            return;
        }
        const double us = double(t.nsecsElapsed()) / 1000.0;
        totalUs += us;
        worstUs = std::max(worstUs, us);
    }
    state.counters["mean_ms"] = totalUs / 1000.0 / double(state.iterations());
    state.counters["worst_ms"] = worstUs / 1000.0;
    state.counters["old_transport_worst_ms"] = 2 * kOldTransportWorstMs; // a read wait on each side
}
BENCHMARK(BM_HandOffThroughSim)->Unit(benchmark::kMicrosecond);
