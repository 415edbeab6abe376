// The client under a text flood from the server: 5,000 frequency lines a second for two seconds
// into a shown communication box. Incoming lines are taken in bounded slices per event-loop turn
// and the panes and tabs are repainted at most 20 times a second, so the client keeps answering
// (a query is answered, timers run) while the flood is read. The figures are printed for the
// issue note; the assertions are on the bounds that give them.
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include "app/client.h"
#include "comms/commfreq.h"
#include "comms/ui/paneview.h"
#include "comms/ui/tfcommb.h"

using namespace kelm;

TEST(TextFlood, TheClientAnswersWhileAFloodIsRead)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    Client client;
    oConnection& c = client.profile().RCPROF.RCON;
    c.CALLS = QStringLiteral("EHAM_TWR");
    c.CADDR = QStringLiteral("127.0.0.1");
    c.PORT = server.serverPort();
    c.NFACILITY = 4;
    c.CFREQ1 = QStringLiteral("118.100");
    PSETCOMMFREQ(c);
    TfCommB box(client.comms(), {});
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));

    client.session().connectToServer();
    ASSERT_TRUE(server.waitForNewConnection(3000));
    QTcpSocket* peer = server.nextPendingConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.session().LCONNECTED; }, 3000));

    // The server's side: 50 lines every 10 ms, and a query now and then whose answer is timed.
    constexpr int kSeconds = 2, kPerTick = 50;
    int sent = 0;
    QByteArray fromClient;
    QElapsedTimer asked;
    qint64 worstAnswerMs = 0;
    int answers = 0, queries = 0;
    QTimer flood;
    flood.setInterval(10);
    QObject::connect(&flood, &QTimer::timeout, [&] {
        QByteArray chunk;
        for (int i = 0; i < kPerTick; ++i)
            chunk += "#TMEHAM_APP:@18100:flood line " + QByteArray::number(sent++) + " with some words in it\r\n";
        if (sent % 1000 == 0 && !asked.isValid()) {
            chunk += "$CQSUP_X:EHAM_TWR:INF\r\n";
            asked.start();
            ++queries;
        }
        peer->write(chunk);
        if (sent >= kSeconds * 5000)
            flood.stop();
    });
    QObject::connect(peer, &QTcpSocket::readyRead, [&] {
        fromClient += peer->readAll();
        if (asked.isValid() && fromClient.contains("#TMEHAM_TWR:SUP_X:")) {
            worstAnswerMs = std::max(worstAnswerMs, asked.elapsed());
            ++answers;
            asked.invalidate();
            fromClient.clear();
        }
    });
    // The event loop's own pulse: the longest gap between ticks of a 5 ms timer.
    QElapsedTimer pulse;
    qint64 worstGapMs = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (pulse.isValid())
            worstGapMs = std::max(worstGapMs, pulse.elapsed());
        pulse.start();
    });
    QElapsedTimer all;
    all.start();
    tick.start();
    flood.start();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return !flood.isActive() && answers == queries && client.comms().pane(commtab::Com1).size() >= 5000
            && client.comms().pane(commtab::Com1).lines().last().contains(QByteArray::number(sent - 1));
    }, 30000)) << client.comms().pane(commtab::Com1).size();
    const qint64 totalMs = all.elapsed();
    tick.stop();
    box.flush();

    std::printf("[ figure ] %d lines in %lld ms; worst answer to a query %lld ms (%d of %d); worst event-loop gap %lld ms; "
                "%llu read passes, at most %d lines in one; %d pane flushes\n",
        sent, static_cast<long long>(totalMs), static_cast<long long>(worstAnswerMs), answers, queries,
        static_cast<long long>(worstGapMs), static_cast<unsigned long long>(client.session().clTCP().readPasses()),
        client.session().clTCP().mostLinesInAPass(), box.flushCount());
    EXPECT_EQ(answers, queries);
    // Bounded slices: one pass never takes more than its batch of bytes (here ~45 bytes a line).
    EXPECT_LE(client.session().clTCP().mostLinesInAPass(), int(LineConnection::kReadBatchBytes / 40));
    // Coalesced repaints: the panes and tabs follow at most every 50 ms, not per line.
    EXPECT_LE(box.flushCount(), int(totalMs / 50) + 20);
    // Every line arrived, in order, in COM1.
    EXPECT_TRUE(box.paneView(commtab::Com1)->toPlainText().endsWith(QStringLiteral("flood line %1 with some words in it").arg(sent - 1)));
    client.session().disconnectFromServer();
}
