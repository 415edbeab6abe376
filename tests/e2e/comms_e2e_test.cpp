// Text and the ATC list between two client cores over kelm-sim: frequencies, private chats,
// wallops, names in the ATC lists and the answers to "C?" and "INF".
#include <QHostAddress>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "support/qtprint.h"
#include "support/simsession.h"

#include <memory>

#include "app/client.h"
#include "comms/ui/paneview.h"
#include "comms/ui/tfcommb.h"
#include "comms/commfreq.h"
#include "memberstore.h"
#include "simserver.h"

using namespace kelm;
using kelm::sim::SimServer;

namespace {

// One client core signed on as a station, with helpers that type into a tab and read back what it
// shows. The constructor fills the connection record but does not connect; signOn() does that, so
// a test can still change the record in between.
struct Station {
    Client client;
    Station(const char* calls, const char* vid, int facility, const char* freq, quint16 port)
    {
        oConnection& c = client.profile().RCPROF.RCON;
        test::setUpStation(c, calls, vid, port, facility);
        c.CFREQ1 = QString::fromLatin1(freq);
        c.CFREQ2 = QStringLiteral("121.500");
        c.CFREQ3 = QStringLiteral("121.500");
        // Comes after the frequencies are filled in, since it works on the record as it stands. On
        // other stations a frequency shows up without its leading 1 and its point: 118.100 becomes
        // 18100.
        PSETCOMMFREQ(c);
    }
    bool signOn() { return test::signOn(client.session()); }
    CommsState& comms() { return client.comms(); }
    // PSENDLINE takes no tab, so the tab is selected first and stays selected afterwards. The
    // result is PSENDLINE's own.
    bool type(int tab, const QString& text)
    {
        comms().PSETSEL(tab);
        return comms().PSENDLINE(text, true);
    }
    // Looks for a case-sensitive fragment within single lines, so a text split over two lines is
    // not found. On a frequency tab the fragment also tells the direction: the station's own echo
    // reads ")>text", a received line "> text".
    bool paneHas(int tab, const QString& fragment) const
    {
        for (const QString& l : client.comms().pane(tab).lines())
            if (l.contains(fragment))
                return true;
        return false;
    }
    // Gives a pointer into the controller list, or nullptr when the call sign is not in it. The
    // list changes as reports come in, so look the station up again after the event loop has run
    // rather than keep the pointer.
    const oATC* atc(const QString& call) const
    {
        for (const oATC& a : client.comms().AATC())
            if (a.CCALL == call)
                return &a;
        return nullptr;
    }
};

// Three stations on one server in this process: tower and approach share 118.100, while the
// supervisor, with facility 0, sits on 199.998. All of them run on the test's own event loop, so
// anything that crosses the server has to be awaited with qWaitFor.
struct CommsEndToEnd : ::testing::Test {
    // A failed ASSERT here keeps the test body from running, so the tests may use the stations and
    // the list entries awaited below without checking them again.
    void SetUp() override
    {
        server = std::make_unique<SimServer>(test::simMembers());
        // Port 0 lets the system pick a free port; the stations then take the real one from
        // server->port(), so listening has to come first.
        ASSERT_TRUE(server->listen(QHostAddress::LocalHost, 0));
        twr = std::make_unique<Station>("EHAM_TWR", "100001", 4, "118.100", server->port());
        app = std::make_unique<Station>("EHAM_APP", "100003", 5, "118.100", server->port());
        sup = std::make_unique<Station>("EHAA_SUP", "100002", 0, "199.998", server->port());
        ASSERT_TRUE(twr->signOn());
        ASSERT_TRUE(app->signOn());
        ASSERT_TRUE(sup->signOn());
        // Everybody knows everybody's frequency after the first station reports (1 s).
        ASSERT_TRUE(QTest::qWaitFor([&] { return twr->atc("EHAM_APP") && app->atc("EHAM_TWR") && twr->atc("EHAA_SUP"); }, 5000));
    }
    // Declared before the stations so that it is destroyed after them: members go in reverse
    // order, and the clients are gone before their server.
    std::unique_ptr<SimServer> server;
    std::unique_ptr<Station> twr, app, sup;
};

} // namespace

TEST_F(CommsEndToEnd, FrequencyTextReachesOnlyWhoIsTunedToIt)
{
    ASSERT_TRUE(twr->type(commtab::Com1, QStringLiteral("on tower frequency")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->paneHas(commtab::Com1, QStringLiteral("EHAM_TWR (")); }, 3000));
    EXPECT_TRUE(app->paneHas(commtab::Com1, QStringLiteral("> on tower frequency")));
    EXPECT_TRUE(twr->paneHas(commtab::Com1, QStringLiteral("EHAM_TWR (")));    // own echo
    // The approach has not typed yet, so this test has not selected COM1 there and the new line
    // counts as unread.
    EXPECT_TRUE(app->comms().unread(commtab::Com1));

    // The approach changes frequency: the next tower text no longer reaches it, the ATC channel does.
    ASSERT_TRUE(app->type(commtab::Com1, QStringLiteral("//119.050")));
    EXPECT_EQ(app->client.profile().RCPROF.RCON.CFREQ1X, QStringLiteral("19050"));
    app->client.session().tmrTCPRefrPosTimer(); // the next report carries the new frequency
    // Seeing 19050 at the tower shows that the report has gone through the server. Without this
    // wait the next text could still be sent out under the old frequency.
    ASSERT_TRUE(QTest::qWaitFor([&] { const oATC* a = twr->atc("EHAM_APP"); return a && a->CFREQ == QLatin1String("19050"); }, 3000));
    ASSERT_TRUE(twr->type(commtab::Com1, QStringLiteral("second text")));
    // Sent after "second text" over the same connection, so it serves as a marker: once the
    // approach has this line, the earlier one would have arrived too, and its absence from COM1
    // means something.
    ASSERT_TRUE(twr->type(commtab::Atc, QStringLiteral("coordination")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->paneHas(commtab::Atc, QStringLiteral("> coordination")); }, 3000));
    EXPECT_FALSE(app->paneHas(commtab::Com1, QStringLiteral("second text")));
    EXPECT_TRUE(sup->paneHas(commtab::Atc, QStringLiteral("> coordination")));
}

TEST_F(CommsEndToEnd, PrivateChatBothWaysAndAWallopOnlyForTheSupervisor)
{
    // The call sign is typed in lower case on purpose; the conversation must still reach EHAM_APP.
    ASSERT_TRUE(twr->type(commtab::Msg, QStringLiteral(".chat eham_app")));
    ASSERT_TRUE(twr->type(commtab::Private, QStringLiteral("taking KLM1?")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app->comms().APRIVMSG().isEmpty(); }, 3000));
    EXPECT_EQ(app->comms().APRIVMSG().at(0).CCALL, QStringLiteral("EHAM_TWR"));
    EXPECT_TRUE(app->comms().APRIVMSG().at(0).CMSG.last().endsWith(QStringLiteral(")>taking KLM1?")));
    // The approach's conversation was opened by the incoming line, not by a .chat command, so it
    // is selected here before the reply is typed into the private tab.
    app->comms().selectConversation(0);
    ASSERT_TRUE(app->type(commtab::Private, QStringLiteral("affirm")));
    // Two lines: the tower's own "taking KLM1?" and the answer. Entry 0 already exists because the
    // tower opened the chat itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return twr->comms().APRIVMSG().at(0).CMSG.size() == 2; }, 3000));
    EXPECT_TRUE(twr->comms().APRIVMSG().at(0).CMSG.last().startsWith(QStringLiteral("EHAM_APP (")));
    EXPECT_TRUE(twr->paneHas(commtab::Private, QStringLiteral(")>affirm")));
    EXPECT_TRUE(sup->comms().APRIVMSG().isEmpty());

    ASSERT_TRUE(twr->type(commtab::Com1, QStringLiteral(".wallop please look at EHAM")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sup->comms().AWALLOP.isEmpty(); }, 3000));
    EXPECT_EQ(sup->comms().AWALLOP.at(0).CCALL, QStringLiteral("EHAM_TWR"));
    EXPECT_EQ(sup->comms().AWALLOP.at(0).CMESS, QStringLiteral("please look at EHAM"));
    // A marker after it: when the approach has that, it would have had the wallop too.
    ASSERT_TRUE(twr->type(commtab::Atc, QStringLiteral("marker")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->paneHas(commtab::Atc, QStringLiteral("> marker")); }, 3000));
    EXPECT_TRUE(app->comms().AWALLOP.isEmpty());
    // Still just the chat with the tower: the wallop did not turn up as a private message either.
    EXPECT_TRUE(app->comms().APRIVMSG().size() == 1);
}

TEST_F(CommsEndToEnd, AtcListsShowEachOtherWithNames)
{
    // SetUp waits for the entries to exist, not for their names, so both names are awaited here
    // before the fields are compared.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const oATC* a = twr->atc("EHAM_APP");
        const oATC* b = app->atc("EHAM_TWR");
        return a && b && !a->CNM.isEmpty() && !b->CNM.isEmpty();
    }, 3000));
    const oATC* seenByTwr = twr->atc("EHAM_APP");
    EXPECT_EQ(seenByTwr->CNM, QStringLiteral("Tester"));
    EXPECT_EQ(seenByTwr->CFREQ, QStringLiteral("18100"));
    EXPECT_EQ(seenByTwr->NFACI, 5);
    EXPECT_EQ(seenByTwr->CRATE, QStringLiteral("AS3"));
    EXPECT_TRUE(seenByTwr->LTRANS); // same first four
    EXPECT_EQ(app->atc("EHAM_TWR")->CRATE, QStringLiteral("ADC"));
    EXPECT_EQ(twr->atc("EHAA_SUP")->NFACI, 0);
    EXPECT_FALSE(twr->atc("EHAA_SUP")->LTRANS);
    // The supervisor is in the tower's list, as the lines above show, but is not counted among the
    // controllers online.
    EXPECT_EQ(twr->client.comms().controllersOnline(), QStringList { QStringLiteral("EHAM_APP") });

    // A station that leaves goes from the list.
    app->client.session().disconnectFromServer();
    EXPECT_TRUE(QTest::qWaitFor([&] { return twr->atc("EHAM_APP") == nullptr; }, 3000));
}

TEST_F(CommsEndToEnd, FrequencyAndInformationQueriesAnswered)
{
    // "C?" from a controller: the answer is shown as the station's chat line.
    twr->client.session().send(QStringLiteral("$CQEHAM_TWR:EHAM_APP:C?"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !twr->comms().APRIVMSG().isEmpty(); }, 3000));
    EXPECT_EQ(twr->comms().APRIVMSG().at(0).CCALL, QStringLiteral("EHAM_APP"));
    // The answer is shown in the form a controller reads, 118.100, not as the 18100 kept in the
    // list.
    EXPECT_TRUE(twr->comms().APRIVMSG().at(0).CMSG.last().endsWith(QStringLiteral(")>118.100")));

    // The supervisor inspects the tower: frequency into the details; INF answered by the tower.
    sup->comms().RCREQINF.CCALL = QStringLiteral("EHAM_TWR");
    // With RCREQINF naming the tower, the answer to this query fills CCOM1, where the tower's own
    // query above ended in a chat line. The name therefore has to be set before the query goes
    // out.
    sup->client.session().send(QStringLiteral("$CQEHAA_SUP:EHAM_TWR:C?"));
    sup->client.session().send(QStringLiteral("$CQEHAA_SUP:EHAM_TWR:INF"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sup->comms().RCREQINF.CCOM1.isEmpty(); }, 3000));
    EXPECT_EQ(sup->comms().RCREQINF.CCOM1, QStringLiteral("118.100"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sup->comms().APRIVMSG().isEmpty(); }, 3000));
    EXPECT_EQ(sup->comms().APRIVMSG().at(0).CCALL, QStringLiteral("EHAM_TWR"));
    EXPECT_TRUE(sup->comms().APRIVMSG().at(0).CMSG.last().contains(QStringLiteral("vid=100001")));
    // A controller may not ask: nothing comes back.
    app->client.session().send(QStringLiteral("$CQEHAM_APP:EHAM_TWR:INF"));
    // An answer that must not come cannot be awaited, so the test gives it a fixed time to turn
    // up.
    QTest::qWait(300);
    EXPECT_TRUE(app->comms().APRIVMSG().isEmpty());
}

// --- issue 25 -------------------------------------------------------------------------------------

TEST_F(CommsEndToEnd, TextTypedWhileTheServerIsDownStaysAndGoesOutOnceConnected)
{
    TfCommB box(twr->comms(), [](const QString&, const QString&) { return true; });
    box.show();
    twr->comms().PSETSEL(commtab::Com1);
    QLineEdit* ed = box.edMSG();
    // Kept because the server has to come back on the same port: the clients' connection records
    // still point to it.
    const quint16 port = server->port();
    // Shortens the reconnector's second to 100 ms, so that the retries fit into the wait below. It
    // is set before the server goes down, ahead of the first retry.
    for (Station* s : { twr.get(), app.get(), sup.get() })
        s->client.session().reconnector().setSecondMs(100);

    server->close(); // the server goes down
    ASSERT_TRUE(QTest::qWaitFor([&] { return twr->client.session().state() != TcpSession::State::Registered; }, 3000));
    ed->setFocus();
    QTest::keyClicks(ed, QStringLiteral("KLM1 contact Schiphol"));
    QTest::keyClick(ed, Qt::Key_Return);
    // The box gathers its repaints, so pending lines are painted now; the widget text read below
    // could otherwise lack the notice.
    box.flush();
    // The line stays in the box, nothing is echoed as sent, and the pane says why in one line.
    EXPECT_EQ(ed->text(), QStringLiteral("KLM1 contact Schiphol"));
    EXPECT_FALSE(twr->paneHas(commtab::Com1, QStringLiteral(")>KLM1 contact Schiphol")));
    const QString shown = box.paneView(commtab::Com1)->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Not connected: nothing was sent."))) << shown.toStdString();

    // The server is back: the client signs on again by itself and Enter sends the line.
    ASSERT_TRUE(server->listen(QHostAddress::LocalHost, port));
    // The approach has to be back as well, since it must receive the line. The supervisor plays no
    // part from here on and is not awaited.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return twr->client.session().state() == TcpSession::State::Registered
            && app->client.session().state() == TcpSession::State::Registered;
    }, 10000));
    ed->setFocus();
    QTest::keyClick(ed, Qt::Key_Return);
    EXPECT_TRUE(ed->text().isEmpty());
    EXPECT_TRUE(twr->paneHas(commtab::Com1, QStringLiteral(")>KLM1 contact Schiphol")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return app->paneHas(commtab::Com1, QStringLiteral("> KLM1 contact Schiphol")); }, 3000));
}

TEST_F(CommsEndToEnd, SecondRadiosReceiveAndANewFrequencyIsAnnouncedAtOnce)
{
    // The approach listens to the tower's frequency on COM2 while its COM1 is its own.
    oConnection& a = app->client.profile().RCPROF.RCON;
    // Both the frequency and its LFREQ2 switch are set: SetUp left COM2 on 121.500. They are in
    // place before the tune command below.
    a.CFREQ2 = QStringLiteral("118.100");
    a.LFREQ2 = true;
    ASSERT_TRUE(app->type(commtab::Com1, QStringLiteral("//119.050")));
    // The new frequency is known to the others at once, not with the next report 15 s later.
    ASSERT_TRUE(QTest::qWaitFor([&] { const oATC* s = twr->atc("EHAM_APP"); return s && s->CFREQ == QLatin1String("19050"); }, 1000));
    ASSERT_TRUE(twr->type(commtab::Com1, QStringLiteral("tower text")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->paneHas(commtab::Com2, QStringLiteral("> tower text")); }, 3000));
    EXPECT_FALSE(app->paneHas(commtab::Com1, QStringLiteral("tower text")));
    // Text on the approach's new frequency reaches a station tuned to it on COM3.
    oConnection& t = twr->client.profile().RCPROF.RCON;
    t.CFREQ3 = QStringLiteral("119.050");
    t.LFREQ3 = true;
    // The record was changed directly, without a tune command, so the derived frequencies are
    // brought up to date here before the approach sends.
    PSETCOMMFREQ(t);
    ASSERT_TRUE(app->type(commtab::Com1, QStringLiteral("approach text")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return twr->paneHas(commtab::Com3, QStringLiteral("> approach text")); }, 3000));
    EXPECT_FALSE(twr->paneHas(commtab::Com1, QStringLiteral("approach text")));
}

TEST_F(CommsEndToEnd, AReservedCallsignIsRefusedWithAClearError)
{
    Client impostor;
    // The member number is one the fixture signs on with, so the call sign is what sets this
    // attempt apart.
    test::setUpStation(impostor.profile().RCPROF.RCON, "SERVER", "100003", server->port());
    QString error;
    // Connected before connectToServer() so that the refusal cannot be missed. Errors not marked
    // as shown are ignored, which makes the wait end on one meant for the user.
    QObject::connect(&impostor.session(), &TcpSession::serverError, [&error](const QString& text, bool shown) {
        if (shown)
            error = text;
    });
    impostor.session().connectToServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !error.isEmpty(); }, 3000));
    EXPECT_TRUE(error.contains(QStringLiteral("Reserved callsign"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("reserved for the server"))) << error.toStdString();
    // The refusal must also leave no trace on the server: no station is registered under the
    // reserved name.
    EXPECT_EQ(server->station(QStringLiteral("SERVER")), nullptr);
}
