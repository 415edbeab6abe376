// The communications state without a socket: frequency forms, the typed commands of the
// message line, the routing of incoming "#TM" lines to the panes, the ATC list and the replies
// to queries.
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "support/qtprint.h"

#include "comms/atclist.h"
#include "comms/commfreq.h"
#include "comms/commsstate.h"
#include "net/connection.h"

using namespace kelm;

namespace {

// Runs CommsState without a socket: what it would send lands in sent and the sounds it asks for in
// cues. con is declared before comms because comms keeps a pointer to it, so con must be built
// first and destroyed last. The hooks capture this, so a fixture has to stay where it was made.
struct Fixture {
    oConnection con;
    CommsState comms;
    QStringList sent;
    QList<int> cues;
    // The pane lines show the minute of this clock, which is why the expected texts below contain
    // "(07)".
    QDateTime clock = QDateTime(QDate(2026, 3, 1), QTime(14, 7, 30));

    // By default the station is a controller who may send on frequency but has no supervisor
    // rights. Tests that need those pass 11 for sup, often together with facility 0.
    Fixture(const char* call = "EHAM_TWR", int facility = 4, int sup = 0)
    {
        con.CALLS = QString::fromLatin1(call);
        con.NFACILITY = facility;
        con.NSUP = sup;
        con.CFREQ1 = QStringLiteral("118.100");
        con.CFREQ2 = QStringLiteral("122.800");
        con.CFREQ3 = QStringLiteral("119.225");
        // Derives the network forms from the three frequencies, so it must come after they are
        // set. The "@18100" in the sent lines is built from 118.100 this way.
        PSETCOMMFREQ(con);
        comms.env.RCON = &con;
        comms.env.send = [this](const QString& l) { sent << l; };
        comms.env.now = [this] { return clock; };
        QObject::connect(&comms, &CommsState::cueRequested, [this](int c) { cues << c; });
    }
    QStringList paneLines(int tab) const { return comms.pane(tab).lines(); }
    // The result tells whether the input box may be cleared; false leaves the typed line standing.
    // yes is the answer to the question asked before a broadcast, and is true unless a test
    // refuses it.
    bool type(const QString& line, bool yes = true)
    {
        return comms.PSENDLINE(line, yes);
    }
};

} // namespace

TEST(CommFrequency, NetworkFormsAndListForm)
{
    oConnection c;
    c.CFREQ1 = QStringLiteral("122.800");
    c.CFREQ2 = QStringLiteral("121.500");
    c.CFREQ3 = QStringLiteral("199.999");
    PSETCOMMFREQ(c);
    // The network form drops the leading 1 and the point: 122.800 becomes 22800. The way back puts
    // both in again, so 21500 reads 121.500.
    EXPECT_EQ(c.CFREQ1X, QStringLiteral("22800"));
    EXPECT_EQ(c.CFREQ2X, QStringLiteral("21500"));
    EXPECT_EQ(c.CFREQ3X, QStringLiteral("99999"));
    EXPECT_EQ(frequencyFromNetworkForm(QStringLiteral("21500")), QStringLiteral("121.500"));
    EXPECT_EQ(frequencyFromNetworkForm(QStringLiteral("22800")), QStringLiteral("122.800"));
}

TEST(MessageLine, FrequencyCommandOnEachCase)
{
    // cleared and com2 are separate because a command can be taken without changing anything.
    // 118.1 is filled up to 118.100, and 118.12 clears the line but leaves 122.800, while 140 and
    // "abc" stay in the box for correction.
    struct Case {
        const char* typed;
        int tab;
        bool cleared;
        const char* com2; // COM2 afterwards
    } cases[] = {
        { "//118.1", commtab::Com2, true, "118.100" },
        { "//118.12", commtab::Com2, true, "122.800" },  // not a channel: cleared, no change
        { "//199.999", commtab::Com2, true, "199.999" },
        { "//140", commtab::Com2, false, "122.800" },    // out of range: the line stays
        { "//abc", commtab::Com2, false, "122.800" },
        { "//118.125", commtab::Com2, true, "118.125" },
        { "//118.100", commtab::Atc, true, "122.800" },  // not on a COM tab: cleared only
    };
    for (const Case& c : cases) {
        // A new fixture for each row puts COM2 back to 122.800, so a row that expects no change
        // cannot pass on the result of the row before.
        Fixture f;
        f.comms.PSETSEL(c.tab);
        QSignalSpy labels(&f.comms, &CommsState::frequenciesChanged);
        EXPECT_EQ(f.type(QString::fromLatin1(c.typed)), c.cleared) << c.typed;
        EXPECT_EQ(f.con.CFREQ2, QString::fromLatin1(c.com2)) << c.typed;
        // The network form has to follow the frequency in the same step; if it lagged behind,
        // messages would go out on the old frequency while the tab shows the new one.
        EXPECT_EQ(f.con.CFREQ2X, networkFrequencyForm(f.con.CFREQ2)) << c.typed;
        EXPECT_EQ(f.comms.tabLabel(commtab::Com2), QString::fromLatin1(c.com2));
        EXPECT_TRUE(f.sent.isEmpty());
    }
    Fixture f;
    f.comms.PSETSEL(commtab::Com2);
    f.type(QStringLiteral("//118.1"));
    EXPECT_EQ(f.con.CFREQ2X, QStringLiteral("18100"));
}

TEST(MessageLine, MessagesOnEachTab)
{
    // sent is the line for the server and echo the line in the own pane; they are listed apart
    // because they can differ. On GUARD the selected call signs appear in the echo but not in the
    // line sent, while on ATC and in a broadcast they appear in neither.
    struct Case {
        int tab;
        int facility;
        int sup;
        const char* typed;
        bool cleared;
        const char* sent; // empty: nothing
        const char* echo; // in the tab's pane
    } cases[] = {
        { commtab::Com1, 4, 0, "hello", true, "#TMEHAM_TWR:@18100:KLM1, hello", "EHAM_TWR (07)>KLM1, hello" },
        { commtab::Com3, 4, 0, "hi", true, "#TMEHAM_TWR:@19225:KLM1, hi", "EHAM_TWR (07)>KLM1, hi" },
        { commtab::Guard, 4, 0, "mayday", true, "#TMEHAM_TWR:@21500:mayday", "EHAM_TWR (07)>KLM1, mayday" },
        { commtab::Atc, 4, 0, "release?", true, "#TMEHAM_TWR:@49999:release?", "EHAM_TWR (07)>release?" },
        { commtab::Com1, 0, 0, "hello", false, "", "" },   // observers send nothing on frequency
        { commtab::Atc, 0, 0, "hello", false, "", "" },
        { commtab::Broad, 4, 0, "all stations", false, "", "" }, // no supervisor rights
        { commtab::Broad, 0, 11, "all stations", true, "#TMEHAM_TWR:*:all stations", "EHAM_TWR (07)>all stations" },
        { commtab::Msg, 4, 0, "nothing", false, "", "" },
        { commtab::Com1, 4, 0, "a:b", true, "#TMEHAM_TWR:@18100:KLM1, ab", "EHAM_TWR (07)>KLM1, ab" }, // ":" dropped
    };
    for (const Case& c : cases) {
        Fixture f("EHAM_TWR", c.facility, c.sup);
        // Stands in for the aircraft selected on the radar. The text already ends in a comma and a
        // blank, so it can be put straight before the message: "KLM1, " and "hello" give "KLM1,
        // hello".
        f.comms.env.selectedCalls = [] { return QStringLiteral("KLM1, "); };
        f.comms.PSETSEL(c.tab);
        EXPECT_EQ(f.type(QString::fromLatin1(c.typed)), c.cleared) << c.tab << c.typed;
        EXPECT_EQ(f.sent, QString::fromLatin1(c.sent).isEmpty() ? QStringList() : QStringList { QString::fromLatin1(c.sent) });
        const QStringList pane = f.paneLines(c.tab);
        // The message pane is excepted because it is not empty from the start: it already holds
        // the program's own line with its version.
        if (QString::fromLatin1(c.echo).isEmpty())
            EXPECT_TRUE(pane.isEmpty() || c.tab == commtab::Msg) << c.tab;
        else
            EXPECT_EQ(pane, QStringList { QString::fromLatin1(c.echo) });
    }
    // A broadcast the supervisor does not confirm stays in the line.
    Fixture f("EHAA_SUP", 0, 11);
    // The station has supervisor rights here, so the refused question is the one thing that holds
    // the broadcast back.
    f.comms.PSETSEL(commtab::Broad);
    EXPECT_FALSE(f.type(QStringLiteral("all stations"), false));
    EXPECT_TRUE(f.sent.isEmpty());
}

TEST(MessageLine, Commands)
{
    Fixture f;
    // The hook knows EHAM in capitals only. That ".wx eham" finds it shows that the station is put
    // in upper case before the lookup; XXXX gets the answer for a station without weather.
    f.comms.env.metarLine = [](const QString& s) {
        return s == QLatin1String("EHAM") ? QStringLiteral("EHAM 011425Z 24012KT 9999 FEW030 08/03 Q1012") : QString();
    };
    QSignalSpy info(&f.comms, &CommsState::messageRequested);

    EXPECT_TRUE(f.type(QStringLiteral(".atis ehrd")));
    EXPECT_TRUE(f.type(QStringLiteral(".ATIS ab"))); // too short: cleared, nothing sent
    EXPECT_TRUE(f.type(QStringLiteral(".wx eham")));
    EXPECT_TRUE(f.type(QStringLiteral(".WX XXXX")));
    EXPECT_FALSE(f.type(QStringLiteral(".WALLOP hi"))); // too short: the line stays
    EXPECT_TRUE(f.type(QStringLiteral(".wallop need help with EHAM")));
    // Six typed lines lead to two sent ones. The weather is answered from the local hook, and the
    // commands that are too short send nothing, whether or not they clear the box.
    EXPECT_EQ(f.sent, (QStringList { QStringLiteral("$CQEHAM_TWR:EHRD:ATIS"), QStringLiteral("#TMEHAM_TWR:*S:need help with EHAM") }));
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(0).toString(), QStringLiteral("Message : need help with EHAM"));
    EXPECT_EQ(info.at(0).at(1).toString(), QStringLiteral("WALLOP SEND"));
    EXPECT_EQ(f.paneLines(commtab::Msg),
        (QStringList { QStringLiteral("KELM ATC 1.1.57"), QStringLiteral("KELM ATC  (07)>EHAM 011425Z 24012KT 9999 FEW030 08/03 Q1012"),
            QStringLiteral("KELM ATC  (07)>No weather for XXXX") }));
    EXPECT_TRUE(f.comms.unread(commtab::Msg));

    // ".A" needs the PRIVATE tab and a conversation.
    EXPECT_FALSE(f.type(QStringLiteral(".A EHAM_GND")));
    // .chat opens the conversation and also switches to the PRIVATE tab, which is what makes the
    // .a command further down acceptable. The same command was refused a line earlier.
    EXPECT_TRUE(f.type(QStringLiteral(".chat ehaa_ctr")));
    EXPECT_EQ(f.comms.NTABSEL, commtab::Private);
    ASSERT_EQ(f.comms.APRIVMSG().size(), 1);
    EXPECT_EQ(f.comms.APRIVMSG().at(0).CCALL, QStringLiteral("EHAA_CTR"));
    EXPECT_TRUE(f.type(QStringLiteral(".CHAT EHAA_CTR"))); // found again, not added
    EXPECT_EQ(f.comms.APRIVMSG().size(), 1);
    EXPECT_TRUE(f.type(QStringLiteral(".a eham_gnd")));
    // Further members are kept as one string in which each call sign ends with a colon. The search
    // for a member relies on that end mark to tell whole entries apart.
    EXPECT_EQ(f.comms.APRIVMSG().at(0).CRDCALL, QStringLiteral("EHAM_GND:"));
    EXPECT_EQ(f.paneLines(commtab::Private), QStringList { QStringLiteral("EHAM_TWR (07)>EHAM_GND added.") });

    // A group chat goes to the partner and to every further member.
    f.sent.clear();
    // The text is sent once per receiver, the partner first, but echoed once, so the conversation
    // does not show it double.
    EXPECT_TRUE(f.type(QStringLiteral("runway change")));
    EXPECT_EQ(f.sent, (QStringList { QStringLiteral("#TMEHAM_TWR:EHAA_CTR:runway change"), QStringLiteral("#TMEHAM_TWR:EHAM_GND:runway change") }));
    EXPECT_EQ(f.paneLines(commtab::Private).last(), QStringLiteral("EHAM_TWR (07)>runway change"));
}

TEST(IncomingText, RoutedToItsPane)
{
    // A row gives the part of a "#TM" line after its prefix, the pane that must take it and the
    // sound to be asked for. A cue of -1 means no sound, as for the server's welcome, which is
    // shown silently.
    struct Case {
        const char* line;
        int tab;        // -1: shown nowhere
        const char* shown;
        int cue;
    } cases[] = {
        { "KLM1:@18100:request descent", commtab::Com1, "KLM1 (07)> request descent", 6 },
        { "KLM1:@22800:on COM2", -1, "", -1 },                   // COM2 not in use
        { "KLM1:@21500:mayday", commtab::Guard, "KLM1 (07)> mayday", 3 },
        { "EHAA_CTR:@49999:X:Y", commtab::Atc, "EHAA_CTR (07)> X Y", 0 }, // ":" in the text: one blank
        { "EHAA_SUP:*:server restarts", commtab::Broad, "EHAA_SUP (07)> server restarts", 1 },
        { "SERVER:EHAM_TWR:Welcome", commtab::Msg, "SERVER (07)> Welcome", -1 },
        { "KLM1:@12345:other frequency", -1, "", -1 },
        { "EHAM_GND:*S:help", -1, "", -1 },                       // not a supervisor
        { "EHAA_CTR:EDDF_TWR:not for us", -1, "", -1 },
        { "garbage", -1, "", -1 },
        { "", -1, "", -1 },
    };
    for (const Case& c : cases) {
        Fixture f;
        // The message pane has a line from the start, so the state of each pane is noted before
        // the message arrives. The check then looks for one added line instead of an exact
        // content.
        const QList<QStringList> before = [&] {
            QList<QStringList> l;
            for (int t = 0; t < commtab::Count; ++t)
                l << f.paneLines(t);
            return l;
        }();
        f.comms.PANTCPMESS(QString::fromLatin1(c.line));
        // All panes are checked, not just the right one, so a line that is shown twice or marks a
        // second tab as unread is caught as well.
        for (int t = 0; t < commtab::Count; ++t) {
            QStringList expected = before.at(t);
            if (t == c.tab)
                expected << QString::fromLatin1(c.shown);
            EXPECT_EQ(f.paneLines(t), expected) << c.line << " tab " << t;
            EXPECT_EQ(f.comms.unread(t), t == c.tab) << c.line << " tab " << t;
        }
        EXPECT_EQ(f.cues, c.cue < 0 ? QList<int>() : QList<int> { c.cue }) << c.line;
    }
    // With COM2 in use the same line is taken there, with the other-frequency sound.
    Fixture f;
    f.con.LFREQ2 = true;
    f.comms.PANTCPMESS(QStringLiteral("KLM1:@22800:on COM2"));
    EXPECT_EQ(f.paneLines(commtab::Com2), QStringList { QStringLiteral("KLM1 (07)> on COM2") });
    EXPECT_EQ(f.cues, QList<int> { 7 });
    // A line arriving on the selected pane still marks it; selecting clears the mark.
    f.comms.PSETSEL(commtab::Com1);
    f.comms.PANTCPMESS(QStringLiteral("KLM1:@18100:again"));
    EXPECT_TRUE(f.comms.unread(commtab::Com1));
    f.comms.PSETSEL(commtab::Com1);
    EXPECT_FALSE(f.comms.unread(commtab::Com1));
}

TEST(IncomingText, PrivateAndGroupChats)
{
    Fixture a("EHAM_TWR");
    Fixture b("EHAM_GND");
    // The "&" joins several addressees in one line. Both stations get the identical line and each
    // must find its own call sign in the list, then file the text under the sender.
    const QString line = QStringLiteral("EHAA_CTR:EHAM_TWR&EHAM_GND:hello both");
    a.comms.PANTCPMESS(line);
    b.comms.PANTCPMESS(line);
    for (Fixture* f : { &a, &b }) {
        ASSERT_EQ(f->comms.APRIVMSG().size(), 1);
        EXPECT_EQ(f->comms.APRIVMSG().at(0).CCALL, QStringLiteral("EHAA_CTR"));
        EXPECT_EQ(f->comms.APRIVMSG().at(0).CMSG, QStringList { QStringLiteral("EHAA_CTR (07)>hello both") });
        EXPECT_TRUE(f->comms.unread(commtab::Private));
        EXPECT_EQ(f->cues, QList<int> { 2 });
    }
    // A member of a group chat writes: the conversation that lists him takes the line.
    a.comms.PSETSEL(commtab::Private);
    // .A adds to the selected conversation, so the PRIVATE tab has to be selected first. After
    // this EHAM_GND counts as a member of the conversation with EHAA_CTR.
    a.type(QStringLiteral(".A EHAM_GND"));
    // The sender is compared without regard to case and shown in capitals. As a member is
    // recognised, the number of conversations stays at one.
    a.comms.PANTCPMESS(QStringLiteral("eham_gnd:EHAM_TWR:from ground"));
    EXPECT_EQ(a.comms.APRIVMSG().size(), 1);
    EXPECT_EQ(a.comms.APRIVMSG().at(0).CMSG.last(), QStringLiteral("EHAM_GND (07)>from ground"));
    EXPECT_EQ(a.paneLines(commtab::Private).last(), QStringLiteral("EHAM_GND (07)>from ground"));

    // Rich text stays text: the pane holds exactly what was sent.
    a.comms.PANTCPMESS(QStringLiteral("EHAA_CTR:EHAM_TWR:<b>bold</b>"));
    EXPECT_EQ(a.comms.APRIVMSG().at(0).CMSG.last(), QStringLiteral("EHAA_CTR (07)><b>bold</b>"));

    // Deleting the last conversation leaves an empty list and an empty private pane.
    a.comms.deleteConversation(0);
    // With the list empty there is nothing left to read, so the unread mark goes as well;
    // otherwise the tab would keep calling for attention with no conversation behind it.
    EXPECT_TRUE(a.comms.APRIVMSG().isEmpty());
    EXPECT_TRUE(a.paneLines(commtab::Private).isEmpty());
    EXPECT_FALSE(a.comms.unread(commtab::Private));
}

TEST(IncomingText, AtisAnswersGoToTheStationsConversation)
{
    Fixture f;
    // Which answers are ours is the ATIS owner's decision; the box shows what it hands on.
    f.comms.showAtisAnswer(QStringLiteral("EHRD_TWR"), QStringLiteral("EHRD INFO C: QNH 1012"));
    ASSERT_EQ(f.comms.APRIVMSG().size(), 1);
    EXPECT_EQ(f.comms.APRIVMSG().at(0).CCALL, QStringLiteral("EHRD_TWR"));
    EXPECT_EQ(f.comms.APRIVMSG().at(0).CMSG, QStringList { QStringLiteral("EHRD_TWR (07)>EHRD INFO C: QNH 1012") });
}

TEST(IncomingText, BayMessages)
{
    Fixture f;
    // The tag is followed by traffic, fix and altitude, divided by semicolons. The empty middle
    // field must be kept as a field: if it were skipped, FL100 would end up as the fix.
    f.comms.PANTCPMESS(QStringLiteral("EHAA_CTR:EHAM_TWR:<bo>KLM1;;FL100"));
    ASSERT_EQ(f.comms.ABAY.size(), 1);
    // b refers to an entry inside the list, so it is used only before the next message, which may
    // change that list.
    const oBayList& b = f.comms.ABAY.at(0);
    EXPECT_EQ(b.CTRAF, QStringLiteral("KLM1"));
    EXPECT_EQ(b.CFIX, QString());
    EXPECT_EQ(b.CALT, QStringLiteral("FL100"));
    EXPECT_EQ(b.NSTATE, 1);
    EXPECT_TRUE(b.LOFF);
    EXPECT_EQ(b.CATCSEND, QStringLiteral("EHAA_CTR"));
    EXPECT_EQ(b.CATCRV, QStringLiteral("EHAM_TWR"));
    EXPECT_EQ(f.cues, QList<int> { 10 });
    EXPECT_TRUE(f.comms.APRIVMSG().isEmpty()); // not a chat
    // A second offer for the same traffic from the same station revises the entry: the count stays
    // at one, LREV is set and the fix is filled in.
    f.comms.PANTCPMESS(QStringLiteral("EHAA_CTR:EHAM_TWR:<bo>KLM1;ARTIP;FL090"));
    ASSERT_EQ(f.comms.ABAY.size(), 1);
    EXPECT_TRUE(f.comms.ABAY.at(0).LREV);
    EXPECT_EQ(f.comms.ABAY.at(0).CFIX, QStringLiteral("ARTIP"));
    // Accepting names just the traffic, and moves NSTATE from 1 to 2. A rejection, "<br>", leads
    // to 3.
    f.comms.PANTCPMESS(QStringLiteral("EHAA_CTR:EHAM_TWR:<ba>KLM1"));
    EXPECT_EQ(f.comms.ABAY.at(0).NSTATE, 2);
    EXPECT_TRUE(f.comms.ABAY.at(0).LSEND);
}

TEST(IncomingText, WallopsReachSupervisorsOnly)
{
    Fixture controller;
    controller.comms.PANTCPMESS(QStringLiteral("EHAM_TWR:*S:need help"));
    EXPECT_TRUE(controller.comms.AWALLOP.isEmpty());

    Fixture sup("EHAA_SUP", 0, 11);
    // "*s" is taken like "*S", and the colon inside the text turns into a blank, as it does in the
    // frequency panes.
    sup.comms.PANTCPMESS(QStringLiteral("EHAM_TWR:*s:need:help"));
    ASSERT_EQ(sup.comms.AWALLOP.size(), 1);
    EXPECT_EQ(sup.comms.AWALLOP.at(0).CCALL, QStringLiteral("EHAM_TWR"));
    EXPECT_EQ(sup.comms.AWALLOP.at(0).CMESS, QStringLiteral("need help"));
    // The expected time is worked out from the fixture's local clock, so the check holds in
    // whatever time zone the test runs.
    EXPECT_EQ(sup.comms.AWALLOP.at(0).TIME, sup.clock.toUTC().toString(QStringLiteral("H:mm")));
    EXPECT_EQ(sup.cues, QList<int> { 9 });
    // Another supervisor took it; a second notice overwrites the taker.
    sup.comms.PANTCPMESS(QStringLiteral("EDDF_SUP:*S:<wa>eham_twr Wallop Accepted"));
    EXPECT_EQ(sup.comms.AWALLOP.at(0).CSUP, QStringLiteral("EDDF_SUP"));
    sup.comms.PANTCPMESS(QStringLiteral("LFPG_SUP:*S:<wa>EHAM_TWR Wallop Accepted"));
    EXPECT_EQ(sup.comms.AWALLOP.at(0).CSUP, QStringLiteral("LFPG_SUP"));
    EXPECT_EQ(sup.comms.AWALLOP.size(), 1);
}

TEST(PaneHistory, KeepsTheNewestLinesOfALongSession)
{
    Fixture f;
    // The pane starts empty, so line number i also has serial i. That lets the checks below
    // compare texts with serials after the oldest lines have been dropped.
    for (int i = 0; i < 20000; ++i)
        f.comms.PANTCPMESS(QStringLiteral("KLM1:@18100:line %1").arg(i));
    const PaneHistory& p = f.comms.pane(commtab::Com1);
    // Old lines go in blocks, not one by one, so the size moves between kMaxLines and kMaxLines
    // plus kDropBlock. A test for one exact size would depend on where in a block the loop stops.
    EXPECT_LE(p.size(), PaneHistory::kMaxLines + PaneHistory::kDropBlock);
    EXPECT_GE(p.size(), PaneHistory::kMaxLines);
    EXPECT_EQ(p.lines().last(), QStringLiteral("KLM1 (07)> line 19999"));
    EXPECT_EQ(p.nextSerial(), 20000u);
    // Serials are not given out again when lines are dropped: the first serial plus the size
    // always meets the next one, here 20000. Whoever remembers a serial can tell from this which
    // lines are new and which are gone.
    EXPECT_EQ(p.firstSerial() + quint64(p.size()), 20000u);
    EXPECT_TRUE(p.lines().first().endsWith(QString::number(p.firstSerial())));
}

TEST(AtcList, PartnerRule)
{
    // The rule depends on which side is the own station, its facility and the region of the call
    // sign. For EHAM_TWR the centre EHXX_CTR is a partner and EDDF_APP is not; between two centres
    // the region does not matter, as EHAA_CTR and EDGG_CTR show.
    struct Case {
        const char* own;
        int ownFacility;
        const char* call;
        int facility;
        bool partner;
    } cases[] = {
        { "EHAM_TWR", 4, "EHAM_APP", 5, true },
        { "EHAM_TWR", 4, "EHAA_CTR", 6, true },
        { "EHAM_TWR", 4, "EHXX_CTR", 6, true },
        { "EHAM_TWR", 4, "EDDF_APP", 5, false },
        { "EHAM_TWR", 4, "EHRD_TWR", 4, false },
        { "EHAM_APP", 5, "EHAM_TWR", 4, true },
        { "EHAM_APP", 5, "EHAM_DEP", 5, false },  // approach does not pair with approach
        { "EHAM_APP", 5, "EHAA_CTR", 6, true },
        { "EHAA_CTR", 6, "EHAM_TWR", 4, true },
        { "EHAA_CTR", 6, "EDDF_TWR", 4, false },
        { "EHAA_CTR", 6, "EDGG_CTR", 6, true },
        { "EHAM_OBS", 0, "EDDF_TWR", 4, true },   // an observer pairs with every controller
        { "EHAM_OBS", 0, "EHAM_OBS2", 0, false }, // observers never
        { "EHAM_TWR", 4, "EHAM_OB", 0, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FATCPARTNER(QString::fromLatin1(c.own), c.ownFacility, QString::fromLatin1(c.call), c.facility), c.partner)
            << c.own << " " << c.call;
}

TEST(AtcList, AddAgeRemoveAndNameQuery)
{
    Fixture f;
    QSignalSpy changed(&f.comms, &CommsState::atcListChanged);
    f.comms.PANTCPATC(QStringLiteral("EHAA_CTR:23850:6:600:7:52.30000:4.76000:0"));
    // The repeated line refreshes the entry that is there. It adds no second one and asks no
    // second time for the name, so each station causes a single RN query.
    f.comms.PANTCPATC(QStringLiteral("EHAA_CTR:23850:6:600:7:52.30000:4.76000:0"));
    // Fields that are not numbers or are empty must not lose the station: the range falls back to
    // 10 and the position to 0.
    f.comms.PANTCPATC(QStringLiteral("EHAM_OBS:99998:0:x::y:z:"));
    EXPECT_EQ(f.sent, (QStringList { QStringLiteral("$CQEHAM_TWR:EHAA_CTR:RN"), QStringLiteral("$CQEHAM_TWR:EHAM_OBS:RN") }));
    ASSERT_EQ(f.comms.AATC().size(), 2);
    const oATC& ctr = f.comms.AATC().at(0);
    EXPECT_EQ(ctr.CFREQ, QStringLiteral("23850"));
    EXPECT_EQ(ctr.NFACI, 6);
    EXPECT_EQ(ctr.NVISI, 600);
    EXPECT_EQ(ctr.CRATE, QStringLiteral("ACC"));
    EXPECT_DOUBLE_EQ(ctr.LPOS.LAT, 52.3);
    EXPECT_TRUE(ctr.LTRANS);
    EXPECT_TRUE(ctr.LVIS);
    const oATC& obs = f.comms.AATC().at(1);
    EXPECT_EQ(obs.NVISI, 10); // not a number
    EXPECT_DOUBLE_EQ(obs.LPOS.LON, 0);
    EXPECT_FALSE(obs.LTRANS);
    EXPECT_GE(changed.count(), 3);

    // The name reply fills the name; a reply for a traffic goes on to the traffic table.
    QStringList toTraffic;
    f.comms.env.trafficNameReply = [&](const QString& t) {
        toTraffic << t;
        return true;
    };
    // EHAA_CTR is in the list, so its name is filled in there. KLM1 is not, and its reply is
    // passed on whole, so the traffic table can take it apart itself.
    f.comms.PANTCPATCNM(QStringLiteral("EHAA_CTR:EHAM_TWR:RN:Jan Jansen"));
    f.comms.PANTCPATCNM(QStringLiteral("KLM1:EHAM_TWR:RN:Piet Pilot"));
    EXPECT_EQ(f.comms.AATC().at(0).CNM, QStringLiteral("Jan Jansen"));
    EXPECT_EQ(toTraffic, QStringList { QStringLiteral("KLM1:EHAM_TWR:RN:Piet Pilot") });

    // Ageing: more than 25 whole seconds without a line.
    const qint64 t0 = f.clock.toMSecsSinceEpoch();
    // 25999 ms are 25 whole seconds and therefore not yet more than 25; one millisecond later it
    // is 26. agedAtc only reports: the entries stay until removeAtc is called for them, which is
    // why the removal below still finds EHAA_CTR.
    EXPECT_TRUE(f.comms.agedAtc(t0 + 25999).isEmpty());
    EXPECT_EQ(f.comms.agedAtc(t0 + 26000), (QStringList { QStringLiteral("EHAA_CTR"), QStringLiteral("EHAM_OBS") }));
    EXPECT_TRUE(f.comms.removeAtc(QStringLiteral("EHAA_CTR")));
    EXPECT_FALSE(f.comms.removeAtc(QStringLiteral("EHAA_CTR")));
    EXPECT_EQ(f.comms.AATC().size(), 1);
    // EHAM_OBS is still listed, but an observer does not count as a controller online.
    EXPECT_EQ(f.comms.controllersOnline(), QStringList());
}

TEST(AtcList, RowsSortedAndFiltered)
{
    QList<oATC> list;
    Fixture f;
    for (const char* l : { "EHAM_TWR:18100:4:50:5:1:1:0", "EDDF_APP:20805:5:50:5:1:1:0", "EHAM_OBS:99998:0:50:1:1:1:0" })
        PANTCPATC(list, QString::fromLatin1(l), QStringLiteral("EHAA_CTR"), 6, 0);
    auto calls = [](const QList<oATC>& rows) {
        QStringList c;
        for (const oATC& a : rows)
            c << a.CCALL;
        return c;
    };
    // The lines came in as TWR, APP, OBS, and the rows are sorted by call sign. The first flag
    // keeps the observers and the second the controllers. Both together exclude each other, so no
    // row is left.
    EXPECT_EQ(calls(atcListRows(list, false, false)), (QStringList { QStringLiteral("EDDF_APP"), QStringLiteral("EHAM_OBS"), QStringLiteral("EHAM_TWR") }));
    EXPECT_EQ(calls(atcListRows(list, true, false)), QStringList { QStringLiteral("EHAM_OBS") });
    EXPECT_EQ(calls(atcListRows(list, false, true)), (QStringList { QStringLiteral("EDDF_APP"), QStringLiteral("EHAM_TWR") }));
    EXPECT_TRUE(atcListRows(list, true, true).isEmpty());
}

TEST(QueryReplies, InspectedStationAndFrequencyChat)
{
    Fixture f("EHAA_SUP", 0, 11);
    // This call sign decides where replies go, so it is set before they arrive. Replies from
    // EHAM_TWR fill the record field by field; INF brings program, version and the two addresses
    // in one line. None of them opens a chat, not even "C?".
    f.comms.RCREQINF.CCALL = QStringLiteral("EHAM_TWR");
    f.comms.PANTCPATCNM(QStringLiteral("EHAM_TWR:EHAA_SUP:RN:Jan Jansen"));
    f.comms.PANTCPATCNM(QStringLiteral("EHAM_TWR:EHAA_SUP:RV:100001"));
    f.comms.PANTCPATCNM(QStringLiteral("EHAM_TWR:EHAA_SUP:C?:118.100"));
    f.comms.PANTCPATCNM(QStringLiteral("EHAM_TWR:EHAA_SUP:INF:KELM ATC:1.1.57:10.0.0.2:192.0.2.7"));
    EXPECT_EQ(f.comms.RCREQINF.CNM, QStringLiteral("Jan Jansen"));
    EXPECT_EQ(f.comms.RCREQINF.CVID, QStringLiteral("100001"));
    EXPECT_EQ(f.comms.RCREQINF.CCOM1, QStringLiteral("118.100"));
    EXPECT_EQ(f.comms.RCREQINF.CPROG, QStringLiteral("KELM ATC"));
    EXPECT_EQ(f.comms.RCREQINF.CPRVER, QStringLiteral("1.1.57"));
    EXPECT_EQ(f.comms.RCREQINF.CINTIP, QStringLiteral("10.0.0.2"));
    EXPECT_EQ(f.comms.RCREQINF.CEXTIP, QStringLiteral("192.0.2.7"));
    EXPECT_TRUE(f.comms.APRIVMSG().isEmpty());

    // "C?" from any other station is shown as its chat line.
    f.comms.PANTCPATCNM(QStringLiteral("klm1:EHAA_SUP:C?:123.850"));
    ASSERT_EQ(f.comms.APRIVMSG().size(), 1);
    EXPECT_EQ(f.comms.APRIVMSG().at(0).CCALL, QStringLiteral("KLM1"));
    EXPECT_EQ(f.comms.APRIVMSG().at(0).CMSG, QStringList { QStringLiteral("KLM1 (07)>123.850") });
    EXPECT_EQ(f.cues, QList<int> { 2 });
    // Too few fields, or a station neither listed nor inspected: nothing.
    f.comms.PANTCPATCNM(QStringLiteral("X"));
    f.comms.PANTCPATCNM(QStringLiteral("EDDF_TWR:EHAA_SUP:RV:1"));
}

// --- issue 25 -------------------------------------------------------------------------------------

TEST(MessageLine, NothingLooksSentWhileNotConnected)
{
    Fixture f;
    bool online = false;
    // The hook reads the local variable by reference, so setting online to true further down
    // connects the same fixture again.
    f.comms.env.online = [&online] { return online; };
    QSignalSpy boxes(&f.comms, &CommsState::messageRequested);
    struct Case {
        int tab;
        const char* typed;
    } cases[] = {
        { commtab::Com1, "KLM1 descend FL70" },
        { commtab::Guard, "on guard" },
        { commtab::Atc, "coordination" },
        { commtab::Com1, ".wallop please help" },
        { commtab::Com1, ".atis EHRD_ATIS" },
    };
    // The rows share one fixture and three of them use COM1. That is how the count of one notice
    // per pane is put to the test: the second and third attempt there must add none.
    for (const Case& c : cases) {
        f.comms.PSETSEL(c.tab);
        EXPECT_FALSE(f.type(QString::fromLatin1(c.typed))) << c.typed; // the line stays in the box
        EXPECT_TRUE(f.sent.isEmpty()) << c.typed;
        // One line says why (once, however often Enter is pressed); the typed text is not echoed
        // as if it had been sent.
        const QStringList lines = f.paneLines(c.tab);
        ASSERT_FALSE(lines.isEmpty()) << c.typed;
        EXPECT_TRUE(lines.last().startsWith(QStringLiteral("KELM ATC (07)> Not connected"))) << c.typed;
        EXPECT_EQ(lines.filter(CommsState::notSentText()).size(), 1) << c.typed;
        // The last word of the typed line serves as its trace, for example "FL70" or "EHRD_ATIS".
        // The whole line would not do, as a changed echo of it would go unnoticed.
        EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QString::fromLatin1(c.typed).section(QLatin1Char(' '), -1)))
            << c.typed;
    }
    EXPECT_EQ(boxes.count(), 0); // no "WALLOP SEND" box for a wallop that went nowhere
    // Enter again without a connection adds no second notice.
    f.comms.PSETSEL(commtab::Com1);
    const qsizetype n = f.paneLines(commtab::Com1).size();
    EXPECT_FALSE(f.type(QStringLiteral("KLM1 descend FL70")));
    EXPECT_EQ(f.paneLines(commtab::Com1).size(), n);

    // A private line is not echoed into its conversation either.
    f.comms.openChat(QStringLiteral("EHAA_CTR"));
    EXPECT_FALSE(f.type(QStringLiteral("are you there")));
    EXPECT_TRUE(f.comms.APRIVMSG().at(0).CMSG.isEmpty());

    // Local commands need no server.
    f.comms.PSETSEL(commtab::Com2);
    EXPECT_TRUE(f.type(QStringLiteral("//118.1")));
    EXPECT_TRUE(f.type(QStringLiteral(".chat EHRD_TWR")));

    // Connected again: the same line goes out and is echoed.
    online = true;
    f.comms.PSETSEL(commtab::Com1);
    EXPECT_TRUE(f.type(QStringLiteral("KLM1 descend FL70")));
    EXPECT_EQ(f.sent, QStringList { QStringLiteral("#TMEHAM_TWR:@18100:KLM1 descend FL70") });
    EXPECT_EQ(f.paneLines(commtab::Com1).last(), QStringLiteral("EHAM_TWR (07)>KLM1 descend FL70"));
}

TEST(IncomingText, GroupMembersAreWholeEntriesAndLinesNeedASender)
{
    Fixture f;
    f.comms.openChat(QStringLiteral("EHAA_CTR"));
    f.type(QStringLiteral(".A DLH4"));
    ASSERT_EQ(f.comms.APRIVMSG().at(0).CRDCALL, QStringLiteral("DLH4:"));
    // "DLH" is not "DLH4": its own conversation is made, the group's stays as it was.
    const QStringList group = f.comms.APRIVMSG().at(0).CMSG;
    f.comms.PANTCPMESS(QStringLiteral("DLH:EHAM_TWR:from DLH"));
    ASSERT_EQ(f.comms.APRIVMSG().size(), 2);
    EXPECT_EQ(f.comms.APRIVMSG().at(0).CMSG, group);
    EXPECT_EQ(f.comms.APRIVMSG().at(1).CCALL, QStringLiteral("DLH"));
    // The member itself still reaches the group (in any letter case).
    f.comms.PANTCPMESS(QStringLiteral("dlh4:EHAM_TWR:from DLH4"));
    EXPECT_EQ(f.comms.APRIVMSG().at(0).CMSG.last(), QStringLiteral("DLH4 (07)>from DLH4"));
    EXPECT_EQ(f.comms.APRIVMSG().size(), 2);
    // A line without a sender reaches no conversation and no pane.
    const auto before = f.comms.APRIVMSG();
    f.comms.PANTCPMESS(QStringLiteral(":EHAM_TWR:who am I"));
    // A sender made of blanks counts as none, so the field has to be trimmed before it is tested.
    f.comms.PANTCPMESS(QStringLiteral("  :EHAM_TWR:who am I"));
    f.comms.PANTCPMESS(QStringLiteral(":@18100:who am I"));
    ASSERT_EQ(f.comms.APRIVMSG().size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(f.comms.APRIVMSG().at(i).CMSG, before.at(i).CMSG);
    EXPECT_TRUE(f.paneLines(commtab::Com1).isEmpty());
}

TEST(IncomingText, OnlyTheStationABayEntryIsWithSettlesIt)
{
    Fixture f;
    f.comms.PANTCPMESS(QStringLiteral("EHAA_CTR:EHAM_TWR:<bo>KLM1;ARTIP;FL100"));
    ASSERT_EQ(f.comms.ABAY.size(), 1);
    // A third station can neither accept, reject nor revise it.
    f.comms.PANTCPMESS(QStringLiteral("EDDF_TWR:EHAM_TWR:<ba>KLM1"));
    f.comms.PANTCPMESS(QStringLiteral("EDDF_TWR:EHAM_TWR:<br>KLM1"));
    EXPECT_EQ(f.comms.ABAY.at(0).NSTATE, 1);
    f.comms.PANTCPMESS(QStringLiteral("EDDF_TWR:EHAM_TWR:<bo>KLM1;SUGOL;FL200"));
    // An entry is identified by traffic and offering station together. KLM1 is now listed twice,
    // from EHAA_CTR and from EDDF_TWR, each with its own state.
    ASSERT_EQ(f.comms.ABAY.size(), 2); // an offer of its own, not a revision of the first
    EXPECT_EQ(f.comms.ABAY.at(0).CFIX, QStringLiteral("ARTIP"));
    // An entry this station offered is settled by the station it was offered to.
    oBayList mine;
    mine.CTRAF = QStringLiteral("AFR2");
    mine.CATCSEND = QStringLiteral("EHAM_TWR");
    mine.CATCRV = QStringLiteral("EHAM_APP");
    mine.NSTATE = 1;
    f.comms.ABAY.append(mine);
    // EHAA_CTR has no part in the offer for AFR2, so its acceptance changes nothing. The rejection
    // from EHAM_APP, the station in CATCRV, then sets the state to 3.
    f.comms.PANTCPMESS(QStringLiteral("EHAA_CTR:EHAM_TWR:<ba>AFR2"));
    EXPECT_EQ(f.comms.ABAY.last().NSTATE, 1);
    f.comms.PANTCPMESS(QStringLiteral("EHAM_APP:EHAM_TWR:<br>AFR2"));
    EXPECT_EQ(f.comms.ABAY.last().NSTATE, 3);
    // Both KLM1 entries are open, and the acceptance settles the one that came from its sender.
    // The offer from EDDF_TWR stays at 1.
    f.comms.PANTCPMESS(QStringLiteral("EHAA_CTR:EHAM_TWR:<ba>KLM1"));
    EXPECT_EQ(f.comms.ABAY.at(0).NSTATE, 2);
    EXPECT_EQ(f.comms.ABAY.at(1).NSTATE, 1);
}

TEST(Conversations, DeletingShowsTheConversationTheNextLineGoesTo)
{
    Fixture f;
    f.comms.PANTCPMESS(QStringLiteral("EHAA_CTR:EHAM_TWR:one"));
    f.comms.PANTCPMESS(QStringLiteral("EHRD_TWR:EHAM_TWR:two"));
    f.comms.PANTCPMESS(QStringLiteral("EHLE_TWR:EHAM_TWR:three"));
    f.comms.PSETSEL(commtab::Private);
    f.comms.selectConversation(1);
    f.comms.deleteConversation(1);
    // Another row is selected and the pane shows it: the next line goes where the eye is.
    const int sel = f.comms.selectedConversation();
    ASSERT_GE(sel, 0);
    EXPECT_EQ(f.paneLines(commtab::Private), f.comms.APRIVMSG().at(sel).CMSG);
    EXPECT_FALSE(f.paneLines(commtab::Private).isEmpty());
    ASSERT_TRUE(f.type(QStringLiteral("hello")));
    EXPECT_EQ(f.sent.last(), QStringLiteral("#TMEHAM_TWR:") + f.comms.APRIVMSG().at(sel).CCALL + QStringLiteral(":hello"));
    EXPECT_EQ(f.paneLines(commtab::Private).last(), QStringLiteral("EHAM_TWR (07)>hello"));
    // Deleting a row above the selected one keeps the selected conversation shown.
    const QString shown = f.comms.APRIVMSG().at(sel).CCALL;
    f.comms.deleteConversation(0);
    EXPECT_EQ(f.comms.APRIVMSG().at(f.comms.selectedConversation()).CCALL, shown);
    EXPECT_EQ(f.paneLines(commtab::Private).last(), QStringLiteral("EHAM_TWR (07)>hello"));
}

TEST(Conversations, AnAtisRequestWithoutAnswerSaysSo)
{
    Fixture f;
    // The waiting time has to be shortened before the requests are made. 150 ms of waiting below
    // leaves ample room for 50 ms to run out, and qWait keeps events running meanwhile so that the
    // timeout can fire.
    f.comms.atisAnswerMs = 50;
    f.comms.PSETSEL(commtab::Com1);
    ASSERT_TRUE(f.type(QStringLiteral(".atis ehrd_twr")));
    EXPECT_EQ(f.sent.last(), QStringLiteral("$CQEHAM_TWR:EHRD_TWR:ATIS"));
    // Two requests are open at the same time. The answer from EHLE_TWR must end the wait for that
    // station alone, and the one for EHRD_TWR has to run out on its own.
    f.comms.requestAtis(QStringLiteral("EHLE_TWR"));
    f.comms.showAtisAnswer(QStringLiteral("EHLE_TWR"), QStringLiteral("EHLE INFO A"));
    QTest::qWait(150);
    ASSERT_EQ(f.comms.APRIVMSG().size(), 2);
    // The two conversations are told apart by call sign, so the test does not depend on whether
    // the answer or the timeout made its conversation first.
    const oCommBoxPriv& rd = f.comms.APRIVMSG().at(1).CCALL == QLatin1String("EHRD_TWR") ? f.comms.APRIVMSG().at(1) : f.comms.APRIVMSG().at(0);
    const oCommBoxPriv& le = f.comms.APRIVMSG().at(1).CCALL == QLatin1String("EHRD_TWR") ? f.comms.APRIVMSG().at(0) : f.comms.APRIVMSG().at(1);
    EXPECT_EQ(rd.CCALL, QStringLiteral("EHRD_TWR"));
    ASSERT_EQ(rd.CMSG.size(), 1);
    EXPECT_TRUE(rd.CMSG.last().contains(QStringLiteral("No ATIS from EHRD_TWR"))) << rd.CMSG.last().toStdString();
    // An answered request says nothing more.
    EXPECT_EQ(le.CMSG.size(), 1);
}
