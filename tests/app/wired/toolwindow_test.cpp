#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "app/ui/toolwindow.h"
#include "app/ui/windowchrome.h"

using kelm::ToolWindow;

TEST(ToolWindow, CloseLabelHidesAndKeepsTheWindow)
{
    ToolWindow w(QStringLiteral("SETTINGS"));
    w.show();
    QSignalSpy spy(&w, &ToolWindow::closedByUser);
    auto* x = w.findChild<QLabel*>(QStringLiteral("lblWClose"));
    ASSERT_NE(x, nullptr);
    QTest::mouseClick(x, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(spy.count(), 1);
    w.show();
    w.close(); // a close request hides as well
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(spy.count(), 2);
}

TEST(ToolWindow, AlphaSliderIsClampedTo100Through255)
{
    ToolWindow w(QStringLiteral("ATC"));
    w.setAlpha(40);
    EXPECT_EQ(w.alpha(), 100);
    EXPECT_EQ(w.alphaSlider()->value(), 100);
    w.alphaSlider()->setValue(200);
    EXPECT_EQ(w.alpha(), 200);
    w.setAlpha(999);
    EXPECT_EQ(w.alpha(), 255);
}

TEST(ToolWindow, GripRefusesSizesBelowTheMinimum)
{
    ToolWindow w(QStringLiteral("BAY"));
    w.resize(300, 200);
    w.show();
    auto* grip = w.findChild<kelm::ResizeGrip*>();
    ASSERT_NE(grip, nullptr);
    EXPECT_TRUE(grip->resizeBy({-100, -50}));
    EXPECT_EQ(w.size(), QSize(200, 150));
    EXPECT_FALSE(grip->resizeBy({-150, 0})); // width 50 < 51
    EXPECT_FALSE(grip->resizeBy({0, -100})); // height 50 < 51
    EXPECT_EQ(w.size(), QSize(200, 150));
    EXPECT_FALSE(grip->resizeBy({0, 0}));
}

TEST(ToolWindow, DraggingTheStripMovesTheWindow)
{
    ToolWindow w(QStringLiteral("FLIGHTPLAN"));
    w.setGeometry(100, 100, 300, 200);
    w.show();
    const QPoint before = w.pos();
    QWidget* strip = w.titleStrip();
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(40, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(70, 30), strip->mapToGlobal(QPointF(70, 30)),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &move);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(70, 30));
    EXPECT_EQ(w.pos(), before + QPoint(30, 20));
}

namespace {

void dragStrip(ToolWindow& w, QPoint by)
{
    QWidget* strip = w.titleStrip();
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(40, 10));
    const QPointF to = QPointF(40, 10) + by;
    QMouseEvent move(QEvent::MouseMove, to, strip->mapToGlobal(to), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &move);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, to.toPoint());
}

} // namespace

// A tool window that was never placed opens beside the radar (the main window's right edge,
// below its bars), not at the screen's top-left corner; where the user drags it, it opens next
// time, also in the next run; a dialog opens centred over the main window.
TEST(ToolWindow, FirstOpensBesideTheRadarThenWhereTheUserPutIt)
{
    QTemporaryDir dir;
    const QString places = dir.filePath(QStringLiteral("windows.ini"));
    ToolWindow::setPlacesFile(places);
    QWidget main;
    main.setGeometry(0, 0, 780, 580);
    main.show();

    QPoint dragged;
    {
        ToolWindow w(QStringLiteral("FLIGHT PLAN"), &main);
        w.setObjectName(QStringLiteral("fFlPl"));
        w.resize(240, 180);
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.x(), main.geometry().right() - 240 - 12);
        EXPECT_GE(w.y(), main.geometry().top() + 50); // clear of the menu and toggle bars
        EXPECT_LT(w.y(), main.geometry().top() + 120);
        // Hidden and shown again it stays; dragged, it remembers.
        w.hide();
        w.show();
        EXPECT_EQ(w.x(), main.geometry().right() - 240 - 12);
        dragStrip(w, QPoint(-300, 100));
        dragged = w.pos();
        w.hide();
        w.show();
        EXPECT_EQ(w.pos(), dragged);
    }
    {
        // The next run: the same window opens where it was put.
        ToolWindow again(QStringLiteral("FLIGHT PLAN"), &main);
        again.setObjectName(QStringLiteral("fFlPl"));
        again.resize(240, 180);
        again.show();
        EXPECT_EQ(again.pos(), dragged);
    }
    {
        ToolWindow dialog(QStringLiteral("INFO"), ToolWindow::Options::dialog(), &main);
        dialog.resize(200, 100);
        dialog.show();
        EXPECT_LE((dialog.geometry().center() - main.geometry().center()).manhattanLength(), 2);
    }
    ToolWindow::setPlacesFile(QString());
}
