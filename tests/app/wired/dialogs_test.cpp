/*
 * Checks the three small message windows: the information box, the yes/no question and the wait
 * window. The information box is fed by the shell's messageRequested signal and doesn't block,
 * while the question runs modally and returns its answer to the caller. Because of that, the
 * helper that presses a button has to be set up before the question is asked.
 */
#include <QApplication>
#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

#include "app/client.h"
#include "app/ui/tfshowinfo.h"
#include "app/ui/tfwait.h"
#include "app/ui/tfyesno.h"
#include "app/ui/windowchrome.h"
#include "support/uitest.h"

using namespace kelm;
using kelm::test::answerNextModal;

TEST(InformationBox, ShowsWithoutBlockingAndTheNextMessageReplacesIt)
{
    Client c;
    TfShowInfo box;
    // The client only emits a signal; this connection brings the message to the box.
    QObject::connect(&c.shell(), &AppShell::messageRequested, &box, &TfShowInfo::FSHOWMESSAGE);
    c.FSHOWMESSAGE("KELM ATC is updated to version 1.1.58\rRestart for new version.", "UPDATE");
    EXPECT_TRUE(box.isVisible());
    // No modal window is active, so the rest of the program stays usable while the box is up.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(box.captionLabel()->text(), "UPDATE");
    // The carriage return in the text sent comes out as a line feed.
    EXPECT_EQ(box.message(), "KELM ATC is updated to version 1.1.58\nRestart for new version.");

    // The box is still open here; the second message replaces both caption and text instead of
    // queueing behind the first.
    c.FSHOWMESSAGE("Connection lost", "ERROR");
    EXPECT_EQ(box.captionLabel()->text(), "ERROR");
    EXPECT_EQ(box.message(), "Connection lost");
    auto* close = box.findChild<FlatButton*>(QStringLiteral("btnClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "CLOSE");
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
}

TEST(YesNo, AnswersYesOnlyForTheYesButton)
{
    TfYesNo q;
    struct Case {
        const char* button;
        bool answer;
    };
    // Closing the question by its caption cross counts as No, so only an explicit Yes returns
    // true.
    for (const Case& c : {Case{"btnYes", true}, Case{"btnNo", false}, Case{"lblWClose", false}}) {
        bool wasModal = false;
        // Has to come before ask(), which doesn't return until the window is answered. The
        // callback also notes whether the modal window was this very question.
        answerNextModal(QLatin1String(c.button), [&](QWidget* m) { wasModal = (m == &q); });
        EXPECT_EQ(q.ask("CONFIRM", "Delete the area?"), c.answer) << c.button;
        EXPECT_TRUE(wasModal) << c.button;
        EXPECT_FALSE(q.isVisible());
    }
    EXPECT_EQ(q.findChild<FlatButton*>(QStringLiteral("btnYes"))->text(), "YES");
    EXPECT_EQ(q.findChild<FlatButton*>(QStringLiteral("btnNo"))->text(), "NO");
}

TEST(WaitWindow, HasTheFixedHeadingAndTheDefaultMessage)
{
    TfWait wait;
    EXPECT_EQ(wait.findChild<QLabel*>(QStringLiteral("lblHead"))->text(), "One moment please.");
    EXPECT_EQ(wait.message(), "Loading sectorfile..");
    EXPECT_TRUE(wait.windowFlags() & Qt::WindowStaysOnTopHint);
    // Replaces the default text before the window is shown; showing it must not bring the default
    // back.
    wait.setMessage("CLOSING..");
    wait.show();
    EXPECT_TRUE(wait.isVisible());
    EXPECT_EQ(wait.message(), "CLOSING..");
}

// A box is as big as its text: a path that cannot wrap widens it, a long notice makes it taller;
// nothing is cut. The picture is left in the temporary folder for a look.
TEST(InformationBox, SizesItselfToItsText)
{
    Client c;
    TfShowInfo box;
    QObject::connect(&c.shell(), &AppShell::messageRequested, &box, &TfShowInfo::FSHOWMESSAGE);
    const QString path = QStringLiteral("/home/controller/kelm-atc/Recordings/session-20261214-124000-2.kelmrec");
    const QString notice = QStringLiteral("The diagnostics bundle is written:\n") + path
        + QStringLiteral("\n\nAttach it to your bug report. It holds no password, and your public address and your "
                         "computer's user name, host name and hardware address are masked. It does hold your member "
                         "id and name, the server's address and the session's last lines (texts included).");
    c.FSHOWMESSAGE(notice, QStringLiteral("INFO"));
    auto* label = box.findChild<QLabel*>(QStringLiteral("lblMessage"));
    ASSERT_NE(label, nullptr);
    // Lets pending layout work finish, so that the sizes measured below are the final ones.
    QApplication::processEvents();
    const QFontMetrics fm(label->font());
    // The path can't be broken over two lines, so the label has to be at least as wide as the path
    // drawn in its own font.
    EXPECT_GE(label->width(), fm.horizontalAdvance(path));
    // heightForWidth gives the height the wrapped text needs at the label's actual width; anything
    // less would cut the last lines.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    // The label's geometry is relative to its parent, so it is shifted by the parent's position in
    // the box before the two are compared.
    EXPECT_TRUE(box.rect().contains(label->geometry().translated(label->parentWidget()->mapTo(&box, QPoint()))));
    box.grab().save(QDir::temp().filePath(QStringLiteral("kelm-infobox.png")));
}
