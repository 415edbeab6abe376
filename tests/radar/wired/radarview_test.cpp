#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include "app/client.h"
#include "profile/ui/tfset.h"
#include "radar/caption.h"
#include "radar/radarcursor.h"
#include "radar/ui/radarview.h"

using namespace kelm;

namespace {

struct ViewFixture {
    Client client;
    RadarView view{client};

    ViewFixture(bool withSector = true)
    {
        if (withSector) {
            client.sector().RSECTOR.RGEO = FGEOTOSTR(52.3, 4.76);
            client.sector().RSECTOR.MAP_VERTICAL_RATIO = 60;
            client.sector().RSECTOR.MAP_HORIZONTAL_RATIO = 37;
            client.sector().RSECTOR.LCTRPNT.FRGEO = client.sector().RSECTOR.RGEO;
            client.sector().RSECTOR.NGENERATION = 1;
        }
        view.resize(400, 300);
        view.show();
        QApplication::processEvents();
    }

    void wheel(QPointF at, int delta)
    {
        QWheelEvent e(at, view.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &e);
    }
    void mouse(QEvent::Type type, Qt::MouseButton button, QPointF at, Qt::MouseButtons held)
    {
        QMouseEvent e(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
    }
    void drag(Qt::MouseButton button, QPointF from, QPointF to)
    {
        mouse(QEvent::MouseButtonPress, button, from, button);
        mouse(QEvent::MouseMove, Qt::NoButton, (from + to) / 2, button);
        mouse(QEvent::MouseMove, Qt::NoButton, to, button);
        mouse(QEvent::MouseButtonRelease, button, to, Qt::NoButton);
    }
};

} // namespace

TEST(RadarView, WheelZoomsAboutTheMouseWithinLimits)
{
    ViewFixture f;
    ASSERT_EQ(f.client.view().RVIEW.NCX, 200);
    f.wheel({200, 150}, 120);
    EXPECT_DOUBLE_EQ(f.client.view().RVIEW.Z, 1.125);
    EXPECT_EQ(f.client.view().RVIEW.L, 0);
    f.wheel({200, 150}, -240); // two notches out
    EXPECT_NEAR(f.client.view().RVIEW.Z, 1.0 / 1.125, 1e-12);
    // Half notches of a fine wheel add up.
    const double z = f.client.view().RVIEW.Z;
    f.wheel({200, 150}, 60);
    EXPECT_EQ(f.client.view().RVIEW.Z, z);
    f.wheel({200, 150}, 60);
    EXPECT_DOUBLE_EQ(f.client.view().RVIEW.Z, z * 1.125);
    // The caption shows the new zoom.
    EXPECT_TRUE(f.view.captionText().contains(QStringLiteral("z 1.00x")));
}

TEST(RadarView, NothingMovesBeforeASectorIsLoaded)
{
    ViewFixture f(false);
    f.wheel({100, 100}, 120);
    f.drag(Qt::LeftButton, {100, 100}, {150, 150});
    EXPECT_EQ(f.client.view().RVIEW.Z, 1);
    EXPECT_EQ(f.client.view().RVIEW.L, 0);
    EXPECT_FALSE(f.client.view().RMOUSEMOVE.LACT);
}

TEST(RadarView, LeftDragPans)
{
    ViewFixture f;
    f.client.view().RVIEW.Z = 4;
    const QPointF under = f.client.view().RVIEW.toMap({100, 100});
    f.drag(Qt::LeftButton, {100, 100}, {160, 80});
    const QPointF now = f.client.view().RVIEW.toScreen(under);
    EXPECT_NEAR(now.x(), 160, 1e-9);
    EXPECT_NEAR(now.y(), 80, 1e-9);
    EXPECT_FALSE(f.client.view().RMOUSEMOVE.LACT);
}

TEST(RadarView, MiddleDragZoomSquare)
{
    ViewFixture f;
    // 100 x 80 pixels at zoom 1: its centre comes to the view centre, its width to half the view.
    const QPointF centre = f.client.view().RVIEW.toMap({150, 140});
    f.drag(Qt::MiddleButton, {100, 100}, {200, 180});
    EXPECT_NEAR(f.client.view().RVIEW.Z, 2.0, 1e-9);
    const QPointF c = f.client.view().RVIEW.toScreen(centre);
    EXPECT_NEAR(c.x(), 200, 1e-9);
    EXPECT_NEAR(c.y(), 150, 1e-9);
    EXPECT_FALSE(f.client.view().RZOOMSQR.LVIS);

    // A square of 0 or 20 pixels and a plain middle click change nothing.
    const ViewTransform before = f.client.view().RVIEW;
    f.drag(Qt::MiddleButton, {100, 100}, {100, 100});
    f.drag(Qt::MiddleButton, {100, 100}, {120, 200});
    f.mouse(QEvent::MouseButtonPress, Qt::MiddleButton, {50, 50}, Qt::MiddleButton);
    f.mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, {50, 50}, Qt::NoButton);
    EXPECT_EQ(f.client.view().RVIEW, before);

    // Without the zoom-range preference a middle drag only sets the drag state.
    f.client.profile().RCPREF.LZMRNG = false;
    f.drag(Qt::MiddleButton, {100, 100}, {300, 250});
    EXPECT_EQ(f.client.view().RVIEW, before);

    // With labels being dragged (an aircraft selected) there is no square either.
    f.client.profile().RCPREF.LZMRNG = true;
    f.view.labelDragActive = [] { return true; };
    f.drag(Qt::MiddleButton, {100, 100}, {300, 250});
    EXPECT_EQ(f.client.view().RVIEW, before);
}

TEST(RadarView, DefineAreaModeHandsTheRectangleOn)
{
    ViewFixture f;
    f.client.profile().RCPREF.LDEFAREA = true;
    QSignalSpy area(&f.view, &RadarView::defineAreaRequested);
    const ViewTransform before = f.client.view().RVIEW;
    f.drag(Qt::MiddleButton, {300, 250}, {100, 100});
    EXPECT_EQ(area.count(), 1);
    EXPECT_EQ(f.client.view().RVIEW, before); // no zoom
    EXPECT_LT(f.client.view().RZOOMSQR.FRX, f.client.view().RZOOMSQR.TOX); // corners ordered
    EXPECT_LT(f.client.view().RZOOMSQR.FRY, f.client.view().RZOOMSQR.TOY);
    // One rectangle per switch: the mode ends and the next middle drag zooms again.
    EXPECT_FALSE(f.client.profile().RCPREF.LDEFAREA);
    f.drag(Qt::MiddleButton, {300, 250}, {100, 100});
    EXPECT_EQ(area.count(), 1);
    EXPECT_NE(f.client.view().RVIEW, before);
}

TEST(RadarView, DefineAreaDrawsItsRectangleWithoutTheZoomSquareSetting)
{
    ViewFixture f;
    f.client.profile().RCPREF.LZMRNG = false;
    f.client.profile().RCPREF.LDEFAREA = true;
    QSignalSpy area(&f.view, &RadarView::defineAreaRequested);
    f.drag(Qt::MiddleButton, {300, 250}, {100, 100});
    EXPECT_EQ(area.count(), 1);
    // A rectangle of 20 pixels or less leaves the mode on.
    f.client.profile().RCPREF.LDEFAREA = true;
    f.drag(Qt::MiddleButton, {100, 100}, {115, 160});
    EXPECT_EQ(area.count(), 1);
    EXPECT_TRUE(f.client.profile().RCPREF.LDEFAREA);
}

TEST(RadarView, HomeKeyAndSavedView)
{
    ViewFixture f;
    f.client.profile().RCPREF.SCMAIN.XLEFT = 10;
    f.client.profile().RCPREF.SCMAIN.XTOP = -20;
    f.client.profile().RCPREF.SCMAIN.NZM = 3;
    QTest::keyClick(&f.view, Qt::Key_F2);
    EXPECT_EQ(f.client.view().RVIEW.L, 10);
    EXPECT_EQ(f.client.view().RVIEW.T, -20);
    EXPECT_EQ(f.client.view().RVIEW.Z, 3);
    // A profile that stored no usable zoom gives zoom 1.
    f.client.profile().RCPREF.SCMAIN.NZM = 0;
    QTest::keyClick(&f.view, Qt::Key_F2);
    EXPECT_EQ(f.client.view().RVIEW.Z, 1);
    // Saving the profile keeps the current view as the home view.
    f.client.view().RVIEW.setView(1, 2, 7.5);
    f.client.profile().notifyAboutToBeSaved();
    EXPECT_EQ(f.client.profile().RCPREF.SCMAIN.XLEFT, 1);
    EXPECT_EQ(f.client.profile().RCPREF.SCMAIN.NZM, 7.5);
}

TEST(RadarView, KeysAndButtonsAreHandedOn)
{
    ViewFixture f;
    QSignalSpy keys(&f.view, &RadarView::keyActionTriggered);
    QTest::keyClick(&f.view, Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(&f.view, Qt::Key_Tab);
    QTest::keyClick(&f.view, Qt::Key_Z); // no row
    ASSERT_EQ(keys.count(), 2);
    EXPECT_EQ(keys[0][0].value<KeyAction>(), (KeyAction{KeyAction::Toggle, 41, false}));
    EXPECT_EQ(keys[1][0].value<KeyAction>().kind, KeyAction::TrafficRoutes);

    QSignalSpy pressed(&f.view, &RadarView::mapPressed);
    f.mouse(QEvent::MouseButtonPress, Qt::RightButton, {50, 60}, Qt::RightButton);
    f.mouse(QEvent::MouseButtonRelease, Qt::RightButton, {50, 60}, Qt::NoButton);
    // The right press is a press: the aircraft under it is picked for the context window.
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    f.mouse(QEvent::MouseButtonPress, Qt::LeftButton, {50, 60}, Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 2);
}

TEST(RadarView, CaptionFollowsTheMouse)
{
    ViewFixture f;
    QSignalSpy caption(&f.view, &RadarView::captionChanged);
    // The running version (CVERNOW) once the update check has read it; the build's until then.
    f.client.shell().CVERNOW = QStringLiteral("3.1.4");
    const QString head = QStringLiteral(" KELM ATC 3.1.4");
    // Over the centre point: no distance. Empty call sign: three blanks after the version.
    f.mouse(QEvent::MouseMove, Qt::NoButton, {200, 150}, Qt::NoButton);
    ASSERT_GE(caption.count(), 1);
    QString text = caption.last()[0].toString();
    EXPECT_TRUE(text.startsWith(head + QStringLiteral("   0.0nm   "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("lat:N 052° 18'"))) << text.toStdString();
    // A hundred pixels east: a distance.
    f.mouse(QEvent::MouseMove, Qt::NoButton, {300, 150}, Qt::NoButton);
    text = caption.last()[0].toString();
    EXPECT_TRUE(text.startsWith(head + QStringLiteral("   "))) << text.toStdString();
    EXPECT_FALSE(text.startsWith(head + QStringLiteral("   0.0nm"))) << text.toStdString();
    // With a call sign, it stands between the version and the distance.
    f.client.profile().RCPROF.RCON.CALLS = QStringLiteral("EHAA_CTR");
    f.mouse(QEvent::MouseMove, Qt::NoButton, {200, 150}, Qt::NoButton);
    text = caption.last()[0].toString();
    EXPECT_TRUE(text.startsWith(head + QStringLiteral("      EHAA_CTR    0.0nm   "))) << text.toStdString();
}

TEST(RadarView, CaptionFollowsWheelZoomAndHomeWithoutAMove)
{
    ViewFixture f;
    f.client.profile().RCPREF.LZMCNTR = true; // zoom about the centre: what lies under a resting pointer changes
    QSignalSpy caption(&f.view, &RadarView::captionChanged);
    f.mouse(QEvent::MouseMove, Qt::NoButton, {350, 40}, Qt::NoButton);
    const QString before = caption.last()[0].toString();
    const QString latBefore = f.client.view().RMOUSEMOVE.RGEO.CLAT;
    for (int i = 0; i < 3; ++i)
        f.wheel({350, 40}, 120);
    const QString afterZoom = caption.last()[0].toString();
    EXPECT_NE(f.client.view().RMOUSEMOVE.RGEO.CLAT, latBefore);
    EXPECT_NE(afterZoom, before);
    EXPECT_TRUE(afterZoom.contains(QStringLiteral("lat:") + f.client.view().RMOUSEMOVE.RGEO.CLAT)) << afterZoom.toStdString();
    // F2 (home view) reads the position again too.
    QTest::keyClick(&f.view, Qt::Key_F2);
    EXPECT_NE(caption.last()[0].toString(), afterZoom);
}

TEST(RadarView, CursorFollowsTheCursorSettingsAtOnce)
{
    ViewFixture f;
    auto armColour = [&] {
        const QPixmap pm = f.view.cursor().pixmap();
        if (pm.isNull())
            return QColor();
        // A point on the upper arm of the cross, clear of its edge.
        return pm.toImage().pixelColor(pm.width() / 2, 4);
    };
    f.client.profile().RCPREF.LMOUSECUR = true;
    f.client.profile().RCPREF.NMOUSECURS = 5; // red
    f.client.profile().notifyPreferencesChanged();
    EXPECT_EQ(armColour(), QColor(255, 0, 0));
    EXPECT_EQ(armColour(), radarCursorColor(5));
    f.client.profile().RCPREF.NMOUSECURS = 10; // yellow
    f.client.profile().notifyPreferencesChanged();
    EXPECT_EQ(armColour(), QColor(255, 255, 0));
    // The settings screen's sliders: the pointer changes while the slider moves.
    TfSet settings(f.client);
    ASSERT_NE(settings.slider(QStringLiteral("gbMouseCurs")), nullptr);
    settings.slider(QStringLiteral("gbMouseCurs"))->setValue(7); // green
    EXPECT_EQ(armColour(), QColor(0, 128, 0));
    // Not visible: no pointer at all over the radar.
    settings.slider(QStringLiteral("gbMouseCursV"))->setValue(0);
    EXPECT_FALSE(f.client.profile().RCPREF.LMOUSECUR);
    EXPECT_EQ(f.view.cursor().shape(), Qt::BlankCursor);
}

// Ctrl+digit shortcuts follow the physical key, whatever the layout prints on it.
TEST(RadarView, CtrlDigitShortcutsWorkOnAnyKeyboardLayout)
{
    ViewFixture f;
    QSignalSpy keys(&f.view, &RadarView::keyActionTriggered);
    const struct {
        const char* layout;
        int key;
        Qt::KeyboardModifiers mods;
        quint32 scanCode; // X11 key code of the physical key (10 is "1"); 0: not known
        int tag;
        bool shift;
    } cases[] = {
        {"AZERTY Ctrl+1", Qt::Key_Ampersand, Qt::ControlModifier, 10, 71, false},
        {"AZERTY Ctrl+Shift+1", Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier, 10, 71, true},
        {"AZERTY Ctrl+7", Qt::Key_Egrave, Qt::ControlModifier, 16, 77, false},
        {"QWERTZ Ctrl+Shift+3", Qt::Key_section, Qt::ControlModifier | Qt::ShiftModifier, 12, 73, true},
        {"QWERTZ Ctrl+3", Qt::Key_3, Qt::ControlModifier, 12, 73, false},
        {"US Ctrl+Shift+7", Qt::Key_Ampersand, Qt::ControlModifier | Qt::ShiftModifier, 16, 77, true},
        {"US Ctrl+Shift+1, no scan code", Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier, 0, 71, true},
    };
    for (const auto& c : cases) {
        keys.clear();
        QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.scanCode, 0, 0);
        QApplication::sendEvent(&f.view, &e);
        ASSERT_EQ(keys.count(), 1) << c.layout;
        EXPECT_EQ(keys[0][0].value<KeyAction>(), (KeyAction{KeyAction::Inset, c.tag, c.shift})) << c.layout;
    }
}

// In define-area mode the caption says that the rectangle is drawn with the middle button.
TEST(RadarView, DefineAreaModeSaysHowInTheCaption)
{
    ViewFixture f;
    QSignalSpy caption(&f.view, &RadarView::captionChanged);
    f.client.profile().RCPREF.LDEFAREA = true;
    f.client.profile().notifyPreferencesChanged();
    ASSERT_GE(caption.count(), 1);
    EXPECT_TRUE(caption.last()[0].toString().endsWith(QLatin1String(kDefineAreaHint))) << caption.last()[0].toString().toStdString();
    f.client.profile().RCPREF.LDEFAREA = false;
    f.client.profile().notifyPreferencesChanged();
    EXPECT_FALSE(caption.last()[0].toString().contains(QLatin1String("DEFINE AREA")));
}
