// The communication box, the ATC window and the sound window driven like a user would.
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>
#include <QLineEdit>
#include <QSlider>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "support/qtprint.h"

#include "app/client.h"
#include "app/ui/windowchrome.h"
#include "comms/commfreq.h"
#include "comms/commsstate.h"
#include "comms/soundcues.h"
#include "comms/ui/paneview.h"
#include "comms/ui/tfatc.h"
#include "comms/ui/tfcommb.h"
#include "comms/ui/tfsound.h"
#include "net/connection.h"

using namespace kelm;

namespace {

// Drives the communication box, the ATC window and the sound window with simulated clicks, keys
// and wheel events, then checks what the user sees and which lines go out. Most tests feed
// incoming lines into CommsState, on which the first two windows are built, and collect outgoing
// lines in sent through env.send. The first two tests use a whole Client instead, and the last
// ones of their kind work on the sound settings or a bare pane. Pane text and the private list are
// read after flush, which brings the box up to date with the state.
struct Comms {
    oConnection con;
    CommsState state;
    QStringList sent;
    Comms()
    {
        con.CALLS = QStringLiteral("EHAM_TWR");
        con.NFACILITY = 4;
        con.CFREQ1 = QStringLiteral("118.100");
        con.CFREQ2 = QStringLiteral("122.800");
        con.CFREQ3 = QStringLiteral("121.500");
        // The three frequency strings are filled in first. In message lines COM1 then appears as
        // @18100, which is 118.100 without the leading 1 and the dot.
        PSETCOMMFREQ(con);
        // state works on con through this pointer, so a test that changes con.NFACILITY or
        // con.NSUP later affects the next typed line. con is declared before state and therefore
        // outlives it.
        state.env.RCON = &con;
        state.env.send = [this](const QString& l) { sent << l; };
    }
};

// Types through key events instead of setText, so the field's own key handling takes part. The
// keys add to whatever the field already holds: after a line that was refused and kept, the caller
// has to clear the field first.
void typeLine(QLineEdit* ed, const QString& text)
{
    ed->setFocus();
    QTest::keyClicks(ed, text);
    QTest::keyClick(ed, Qt::Key_Return);
}

} // namespace

TEST(CommBox, COM1ShowsTheFrequencyTheSignOnTook)
{
    Client client;
    oConnection& con = client.profile().RCPROF.RCON;
    con.CFREQ1 = QStringLiteral("118.100");
    TfCommB box(client.comms(), {});
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(box.tabLabel(commtab::Com1)->text(), QStringLiteral("118.100"));
    // The sign-on took the position's frequency from the sector: no blink tick needed to show it.
    con.CFREQ1 = QStringLiteral("119.900");
    // The label is read straight after the emit with no event loop in between, so the window has
    // to update within the signal itself.
    emit client.session().primaryFrequencyChanged(con.CFREQ1);
    EXPECT_EQ(box.tabLabel(commtab::Com1)->text(), QStringLiteral("119.900"));
}

TEST(CommBox, AnswersToOurAtisRequestsGoToTheStationsConversation)
{
    Client client;
    client.profile().RCPROF.RCON.CALLS = QStringLiteral("EHAM_TWR");
    TcpDispatcher& in = client.session().PANTCPDATA;
    // The sender is in lower case and the text has a colon of its own. The conversation must be
    // filed under the upper-case call sign, and the text must not be cut at that colon.
    in.dispatch(QStringLiteral("#ATeddf_atis:EHAM_TWR:INFO B 1220: QNH 1020"));
    in.dispatch(QStringLiteral("#ATEGLL_ATIS:EHRD_TWR:not for us"));
    const QList<oCommBoxPriv>& conv = client.comms().APRIVMSG();
    ASSERT_EQ(conv.size(), 1);
    EXPECT_EQ(conv[0].CCALL, QStringLiteral("EDDF_ATIS"));
    ASSERT_EQ(conv[0].CMSG.size(), 1);
    // Only the start and the end of the stored line are compared; what stands between the call
    // sign and the ">" is left open.
    EXPECT_TRUE(conv[0].CMSG[0].startsWith(QStringLiteral("EDDF_ATIS"))) << conv[0].CMSG[0].toStdString();
    EXPECT_TRUE(conv[0].CMSG[0].endsWith(QStringLiteral(">INFO B 1220: QNH 1020"))) << conv[0].CMSG[0].toStdString();
}

TEST(CommBox, TypedLinesGoOutAndIncomingTextIsShownAsPlainText)
{
    Comms c;
    TfCommB box(c.state, {});
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(box.tabLabel(commtab::Com1)->text(), QStringLiteral("118.100"));

    typeLine(box.edMSG(), QStringLiteral("KLM1 climb: FL100"));
    // A colon separates the fields of a line, here the own call sign, the frequency and the text,
    // so the one typed after "climb" must not reach the text.
    EXPECT_EQ(c.sent, QStringList { QStringLiteral("#TMEHAM_TWR:@18100:KLM1 climb FL100") }); // ":" never enters
    EXPECT_TRUE(box.edMSG()->text().isEmpty());

    // A line that stays: observers' text on frequency.
    c.con.NFACILITY = 0;
    typeLine(box.edMSG(), QStringLiteral("not sent"));
    EXPECT_EQ(box.edMSG()->text(), QStringLiteral("not sent"));
    c.con.NFACILITY = 4;
    // The refused line is still in the field, and the field should be empty again before anything
    // else is typed.
    box.edMSG()->clear();

    // The text holds markup and an entity on purpose: a pane that read it as HTML would show a
    // bold word and a bare ampersand instead of these characters.
    c.state.PANTCPMESS(QStringLiteral("KLM1:@18100:<b>wilco</b> &amp;"));
    box.flush();
    const QString shown = box.paneView(commtab::Com1)->toPlainText();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("> <b>wilco</b> &amp;"))) << shown.toStdString();
    // Selectable and copyable.
    box.paneView(commtab::Com1)->selectAll();
    box.paneView(commtab::Com1)->copy();
    EXPECT_TRUE(box.paneView(commtab::Com1)->textCursor().selectedText().contains(QStringLiteral("<b>wilco</b>")));

    // "//" on COM2 changes its tab label.
    QTest::mouseClick(box.tabLabel(commtab::Com2), Qt::LeftButton);
    EXPECT_EQ(c.state.NTABSEL, commtab::Com2);
    // COM2 has to be the selected tab by now. The typed 119.05 is padded to three decimals.
    typeLine(box.edMSG(), QStringLiteral("//119.05"));
    EXPECT_EQ(box.tabLabel(commtab::Com2)->text(), QStringLiteral("119.050"));
}

// The window asks before a broadcast, with the text that would go out; the core only takes the
// answer. No goes out without a yes, and nothing but a broadcast is asked about.
TEST(CommBox, TheWindowAsksBeforeABroadcast)
{
    Comms c;
    // With NSUP at 0 a broadcast is neither asked about nor sent, as the end of this test shows,
    // so it has to be raised before the question can appear.
    c.con.NSUP = 11;
    QStringList asked;
    bool answer = false;
    // The callback holds answer and asked by reference, so the test can turn the same window from
    // no to yes by setting answer.
    TfCommB box(c.state, [&](const QString& title, const QString& text) {
        asked << title + QLatin1Char('|') + text;
        return answer;
    });
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(box.tabLabel(commtab::Broad), Qt::LeftButton);
    ASSERT_EQ(c.state.NTABSEL, commtab::Broad);

    typeLine(box.edMSG(), QStringLiteral("server restart at 1200"));
    EXPECT_EQ(asked, QStringList { QStringLiteral("BROADCAST|server restart at 1200") });
    EXPECT_TRUE(c.sent.isEmpty());
    EXPECT_EQ(box.edMSG()->text(), QStringLiteral("server restart at 1200"));

    answer = true;
    // After the no, the line stayed in the field; without this the second typing would be added to
    // it and the sent text would be doubled.
    box.edMSG()->clear();
    typeLine(box.edMSG(), QStringLiteral("server restart at 1200"));
    EXPECT_EQ(c.sent, QStringList { QStringLiteral("#TMEHAM_TWR:*:server restart at 1200") });
    EXPECT_TRUE(box.edMSG()->text().isEmpty());

    // A command typed on the broadcast tab is no broadcast: nobody is asked.
    asked.clear();
    typeLine(box.edMSG(), QStringLiteral(".chat klm1"));
    EXPECT_TRUE(asked.isEmpty());
    // Nor is a line that could not go out anyway.
    c.con.NSUP = 0;
    // Selects the broadcast tab again, so that the next line is a broadcast attempt whatever tab
    // the command left selected.
    QTest::mouseClick(box.tabLabel(commtab::Broad), Qt::LeftButton);
    box.edMSG()->clear();
    typeLine(box.edMSG(), QStringLiteral("all stations"));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(c.sent.size(), 1);
}

TEST(CommBox, UnreadTabsBlinkAndPrivateListDeletes)
{
    Comms c;
    TfCommB box(c.state, {});
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    c.state.PANTCPMESS(QStringLiteral("EHAA_CTR:@49999:hello"));
    const QColor white = box.tabLabel(commtab::Atc)->palette().color(QPalette::WindowText);
    QColor seen = white;
    // A single reading could fall into the phase where the label has its normal colour. The loop
    // therefore reads up to three times, 520 ms apart, and stops at the first different colour.
    for (int i = 0; i < 3 && seen == white; ++i) {
        QTest::qWait(520);
        seen = box.tabLabel(commtab::Atc)->palette().color(QPalette::WindowText);
    }
    EXPECT_NE(seen, white); // it blinks
    QTest::mouseClick(box.tabLabel(commtab::Atc), Qt::LeftButton);
    EXPECT_FALSE(c.state.unread(commtab::Atc));

    c.state.PANTCPMESS(QStringLiteral("EHAA_CTR:EHAM_TWR:private line"));
    c.state.PANTCPMESS(QStringLiteral("EHAM_GND:EHAM_TWR:second"));
    QTest::mouseClick(box.tabLabel(commtab::Private), Qt::LeftButton);
    box.flush();
    ASSERT_EQ(box.sgPriv()->rowCount(), 2);
    EXPECT_EQ(box.sgPriv()->item(1, 1)->text(), QStringLiteral("EHAM_GND"));
    // The pane shows the first conversation, although the line of the second one came in later.
    EXPECT_TRUE(box.paneView(commtab::Private)->toPlainText().contains(QStringLiteral(")>private line")));
    // Column 2 deletes the selected conversation.
    const QRect cell = box.sgPriv()->visualRect(box.sgPriv()->model()->index(0, 2));
    // Item views take mouse events on their viewport, and visualRect gives the cell in viewport
    // coordinates, so the click has to go there and not to the table itself.
    QTest::mouseClick(box.sgPriv()->viewport(), Qt::LeftButton, {}, cell.center());
    box.flush();
    ASSERT_EQ(box.sgPriv()->rowCount(), 1);
    EXPECT_EQ(box.sgPriv()->item(0, 1)->text(), QStringLiteral("EHAM_GND"));
}

TEST(AtcWindow, ListsStationsAndActsOnItsColumns)
{
    Comms c;
    c.state.PANTCPATC(QStringLiteral("EHAM_APP:21500:5:200:6:52:4:0"));
    c.state.PANTCPATC(QStringLiteral("EDDF_TWR:19900:4:50:5:50:8:0"));
    c.state.PANTCPATC(QStringLiteral("EHAM_OBS:99998:0:50:1:52:4:0"));
    // The name comes in a line of its own and is matched to the station by call sign; the name
    // column of the EHAM_APP row is checked below.
    c.state.PANTCPATCNM(QStringLiteral("EHAM_APP:EHAM_TWR:RN:Anna de Boer"));
    // Drops whatever went out while the stations were coming in, so the comparisons below see just
    // what the clicks send.
    c.sent.clear();
    TfATC w(c.state);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTableView* g = w.sgATC();
    ASSERT_EQ(w.listedRows(), 3);
    EXPECT_EQ(w.cellText(0, TfATC::kColCall), QStringLiteral("EDDF_TWR")); // sorted
    EXPECT_EQ(w.cellText(1, TfATC::kColFreq), QStringLiteral("121.500"));
    EXPECT_EQ(w.cellText(1, TfATC::kColRate), QStringLiteral("APC"));
    EXPECT_EQ(w.cellText(1, TfATC::kColName), QStringLiteral("Anna de Boer"));
    // The ATIS column is plain text every font has (no missing-glyph box).
    EXPECT_EQ(w.cellText(0, TfATC::kColAtis), QStringLiteral("ATIS"));
    for (int col = TfATC::kColKind; col <= TfATC::kColAtis; ++col)
        for (const QChar ch : w.cellText(0, col))
            EXPECT_TRUE(QFontMetrics(g->font()).inFont(ch)) << "column " << col << " U+" << std::hex << int(ch.unicode());

    auto click = [&](int row, int col) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, col)).center());
    };
    // AATC() keeps the order of arrival while the window sorts by call sign: EDDF_TWR came second,
    // so it is entry 1 here but row 0 on the screen.
    const bool before = c.state.AATC().at(1).LTRANS; // EDDF_TWR
    click(0, TfATC::kColTrans);
    EXPECT_NE(c.state.AATC().at(1).LTRANS, before);
    click(0, TfATC::kColAtis);
    EXPECT_EQ(c.sent, QStringList { QStringLiteral("$CQEHAM_TWR:EDDF_TWR:ATIS") });
    click(2, TfATC::kColAtis); // an observer has no ATIS
    EXPECT_EQ(c.sent.size(), 1);
    // The click has to open a conversation with the station, select it and bring up the private
    // tab, so the next typed line would go to EHAM_APP.
    click(1, TfATC::kColMsg);
    EXPECT_EQ(c.state.NTABSEL, commtab::Private);
    EXPECT_EQ(c.state.APRIVMSG().at(c.state.selectedConversation()).CCALL, QStringLiteral("EHAM_APP"));

    // FIND highlights; hiding both kinds leaves only the header.
    w.find()->setText(QStringLiteral("anna"));
    // The search text is in lower case and matches the capitalised name in row 1. Rows that do not
    // match stay listed and return no background at all.
    EXPECT_EQ(g->model()->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0x80, 0x80, 0x80));
    EXPECT_FALSE(g->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
    QTest::mouseClick(w.atcButton(), Qt::LeftButton);
    // Of the three rows the observer is left, and the second button then removes that one too.
    EXPECT_EQ(w.listedRows(), 1);
    QTest::mouseClick(w.obsButton(), Qt::LeftButton);
    EXPECT_EQ(w.listedRows(), 0);
}

TEST(AtcWindow, APositionLineUpdatesItsRowOnly)
{
    Comms c;
    // The numbers are padded to three digits, so sorting by text gives the order of the numbers
    // and EDDF_100 stands in row 100.
    for (int i = 0; i < 200; ++i)
        c.state.PANTCPATC(QStringLiteral("EDDF_%1:19900:4:50:5:50:8:0").arg(i, 3, 10, QLatin1Char('0')));
    TfATC w(c.state);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_EQ(w.listedRows(), 200);
    int resets = 0, changedRows = 0, inserted = 0;
    QAbstractItemModel* m = w.sgATC()->model();
    QObject::connect(m, &QAbstractItemModel::modelReset, [&] { ++resets; });
    // A layout change counts as a refill as well, since it too makes a view rework all its rows.
    // The counters are connected after the window is filled, so the initial fill does not show in
    // them.
    QObject::connect(m, &QAbstractItemModel::layoutChanged, [&] { ++resets; });
    QObject::connect(m, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) { inserted += last - first + 1; });
    // Both ends of the range are inclusive, hence the + 1. Rows are added up over all signals, so
    // two signals for the same row would give 2 and fail the check.
    QObject::connect(m, &QAbstractItemModel::dataChanged, [&](const QModelIndex& a, const QModelIndex& b) { changedRows += b.row() - a.row() + 1; });
    // A known station reports again on a new frequency: one row changes, nothing is refilled.
    c.state.PANTCPATC(QStringLiteral("EDDF_100:22800:4:50:5:50:8:0"));
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(changedRows, 1);
    EXPECT_EQ(w.cellText(100, TfATC::kColFreq), QStringLiteral("122.800"));
    // A new station is one inserted row, in its sorted place.
    c.state.PANTCPATC(QStringLiteral("EDDF_0995:19900:4:50:5:50:8:0"));
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(inserted, 1);
    // As text, EDDF_0995 sorts after EDDF_099 in row 99 and before EDDF_100, so it takes row 100
    // and moves the later rows down by one.
    EXPECT_EQ(w.cellText(100, TfATC::kColCall), QStringLiteral("EDDF_0995"));
    EXPECT_EQ(w.listedRows(), 201);
}

TEST(SoundWindow, SlidersSwitchCuesAndPlayShowsOnlyExistingFiles)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("atc.wav")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file stays empty; it only has to exist, because the player below records the name and
    // never opens it.
    f.close();
    oSndFl set;
    PSETSNDFL(set, dir.path());
    SoundCues cues(set);
    QStringList played;
    cues.player = [&](const QString& file) { played << QFileInfo(file).fileName(); };
    TfSound w(set, cues);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.size(), QSize(409, 340));
    EXPECT_EQ(w.yesNo(0)->text(), QStringLiteral("No"));
    w.slider(0)->setValue(1);
    EXPECT_TRUE(set.SATC.LPL);
    EXPECT_EQ(w.yesNo(0)->text(), QStringLiteral("Yes"));
    EXPECT_TRUE(w.playLabel(0)->isEnabled());
    // The window has its own row order: row 1 is the conflict cue, while cue number 1 plays
    // broad.wav.
    EXPECT_FALSE(w.playLabel(1)->isEnabled()); // conflict.wav is missing
    QTest::mouseClick(w.playLabel(0), Qt::LeftButton);
    QTest::mouseClick(w.playLabel(1), Qt::LeftButton);
    EXPECT_EQ(played, QStringList { QStringLiteral("atc.wav") });
}

// --- issue 25 -------------------------------------------------------------------------------------

TEST(CommBox, DeletingAConversationShowsTheOneTheNextLineGoesTo)
{
    Comms c;
    c.state.PANTCPMESS(QStringLiteral("EHAA_CTR:EHAM_TWR:one"));
    c.state.PANTCPMESS(QStringLiteral("EHRD_TWR:EHAM_TWR:two"));
    TfCommB box(c.state, {});
    box.show();
    c.state.PSETSEL(commtab::Private);
    c.state.selectConversation(0);
    box.flush();
    QTableWidget* list = box.sgPriv();
    // Column 2 deletes the row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 2)).center());
    box.flush();
    ASSERT_EQ(list->rowCount(), 1);
    // The table may have no current row after the deletion, so the selected row is taken instead.
    // With no selection either, value(0) yields an invalid index whose row is -1, and the check
    // fails without a crash.
    EXPECT_EQ(list->currentRow() < 0 ? list->selectionModel()->selectedRows().value(0).row() : list->currentRow(), 0);
    EXPECT_TRUE(box.paneView(commtab::Private)->toPlainText().contains(QStringLiteral(")>two")));
    typeLine(box.edMSG(), QStringLiteral("reply"));
    EXPECT_EQ(c.sent.last(), QStringLiteral("#TMEHAM_TWR:EHRD_TWR:reply"));
}

TEST(CommBox, LongCallSignsAreNotCutAndCom1IsReadOnEntering)
{
    Comms c;
    const QString longCall = QStringLiteral("EDDF_N_APP_12345678");
    c.state.PANTCPMESS(longCall + QStringLiteral(":EHAM_TWR:hello"));
    c.state.PANTCPMESS(QStringLiteral("EHAM_APP:@18100:on COM1"));
    TfCommB box(c.state, {});
    box.resize(700, 300);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    c.state.PSETSEL(commtab::Private);
    box.flush();
    // Lets pending layout events run before the column width is read.
    QTest::qWait(20);
    QTableWidget* list = box.sgPriv();
    // The width is measured in the list's own font, so the check does not depend on which font the
    // machine has.
    const int needed = QFontMetrics(list->font()).horizontalAdvance(longCall);
    EXPECT_GE(list->columnWidth(1), needed) << list->columnWidth(1) << " < " << needed;

    // COM1's unread mark clears when the pointer enters its pane.
    c.state.PSETSEL(commtab::Com1);
    // COM1 is already the selected tab when this line comes in and is still marked unread: being
    // selected is not enough to count as read.
    c.state.PANTCPMESS(QStringLiteral("EHAM_APP:@18100:another"));
    ASSERT_TRUE(c.state.unread(commtab::Com1));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(box.paneView(commtab::Com1), &enter);
    EXPECT_FALSE(c.state.unread(commtab::Com1));
}

TEST(CommBox, TouchpadScrollingAddsUpSmallSteps)
{
    PaneView pane;
    pane.resize(300, 100);
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("line %1").arg(i);
    // Far more lines than a pane of this height can show, so the bar has room to move both ways
    // from 100. Its value counts lines.
    pane.setPlainText(lines.join(QLatin1Char('\n')));
    pane.show();
    QScrollBar* bar = pane.verticalScrollBar();
    bar->setValue(100);
    auto wheel = [&](QPoint pixel, QPoint angle) {
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), pixel, angle, Qt::NoButton, Qt::NoModifier, Qt::ScrollUpdate, false);
        QApplication::sendEvent(pane.viewport(), &e);
    };
    // Four eighth-steps of a wheel notch (angle 30 each) make one line, not none.
    for (int i = 0; i < 4; ++i)
        wheel({}, QPoint(0, -30));
    EXPECT_EQ(bar->value(), 101);
    // Pixel deltas (touchpads): three lines' worth of pixels scroll three lines.
    const int line = pane.fontMetrics().lineSpacing();
    // The event carries both deltas, and either alone stands for three lines. They must not be
    // added together: 101 + 3 is 104, while counting both would end at 107.
    wheel(QPoint(0, -3 * line), QPoint(0, -360));
    EXPECT_EQ(bar->value(), 104);
    // A mouse wheel notch is still one line.
    wheel({}, QPoint(0, 120));
    EXPECT_EQ(bar->value(), 103);
}
