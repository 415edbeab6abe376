// The protocol inspector window: lines with time, direction and prefix; filters; pause without
// losing lines; copy; bounded memory; nothing done while it is hidden.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "support/qtprint.h"
#include "support/uitest.h"

#include "app/client.h"
#include "app/ui/menubar.h"
#include "app/ui/tfh.h"
#include "app/ui/windowchrome.h"
#include "net/protocollog.h"
#include "net/ui/tflines.h"

using namespace kelm;

namespace {

// Empty parts are skipped so that an empty view gives an empty list; a plain split would return
// one empty string and the counts would be off by one.
QStringList shownLines(const TfLines& w)
{
    return w.view()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Four lines chosen so that the filters cut them differently: two begin with "@", two mention
// KLM1, and only one does both. The number is the time of day in milliseconds: 12 h, 34 min and
// 56.789 s give 43,200,000 + 2,040,000 + 56,789 = 45,296,789.
void feed(ProtocolLog& log)
{
    log.append('<', QStringLiteral("@N:KLM1:2000:1:52.1:4.7:3000:250:0:0"), 45'296'789); // 12:34:56.789
    log.append('>', QStringLiteral("#TMEHAA_CTR:KLM1:climb FL100"), 45'297'000);
    log.append('<', QStringLiteral("%EHAM_TWR:18850:4:100:5:52.3:4.7:0"), 45'297'100);
    log.append('<', QStringLiteral("@N:DLH2:2000:1:52.1:4.7:3000:250:0:0"), 45'297'200);
}

} // namespace

TEST(TfLines, ShowsTimeDirectionPrefixAndFilters)
{
    ProtocolLog log;
    feed(log);
    TfLines w(log);
    w.show();
    QStringList shown = shownLines(w);
    ASSERT_EQ(shown.size(), 4);
    // The prefix is padded to a fixed width, so the raw line begins in the same column after "@"
    // and after "#TM".
    EXPECT_EQ(shown[0], QStringLiteral("12:34:56.789 < @    @N:KLM1:2000:1:52.1:4.7:3000:250:0:0"));
    EXPECT_EQ(shown[1], QStringLiteral("12:34:57.000 > #TM  #TMEHAA_CTR:KLM1:climb FL100"));

    QTest::keyClicks(w.prefixEdit(), QStringLiteral("@"));
    EXPECT_EQ(shownLines(w).size(), 2);
    // Typed in lower case on purpose: the call sign filter ignores case. It works together with
    // the prefix filter, which leaves one of the two "@" lines.
    QTest::keyClicks(w.callsignEdit(), QStringLiteral("klm1"));
    ASSERT_EQ(shownLines(w).size(), 1);
    EXPECT_TRUE(shownLines(w).first().endsWith(QLatin1String("@N:KLM1:2000:1:52.1:4.7:3000:250:0:0")));
    w.prefixEdit()->clear();
    EXPECT_EQ(shownLines(w).size(), 2); // the report and the text to KLM1

    // New lines that match come in on the next poll; others stay out.
    log.append('<', QStringLiteral("#TMKLM1:EHAA_CTR:wilco"), 45'298'000);
    log.append('<', QStringLiteral("@N:DLH2:2000:1:52.2:4.7:3000:250:0:0"), 45'298'100);
    // Nothing here calls poll(), so the window's own timer has to fetch the lines. The count goes
    // from 2 to 3 because the DLH2 report fails the call sign filter.
    ASSERT_TRUE(test::waitUntil([&] { return shownLines(w).size() == 3; }, 2000));
    EXPECT_TRUE(shownLines(w).last().endsWith(QLatin1String("wilco")));
}

TEST(TfLines, PausedItKeepsTheLinesAndShowsThemWhenGoingOn)
{
    ProtocolLog log;
    feed(log);
    TfLines w(log);
    w.show();
    QTest::mouseClick(w.pauseButton(), Qt::LeftButton);
    EXPECT_TRUE(w.isPaused());
    for (int i = 0; i < 100; ++i)
        log.append('<', QStringLiteral("@N:P%1:2000").arg(i));
    // Polled by hand, so the result does not depend on the timer. Even paused, a poll takes the
    // lines out of the log: 4 + 100 are kept while the view stays at 4.
    w.poll();
    EXPECT_EQ(shownLines(w).size(), 4); // frozen
    EXPECT_EQ(w.keptLines(), 104);      // but nothing lost
    // Going on must refresh the view at once, since the lines are checked without another poll.
    QTest::mouseClick(w.pauseButton(), Qt::LeftButton);
    EXPECT_FALSE(w.isPaused());
    const QStringList shown = shownLines(w);
    ASSERT_EQ(shown.size(), 104);
    EXPECT_TRUE(shown.last().endsWith(QLatin1String("@N:P99:2000")));

    // COPY: the selection, or everything shown.
    w.copy();
    // Nothing is selected yet, so all 104 lines are copied. Empty parts are counted here, which
    // means that a line break after the last line would give 105.
    EXPECT_EQ(QApplication::clipboard()->text().split(QLatin1Char('\n')).size(), 104);
    QTextCursor c = w.view()->textCursor();
    c.movePosition(QTextCursor::Start);
    c.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    // textCursor() returns a copy, so the selection takes effect only once the cursor is set back
    // on the view.
    w.view()->setTextCursor(c);
    w.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), shown.first());
}

TEST(TfLines, MemoryIsBoundedAndHiddenItDoesNothing)
{
    // The log is given a number 10,000 above the window's own limit, while just 5,000 lines more
    // than that limit are appended. The cut checked below is thus the window's.
    ProtocolLog log(TfLines::kKeptLines + 10'000);
    TfLines w(log);
    w.show();
    for (qsizetype i = 0; i < TfLines::kKeptLines + 5'000; ++i)
        log.append('<', QStringLiteral("@N:P%1:2000").arg(i));
    w.poll();
    EXPECT_EQ(w.keptLines(), TfLines::kKeptLines);
    // Two limits apply: the window keeps kKeptLines lines, and its document holds no more than
    // kShownLines of them. In both the newest lines survive.
    EXPECT_EQ(w.view()->document()->blockCount(), TfLines::kShownLines);
    EXPECT_TRUE(shownLines(w).last().endsWith(QStringLiteral("@N:P%1:2000").arg(TfLines::kKeptLines + 4'999)));

    w.clearLines();
    w.hide();
    log.append('<', QStringLiteral("#TMA:B:while hidden"));
    // Three poll intervals are long enough for a timer still running to have fetched the line.
    QTest::qWait(3 * TfLines::kPollMs);
    EXPECT_EQ(w.keptLines(), 0); // not read while hidden
    EXPECT_TRUE(w.view()->toPlainText().isEmpty());
    w.show(); // and caught up on when shown again
    // No waiting here: show() itself must read what the log gathered in the meantime.
    EXPECT_EQ(w.keptLines(), 1);
    EXPECT_TRUE(shownLines(w).first().endsWith(QLatin1String("while hidden")));
}

// The PROFILE list's LINES entry opens and closes the inspector over the session's own lines.
TEST(TfLines, TheMenuEntryShowsTheSessionsLines)
{
    // Declared before the window so that it is destroyed after it; the folder has to outlive its
    // user.
    QTemporaryDir dir;
    TfH window(dir.path());
    MenuBar menu(window.client(), &window, &window);
    TfLines* lines = TfLines::install(window, menu);
    ASSERT_NE(lines, nullptr);
    EXPECT_FALSE(lines->isVisible());
    // Sent with no connection and with the inspector still hidden. It must be found in the log all
    // the same once the window opens.
    window.client().session().send(QStringLiteral("#TMEHAA_CTR:@23850:seen in the inspector"));
    menu.press(menutag::Lines);
    ASSERT_TRUE(lines->isVisible());
    ASSERT_TRUE(test::waitUntil([&] { return !shownLines(*lines).isEmpty(); }, 2000));
    EXPECT_TRUE(shownLines(*lines).last().endsWith(QLatin1String("#TMEHAA_CTR:@23850:seen in the inspector")));
    menu.press(menutag::Lines);
    EXPECT_FALSE(lines->isVisible());
}

// Lines of a prefix nobody handles show up once, marked "!", and the status line keeps counting.
TEST(TfLines, LinesNobodyHandlesAreShownOnceWithARunningCount)
{
    QTemporaryDir dir;
    TfH window(dir.path());
    MenuBar menu(window.client(), &window, &window);
    TfLines* lines = TfLines::install(window, menu);
    menu.press(menutag::Lines);
    TcpSession& session = window.client().session();
    session.takeLine(QStringLiteral("#ZZEHAM_APP:first"));
    session.takeLine(QStringLiteral("#ZZEHAM_APP:second"));
    // Both lines arrived before the wait, so the count must reach 2 although only the first of
    // them gets a "!" line.
    ASSERT_TRUE(test::waitUntil([&] { return lines->statusLabel()->text().contains(QLatin1String("not handled: #ZZ 2")); }, 2000))
        << lines->statusLabel()->text().toStdString();
    session.takeLine(QStringLiteral("#ZZEHAM_APP:third"));
    ASSERT_TRUE(test::waitUntil([&] { return lines->statusLabel()->text().contains(QLatin1String("not handled: #ZZ 3")); }, 2000));
    const QStringList shown = shownLines(*lines);
    EXPECT_EQ(shown.filter(QStringLiteral(" ! #ZZ")).size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(shown.filter(QStringLiteral(" ! #ZZ")).first().contains(QLatin1String("#ZZEHAM_APP:first  -- no handler")));
    // The "!" line comes in addition: each of the three lines is also listed as an ordinary
    // received one.
    EXPECT_EQ(shown.filter(QStringLiteral(" < #ZZ")).size(), 3);
}
