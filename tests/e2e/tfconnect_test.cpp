// The connection dialog and the connect step, driven with key and mouse events.
#include <QComboBox>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "support/simsession.h"
#include "support/qtprint.h"

#include "app/client.h"
#include "app/ui/windowchrome.h"
#include "memberstore.h"
#include "net/ui/connectstep.h"
#include "net/ui/tfconnect.h"
#include "simserver.h"

using namespace kelm;

namespace {

// Gives each test a fresh dialog and connection record. FormShow loads the record into the fields,
// and lblOpenMouseDown writes the fields back; ask() wraps both in a modal run and returns whether
// the user accepted. Most tests type or click on child widgets found by object name, so renaming a
// widget breaks them at run time and not at compile time. The last test leaves the fixture and
// runs the connect step with a Client and a simulated server.
struct DialogFixture : ::testing::Test {
    DialogFixture()
    {
        dlg.setServerLists({ { QStringLiteral("SHARD1"), QStringLiteral("10.0.0.1"), 0 },
                               { QStringLiteral("SHARD2"), QStringLiteral("10.0.0.2"), 0 } },
            { { QStringLiteral("VOICE1"), QStringLiteral("voice1.example.org"), 0 } });
        dlg.setFrequencyLookup(
            [](const QString& pos) { return pos == QLatin1String("EDDF_TWR") ? QStringLiteral("119.900") : QString(); },
            true);
    }
    // findChild gives null for a name or type that does not match, and the callers use the result
    // unchecked.
    template <typename T> T* w(const char* name) { return dlg.findChild<T*>(QString::fromLatin1(name)); }
    // Sends real key events, since input filters act on typing while setText() goes past a
    // validator. Clearing first keeps an earlier text from counting against the length limit.
    void retype(const char* name, const QString& text)
    {
        QLineEdit* e = w<QLineEdit>(name);
        e->clear();
        QTest::keyClicks(e, text);
    }
    void setServer(const QString& text)
    {
        auto* cb = w<QComboBox>("cbTCP");
        cb->setCurrentText(text);
    }

    TfConnect dlg;
    oConnection con;
};

} // namespace

TEST_F(DialogFixture, FieldsRefuseCharactersAndKeepTheirLimits)
{
    dlg.FormShow(con);
    // The first row loses "!@ #", is raised to capitals and is cut at 15 characters: EDDF_TWR is
    // 8, X is the ninth and 123456 fills the rest. The member number keeps the first 10 of its 11
    // digits. The colon is dropped from password and name, while spaces stay.
    const struct {
        const char* field;
        QString typed;
        QString kept;
    } cases[] = {
        { "edCall", "eddf_twr!@ #x1234567890", "EDDF_TWRX123456" },
        { "edVID", "12ab34-5678901", "1234567890" },
        { "edPassw", "pa:ss word", "pass word" },
        { "edPassw", QString(40, QLatin1Char('p')), QString(30, QLatin1Char('p')) },
        { "edRlNm", "Jan: de Vries", "Jan de Vries" },
        { "edRlNm", QString(120, QLatin1Char('n')), QString(100, QLatin1Char('n')) },
        { "edPort", "6809123456", "68091234" },
    };
    for (const auto& c : cases) {
        retype(c.field, c.typed);
        EXPECT_EQ(w<QLineEdit>(c.field)->text(), c.kept) << c.field;
    }
    EXPECT_EQ(w<QLineEdit>("edPassw")->echoMode(), QLineEdit::Password);
}

TEST_F(DialogFixture, CallSignShowsItsSectorFrequency)
{
    dlg.FormShow(con);
    dlg.show();
    auto* freq = w<QLabel>("lblFreq");
    retype("edCall", "EDDF_TW");
    EXPECT_EQ(freq->text(), QString());
    // One more key completes the position. The lower-case r is raised first, so the lookup sees
    // EDDF_TWR.
    QTest::keyClicks(w<QLineEdit>("edCall"), "r");
    EXPECT_EQ(freq->text(), QStringLiteral("119.900"));
    // Changed after the form was filled, to show that accepting overwrites it with the frequency
    // found.
    con.CFREQ1 = QStringLiteral("122.800");
    dlg.lblOpenMouseDown(con);
    EXPECT_EQ(con.CFREQ1, QStringLiteral("119.900"));
    // The short form drops the leading 1 and the point: 119.900 becomes 19900.
    EXPECT_EQ(con.CFREQ1X, QStringLiteral("19900"));

    // Without any sector frequencies the field is hidden.
    dlg.setFrequencyLookup({}, false);
    dlg.FormShow(con);
    // Means something only because the dialog itself is shown; children of a hidden window are not
    // visible either.
    EXPECT_FALSE(w<QWidget>("frFreq")->isVisible());
}

TEST_F(DialogFixture, ConnectWritesTheConnectionRecord)
{
    // Known starting values, so that the single click on each toggle further down must turn it the
    // other way.
    con.LHDADM = false;
    con.REMEMB = true;
    dlg.FormShow(con);
    EXPECT_TRUE(dlg.LVOICES);

    struct Case {
        const char* call;
        QString server;
        const char* port;
        QString addr;
        int facility;
        bool voice;
        QString voiceName;
        int expectPort;
    };
    // The ending of the call sign sets the facility: OBS 0, TWR 4, APP 5, CTR 6. A listed server
    // name is replaced by its address, and other text is taken as the host itself. The observer
    // row sits between rows with voice, so voice must also come back on after it.
    const Case cases[] = {
        { "EDDF_TWR", "SHARD2", "6809", "10.0.0.2", 4, true, "VOICE1", 6809 },
        { "EDDF_OBS", "SHARD1", "7000", "10.0.0.1", 0, false, "NO VOICE", 7000 },  // observer: no voice
        { "EDDF_APP", "sim.example.org", "x1", "sim.example.org", 5, true, "VOICE1", 6809 }, // typed host, bad port
        { "EDDF_CTR", "", "6809", "", 6, true, "VOICE1", 6809 },                  // empty: this machine
    };
    for (const Case& c : cases) {
        retype("edCall", QString::fromLatin1(c.call));
        retype("edVID", QStringLiteral("100001"));
        retype("edPassw", QStringLiteral("demo"));
        retype("edRlNm", QStringLiteral("Demo Controller"));
        retype("edPort", QString::fromLatin1(c.port));
        setServer(c.server);
        // Called directly, so the record is written without running the modal dialog.
        dlg.lblOpenMouseDown(con);
        EXPECT_EQ(con.CALLS, QString::fromLatin1(c.call));
        EXPECT_EQ(con.CADDR, c.addr) << c.call;
        EXPECT_EQ(con.CADDRNM, c.server) << c.call;
        EXPECT_EQ(con.NFACILITY, c.facility) << c.call;
        EXPECT_EQ(con.LVOICE, c.voice) << c.call;
        EXPECT_EQ(con.CADDRVCNM, c.voiceName) << c.call;
        EXPECT_EQ(con.PORT, c.expectPort) << c.call;
        EXPECT_EQ(con.CVID, QStringLiteral("100001"));
        EXPECT_EQ(con.CPASSW, QStringLiteral("demo"));
        EXPECT_EQ(con.CNAME, QStringLiteral("Demo Controller"));
    }
    EXPECT_EQ(con.CADDRVC, QStringLiteral("voice1.example.org"));

    // The toggles.
    QTest::mouseClick(w<QWidget>("lblHide"), Qt::LeftButton);
    QTest::mouseClick(w<QWidget>("lblRemember"), Qt::LeftButton);
    QTest::mouseClick(w<QWidget>("lblVoice"), Qt::LeftButton);
    EXPECT_EQ(w<QLabel>("lblHide")->text(), QStringLiteral("X"));
    EXPECT_EQ(w<QLabel>("lblRemember")->text(), QString());
    EXPECT_FALSE(w<QComboBox>("cbVC")->isEnabled());
    // A call sign that had voice in the table above, so NO VOICE now comes from the toggle and not
    // from the observer rule.
    retype("edCall", QStringLiteral("EDDF_TWR"));
    dlg.lblOpenMouseDown(con);
    EXPECT_TRUE(con.LHDADM);
    EXPECT_FALSE(con.REMEMB);
    EXPECT_FALSE(con.LVOICE);
    EXPECT_EQ(con.CADDRVCNM, QStringLiteral("NO VOICE"));
}

TEST_F(DialogFixture, VoiceStaysOffWithoutVoiceServers)
{
    dlg.setServerLists({}, {});
    dlg.FormShow(con);
    EXPECT_FALSE(dlg.LVOICES);
    // Without a voice server to choose, the toggle must refuse to switch on.
    dlg.toggleVoice();
    EXPECT_FALSE(dlg.LVOICES);
    EXPECT_FALSE(w<QComboBox>("cbVC")->isEnabled());
}

TEST_F(DialogFixture, CancelAndCloseLeaveTheRecordAlone)
{
    con.CALLS = QStringLiteral("EDDF_TWR");
    for (const char* button : { "lblCancel", "lblWClose" }) {
        // ask() blocks in its own event loop, so the clicks have to be queued before it is called.
        // The captured references stay valid because ask() returns before the loop variable
        // changes.
        QTimer::singleShot(0, &dlg, [&] {
            w<QLineEdit>("edCall")->setText(QStringLiteral("CHANGED"));
            QTest::mouseClick(w<QWidget>(button), Qt::LeftButton);
        });
        EXPECT_FALSE(dlg.ask(con)) << button;
        EXPECT_EQ(con.CALLS, QStringLiteral("EDDF_TWR"));
    }
    // After the two refusals, accepting must still work, and the text CHANGED typed earlier must
    // be gone because the form is filled again from the record.
    QTimer::singleShot(0, &dlg, [&] { QTest::mouseClick(w<QWidget>("lblOpen"), Qt::LeftButton); });
    EXPECT_TRUE(dlg.ask(con));
    EXPECT_EQ(con.CALLS, QStringLiteral("EDDF_TWR"));
}

// A profile can put into the boxes what typing cannot: CONNECT then says why and stays open,
// and goes on once the field is typed again.
TEST_F(DialogFixture, ConnectRefusesAFieldThatWouldBreakTheSignOnLine)
{
    con.CALLS = QStringLiteral("EDDF_TWR");
    // The colon separates the fields of the sign-on line, so a name holding one would shift those
    // after it.
    con.CNAME = QStringLiteral("Demo:Controller");
    con.CPASSW = QStringLiteral("demo");
    QString problem;
    bool stillOpen = false;
    QTimer::singleShot(0, &dlg, [&] {
        QTest::mouseClick(w<QWidget>("lblOpen"), Qt::LeftButton);
        stillOpen = dlg.isVisible();
        // Read while the dialog is still open, because once it closes its children no longer count
        // as visible.
        problem = w<QLabel>("lblProblem")->isVisible() ? w<QLabel>("lblProblem")->text() : QString();
        retype("edRlNm", QStringLiteral("Demo Controller"));
        QTest::mouseClick(w<QWidget>("lblOpen"), Qt::LeftButton);
    });
    EXPECT_TRUE(dlg.ask(con));
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(problem.contains(QLatin1String("real name"))) << problem.toStdString();
    EXPECT_EQ(con.CNAME, QStringLiteral("Demo Controller"));
    EXPECT_FALSE(w<QLabel>("lblProblem")->isVisible());
}

TEST_F(DialogFixture, EnteringAFieldPutsTheCaretAtTheEnd)
{
    con.CNAME = QStringLiteral("Demo Controller");
    dlg.FormShow(con);
    dlg.show();
    // Focus is only given to a widget in the active window.
    QApplication::setActiveWindow(&dlg);
    auto* name = w<QLineEdit>("edRlNm");
    // Starts at the wrong end so that the caret has to move. Entering by Tab normally selects the
    // whole text, which the last check rules out.
    name->setCursorPosition(0);
    name->setFocus(Qt::TabFocusReason);
    QTest::qWait(20);
    EXPECT_EQ(name->cursorPosition(), name->text().size());
    EXPECT_FALSE(name->hasSelectedText());
}

TEST(ConnectStep, FromTheDialogToSignedOnAndBack)
{
    sim::SimServer server(test::simMembers());
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));

    Client client;
    TfConnect dlg;
    bool sector = false;
    // Captures the variable by reference, so setting it later changes the answer the client gets.
    client.session().hooks().sectorLoaded = [&] { return sector; };
    QSignalSpy chooser(&client.shell(), &AppShell::sectorChooserRequested);
    // No click is queued here, so the step must return before it opens the modal dialog.
    EXPECT_EQ(lblMnuCONMouseDown(client, dlg), ConnectStep::SectorChooser);
    EXPECT_EQ(chooser.count(), 1);

    sector = true;
    // Both names lead to this machine, so the test holds whichever one is chosen.
    client.shell().RDEPLOY.shard1 = QStringLiteral("127.0.0.1");
    client.shell().RDEPLOY.shard2 = QStringLiteral("127.0.0.1");
    client.session().RCON.CALLS = QStringLiteral("EDDF_TWR");
    client.session().RCON.CVID = QStringLiteral("100001");
    client.session().RCON.CPASSW = QStringLiteral("demo");
    client.session().RCON.CNAME = QStringLiteral("Demo Controller");
    client.session().RCON.PORT = server.port();
    QTimer::singleShot(0, &dlg, [&] { QTest::mouseClick(dlg.findChild<QWidget*>(QStringLiteral("lblOpen")), Qt::LeftButton); });
    EXPECT_EQ(lblMnuCONMouseDown(client, dlg), ConnectStep::Connecting);
    EXPECT_EQ(client.session().ASERVER.size(), 2);
    EXPECT_EQ(client.session().RCON.CADDR, QStringLiteral("127.0.0.1")); // SHARD1 or SHARD2, both here
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.session().state() == TcpSession::State::Registered; }, 5000));
    EXPECT_TRUE(client.session().LCONNECTED);
    EXPECT_EQ(connectCaption(client), QStringLiteral("DISCONNECT"));
    EXPECT_EQ(client.session().RCON.NFACILITY, 4);

    QSignalSpy cleared(&client.session(), &TcpSession::listsCleared);
    // The same call now disconnects, because the session is signed on. The lists are cleared
    // before it returns, while the socket closes later and has to be waited for.
    EXPECT_EQ(lblMnuCONMouseDown(client, dlg), ConnectStep::Disconnected);
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return client.session().state() == TcpSession::State::Disconnected; }, 3000));
    EXPECT_FALSE(client.session().LCONNECTED);
    EXPECT_EQ(connectCaption(client), QStringLiteral("CONNECT"));
    // The server drops the station only when it handles the closed socket itself, so this needs
    // its own wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.stations().isEmpty(); }, 3000));
}
