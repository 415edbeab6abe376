/*
 * Runs the main window through its life: first start, resizing, minimising, dragging and closing.
 * Much of the start-up work hangs on the first show, so spies and prepared answers are set up
 * before show(), and the tests then wait for a timer or a window instead of a fixed time. The
 * frame state keeps the normal bounds apart from the current geometry; maximising and minimising
 * leave those bounds alone, while resizing and dragging the normal window update them. Each test
 * has its own temporary program folder.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/ui/framestate.h"
#include "app/ui/minimbar.h"
#include "app/ui/tfh.h"
#include "app/ui/tfshowinfo.h"
#include "app/ui/tfwait.h"
#include "app/ui/tfyesno.h"
#include "app/ui/titlebar.h"
#include "app/ui/windowchrome.h"
#include "support/uitest.h"

#include "support/testdirs.h"

using namespace kelm;
using kelm::test::answerNextModal;
using kelm::test::waitUntil;

namespace {

// The screen without the space the desktop reserves for panels, which is the area a maximised
// window has to fill.
QRect screenArea(QWidget& w)
{
    return w.screen()->availableGeometry();
}

// Presses at a point of the handle, moves by the given distance with the left button held, and
// lets go. The global position is worked out before the move is sent, because the handle travels
// with the window. The callers expect a shift of exactly the distance given, so the release must
// not move the window any further.
void dragBy(QWidget* handle, const QPoint& from, const QPoint& by)
{
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    const QPointF to = from + by;
    QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to.toPoint());
}

using test::writeFile;

} // namespace

TEST(MainWindow, FirstStartMakesTheFoldersAndOpensTheSectorChooserAfterTheShow)
{
    QTemporaryDir tmp;
    TfH w(tmp.path());
    for (const char* f : {"SectorFiles", "SectorFiles/Include", "ColorSchemes", "Sounds", "Profiles"})
        EXPECT_TRUE(QDir(tmp.filePath(f)).exists()) << f;
    EXPECT_FALSE(QDir(tmp.filePath("Exam")).exists());
    EXPECT_EQ(w.client().shell().RKELCPR.CMNDIR, tmp.path());
    EXPECT_EQ(w.client().profile().RCSND.SATC.CFL, tmp.filePath("Sounds/atc.wav"));

    // The spies come before show(), which sets off these requests; attached later they would miss
    // them.
    QSignalSpy chooser(&w.client().shell(), &AppShell::sectorChooserRequested);
    QSignalSpy metar(&w.client().shell(), &AppShell::metarDownloadRequested);
    QSignalSpy defaults(&w.client().shell(), &AppShell::defaultsRequested);
    EXPECT_FALSE(w.tmrTime()->isActive());
    w.show();
    // The running clock is the sign that the work of the first show is done, so the counts below
    // can be read at once.
    ASSERT_TRUE(waitUntil([&] { return w.tmrTime()->isActive(); }));
    // The first show applies the defaults, starts the clock and a first METAR download; the
    // chooser waits for the delayed start-up.
    EXPECT_EQ(defaults.count(), 1);
    EXPECT_EQ(metar.count(), 1);
    EXPECT_TRUE(w.tmrMetar()->isActive());
    // 180000 ms, so the METAR is fetched again every three minutes.
    EXPECT_EQ(w.tmrMetar()->interval(), 180000);
    EXPECT_EQ(w.tmrStartProf()->interval(), 150);
    EXPECT_FALSE(w.titleBar()->lblUTC()->text().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return chooser.count() == 1; }));
    // The start-up timer has stopped after its one run, so the chooser isn't requested again.
    EXPECT_FALSE(w.tmrStartProf()->isActive());
    EXPECT_FALSE(w.fShowInfo()->isVisible()); // no deployment file: no message
}

TEST(MainWindow, GripRefusesSizesBelow51AndStoresTheNewSize)
{
    QTemporaryDir tmp;
    TfH w(tmp.path());
    w.show();
    // Known normal bounds make the sums below exact; showNormal() then applies them.
    w.frameState().setSavedBounds({50, 40, 400, 300});
    w.frameState().showNormal();
    ASSERT_EQ(w.geometry(), QRect(50, 40, 400, 300));
    auto* grip = w.findChild<ResizeGrip*>(QStringLiteral("pnlBOTTOM1"));
    ASSERT_NE(grip, nullptr);
    // 400 - 340 and 300 - 240 both give 60, which is still allowed. The top left corner stays at
    // (50, 40), and the new size goes into the saved bounds.
    EXPECT_TRUE(grip->resizeBy({-340, -240}));
    EXPECT_EQ(w.size(), QSize(60, 60));
    EXPECT_EQ(w.frameState().savedBounds(), QRect(50, 40, 60, 60));
    // 60 - 10 = 50 is just too small. One side below the limit is enough to refuse the whole step,
    // and the size stays as it was.
    EXPECT_FALSE(grip->resizeBy({-10, 0})); // width 50
    EXPECT_FALSE(grip->resizeBy({0, -10})); // height 50
    EXPECT_EQ(w.size(), QSize(60, 60));
    // The second grip works on the same window: 60 + 9 = 69 on both sides.
    EXPECT_TRUE(w.findChild<ResizeGrip*>(QStringLiteral("pnlBOTTOM2"))->resizeBy({9, 9}));
    EXPECT_EQ(w.size(), QSize(69, 69));
}

TEST(MainWindow, MinimiseAndReopenReturnsToTheStateItLeft)
{
    QTemporaryDir tmp;
    TfH w(tmp.path());
    w.show();
    TitleBar* bar = w.titleBar();
    MinimBar* minim = w.minimBar();

    // Maximised: back to the whole screen at (0, 0), even after the bar was dragged away.
    ASSERT_TRUE(w.frameState().isMaximized());
    EXPECT_EQ(w.geometry(), screenArea(w));
    // The drag below counts from this corner, so the test needs a screen with no panel reserved at
    // its top or left edge.
    EXPECT_EQ(screenArea(w).topLeft(), QPoint(0, 0));
    // The state label reads 2 while the window is maximised and 1 while it is normal.
    EXPECT_EQ(bar->lblWState()->text(), "2");
    QTest::mouseClick(bar->lblMinimize(), Qt::LeftButton);
    EXPECT_EQ(w.size(), QSize(186, 32));
    EXPECT_TRUE(minim->isVisible());
    EXPECT_FALSE(bar->isVisible());
    // From (0, 0) the small bar moves to (120, 80). Reopening ignores that place and fills the
    // screen again.
    dragBy(minim->handle(), {5, 5}, {120, 80});
    EXPECT_EQ(w.pos(), QPoint(120, 80));
    QTest::mouseClick(minim->label(), Qt::LeftButton);
    EXPECT_EQ(w.geometry(), screenArea(w));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(minim->isVisible());

    // Normal: back to the saved bounds; moving the bar does not change them.
    QTest::mouseClick(bar->lblWState(), Qt::LeftButton);
    EXPECT_EQ(bar->lblWState()->text(), "1");
    const QRect saved = w.frameState().savedBounds();
    EXPECT_EQ(w.geometry(), saved);
    QTest::mouseClick(bar->lblMinimize(), Qt::LeftButton);
    dragBy(minim->handle(), {5, 5}, {30, 30});
    // Dragging the minimised bar moves the same window, but the saved bounds must not follow, or
    // reopening would land where the bar was left.
    EXPECT_EQ(w.frameState().savedBounds(), saved);
    QTest::mouseClick(minim->label(), Qt::LeftButton);
    EXPECT_EQ(w.geometry(), saved);
    EXPECT_FALSE(w.frameState().isMaximized());
}

TEST(MainWindow, DraggingTheStripMovesAndRemembersTheWindow)
{
    QTemporaryDir tmp;
    TfH w(tmp.path());
    w.show();
    w.frameState().setSavedBounds({100, 100, 500, 400});
    w.frameState().showNormal();
    dragBy(w.titleBar()->lblUTC(), {5, 5}, {40, 25});
    // 100 + 40 and 100 + 25: the position moves by the drag, and the size in the saved bounds
    // stays 500 by 400.
    EXPECT_EQ(w.pos(), QPoint(140, 125));
    EXPECT_EQ(w.frameState().savedBounds(), QRect(140, 125, 500, 400));

    // A maximised window returns to its normal size when dragged, not when merely clicked.
    w.frameState().maximize();
    // A press and release without a move is no drag, so the window stays maximised.
    QTest::mouseClick(w.titleBar()->lblCaption(), Qt::LeftButton);
    EXPECT_TRUE(w.frameState().isMaximized());
    // The first real move leaves the maximised state and brings back the saved size of 500 by 400.
    dragBy(w.titleBar(), {300, 10}, {20, 20});
    EXPECT_FALSE(w.frameState().isMaximized());
    EXPECT_EQ(w.size(), QSize(500, 400));
    EXPECT_EQ(w.titleBar()->lblWState()->text(), "1");
}

TEST(MainWindow, ClosingWhileConnectedAsksAndStaysOpen)
{
    QTemporaryDir tmp;
    TfH w(tmp.path());
    w.show();
    Client& c = w.client();
    // Only the flag is set and no server is involved; the flag alone makes closing ask first.
    c.session().LCONNECTED = true;
    QSignalSpy disconnect(&c.shell(), &AppShell::disconnectRequested);
    QString caption, question;
    // Reads the texts while the question is open; the checks follow once close() has returned.
    auto seen = [&](QWidget* modal) {
        caption = modal->findChild<QLabel*>(QStringLiteral("lblCaption"))->text();
        question = modal->findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
    };

    // Prepared before close(), which stays inside the modal question until a button is pressed.
    answerNextModal(QStringLiteral("btnNo"), seen);
    // close() returns false when the window refuses to close. After No nothing is disconnected
    // either.
    EXPECT_FALSE(w.close());
    EXPECT_EQ(caption, "CONFIRM");
    EXPECT_EQ(question, "You are about to disconnect from the server.\nPlease confirm");
    EXPECT_EQ(disconnect.count(), 0);
    EXPECT_TRUE(w.isVisible());

    // Stands in for the part that ends the connection. Without it the flag would stay set and the
    // last close request would ask again.
    QObject::connect(&c.shell(), &AppShell::disconnectRequested, [&] { c.session().LCONNECTED = false; });
    answerNextModal(QStringLiteral("btnYes"));
    // Yes only disconnects. The window stays open, and it takes a further request, now without a
    // connection, to close it.
    EXPECT_FALSE(w.close()); // disconnected, but still running
    EXPECT_EQ(disconnect.count(), 1);
    EXPECT_TRUE(w.isVisible());

    QTest::mouseClick(w.titleBar()->lblWClose(), Qt::LeftButton); // a further request closes
    EXPECT_FALSE(w.isVisible());
}

TEST(MainWindow, ClosingDuringAMetarDownloadWaitsForItsEnd)
{
    QTemporaryDir tmp;
    TfH w(tmp.path());
    w.show();
    Client& c = w.client();
    // The first show's real download (to no server here) ends first; then one stands in for it.
    waitUntil([&] { return c.weather().LREADMETAR; }, 3000);
    ASSERT_TRUE(waitUntil([&] { return !c.weather().LREADMETAR; }, 35000));
    // From here the test holds the flag itself, so it decides when the download ends.
    c.weather().LREADMETAR = true;
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.fWait()->isVisible());
    EXPECT_EQ(w.fWait()->message(), "CLOSING..");
    auto* tmrClose = w.findChild<QTimer*>(QStringLiteral("tmrClose"));
    ASSERT_NE(tmrClose, nullptr);
    EXPECT_EQ(tmrClose->interval(), 1000);
    // Still downloading at the first retry: keeps waiting.
    QSignalSpy retries(tmrClose, &QTimer::timeout);
    // One retry has to pass with the flag still set, to show that the timer goes on instead of
    // closing after its first second.
    ASSERT_TRUE(waitUntil([&] { return retries.count() >= 1; }, 5000));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(tmrClose->isActive());

    // The next retry finds the flag cleared and closes the window, and the wait window goes with
    // it.
    c.weather().LREADMETAR = false;
    EXPECT_TRUE(waitUntil([&] { return !w.isVisible(); }, 5000));
    EXPECT_FALSE(w.fWait()->isVisible());
}

TEST(MainWindow, VoiceClientInstallerIsOfferedOnce)
{
    QTemporaryDir tmp;
    writeFile(tmp.filePath("setup/ts2.exe"), "MZ");
    {
        // The first window lives in its own block, so it is gone before the second start on the
        // same folder.
        TfH w(tmp.path());
        QString caption, question;
        // The question comes up during the first show, so its answer has to be ready beforehand.
        answerNextModal(QStringLiteral("btnNo"), [&](QWidget* modal) {
            caption = modal->findChild<QLabel*>(QStringLiteral("lblCaption"))->text();
            question = modal->findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
        });
        w.show();
        ASSERT_TRUE(waitUntil([&] { return w.tmrTime()->isActive(); }));
        EXPECT_EQ(caption, "KELM ATC");
        EXPECT_EQ(question, "Do you want to install TeamSpeak 2 Voice client ? ");
    }
    // Even after No the installer is renamed with .done at the end. The renamed file is what keeps
    // a later start from asking again, without any setting being stored for it.
    EXPECT_FALSE(QFile::exists(tmp.filePath("setup/ts2.exe")));
    EXPECT_TRUE(QFile::exists(tmp.filePath("setup/ts2.exe.done")));

    TfH again(tmp.path());
    again.show();
    ASSERT_TRUE(waitUntil([&] { return again.tmrTime()->isActive(); }));
    // An empty message means the question was never put in this second window; checking visibility
    // alone could miss one that had already been answered.
    EXPECT_TRUE(again.fYesNo()->message().isEmpty()); // not asked again
    EXPECT_FALSE(again.fYesNo()->isVisible());
}

TEST(MainWindow, BrokenDeploymentFileIsReportedOnceTheWindowIsUp)
{
    QTemporaryDir tmp;
    writeFile(tmp.filePath("kelm-deploy.ini"), "[network]\nshard1 = 10.0.0.1\nshard2 = not a host\n");
    TfH w(tmp.path());
    // The file is read in the constructor. The good entry is kept, while the bad one falls back to
    // the local machine, so one mistake doesn't throw away the rest.
    EXPECT_EQ(w.client().shell().RDEPLOY.shard1, "10.0.0.1");
    EXPECT_EQ(w.client().shell().RDEPLOY.shard2, "127.0.0.1");
    // The error is known by now but held back until the main window is shown.
    EXPECT_FALSE(w.fShowInfo()->isVisible());
    w.show();
    ASSERT_TRUE(waitUntil([&] { return w.fShowInfo()->isVisible(); }));
    EXPECT_EQ(w.fShowInfo()->captionLabel()->text(), "ERROR");
    EXPECT_TRUE(w.fShowInfo()->message().contains("kelm-deploy.ini"));
    EXPECT_TRUE(w.fShowInfo()->message().contains("line 3"));
}

TEST(MainWindow, PlacesForTheBarsAndTheRadarViewStartEmpty)
{
    QTemporaryDir tmp;
    TfH w(tmp.path());
    w.show();
    // Attached after show(), so only later size changes are counted.
    QSignalSpy resized(&w, &TfH::formResized);
    for (const char* name : {"pnlPref", "pnlMenu", "pnlMap"}) {
        auto* place = w.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(place, nullptr) << name;
        // The three places have to exist but hold no widgets until a bar or the view is put in.
        EXPECT_TRUE(place->findChildren<QWidget*>().isEmpty()) << name;
    }
    auto* menu = new QWidget;
    menu->setFixedHeight(34);
    w.setMenuBar(menu);
    EXPECT_TRUE(w.findChild<QWidget*>(QStringLiteral("pnlMenu"))->isVisible());
    // The window starts maximised, so going to its normal bounds changes its size and has to emit
    // formResized at least once.
    w.frameState().showNormal();
    EXPECT_GE(resized.count(), 1);
}
