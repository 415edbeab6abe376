/*
 * Drives the preference bar and the menu bar first on their own with a bare Client, then installed
 * in a TfH main window beside the radar view, the map tools, the insets and the airports screen. A
 * press changes flags in the shared Client or emits a signal, and the tests read the result back
 * from those flags, from label colours and from window visibility. In the main-window tests the
 * order of installs matters: the view comes first, MainBars takes the view, and the insets and the
 * airports screen take the bars. Each of those windows gets a temporary folder, so its data stays
 * out of the user's own.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTest>
#include <QDir>
#include <QLabel>

#include "app/client.h"
#include "app/hookcheck.h"
#include "net/clientversion.h"
#include "app/ui/barbutton.h"
#include "app/ui/mainbars.h"
#include "app/ui/tfh.h"
#include "app/ui/menubar.h"
#include "app/ui/prefbar.h"
#include "app/wincolor.h"
#include "profile/ui/profilewindows.h"
#include "profile/ui/tfcolorscheme.h"
#include "profile/ui/tfset.h"
#include "radar/ui/insets.h"
#include "radar/ui/maptools.h"
#include "radar/ui/radarview.h"
#include "radar/ui/tfdefarman.h"
#include "radar/ui/tffilter.h"
#include "radar/ui/tfinset.h"
#include "sector/ui/tfairport.h"
#include "sector/ui/tfopsec.h"

using namespace kelm;

namespace {
// The two label colours of the preference bar: white while the flag, group or inset window behind
// a button is on, grey while it is off.
const QColor kWhite = winColor(0xFFFFFF);
const QColor kGrey = winColor(0x949494);
} // namespace

TEST(PrefBar, AClickFlipsTheFlagAndTheLabel)
{
    Client client;
    PrefBar bar(client);
    // Wide enough for one row; at 700 pixels the bar would wrap and change its height, as the next
    // test shows.
    bar.resize(3000, 26);
    bar.show();
    QSignalSpy changed(&client.profile(), &ProfileState::preferencesChanged);
    BarButton* cst = bar.button(20);
    ASSERT_NE(cst, nullptr);
    EXPECT_EQ(cst->labelColor(), kWhite);
    QTest::mouseClick(cst, Qt::LeftButton);
    // Button 20 stands for LCOAST, which a new profile has switched on, so the first click clears
    // it. The single preferencesChanged signal shows that one click is announced once.
    EXPECT_FALSE(client.profile().RCPREF.LCOAST);
    EXPECT_EQ(cst->labelColor(), kGrey);
    EXPECT_EQ(changed.count(), 1);
    // Shift variant through a shortcut: RWC underlines only.
    bar.press(31, true);
    // With Shift, button 31 clears LRWCI, which shows as the underline. The label stays white
    // because it follows another flag than the underline does.
    EXPECT_FALSE(client.profile().RCPREF.LRWCI);
    EXPECT_FALSE(bar.button(31)->underline());
    EXPECT_EQ(bar.button(31)->labelColor(), kWhite);
    // A profile load's PSETPREFS recolours every label.
    client.profile().RCPREF.LVOR = false;
    // The line above writes to the profile directly, past the bar, so no button was pressed. This
    // notification is what makes the labels follow; code that changes preferences from outside has
    // to send it.
    client.profile().notifyPreferencesChanged();
    EXPECT_EQ(bar.button(41)->labelColor(), kGrey);
}

TEST(PrefBar, GroupsAndTheTwoRowWrap)
{
    Client client;
    PrefBar bar(client);
    bar.resize(3000, 26);
    bar.show();
    EXPECT_FALSE(bar.twoRows());
    EXPECT_EQ(bar.height(), 26);
    // Only the width is passed as new; the bar sets its own height, 26 for each row, so two rows
    // give 52.
    bar.resize(700, bar.height());
    QApplication::processEvents();
    EXPECT_TRUE(bar.twoRows());
    EXPECT_EQ(bar.height(), 52);
    // The traffic group starts the second row.
    EXPECT_EQ(bar.panel(ToggleGroup::Traffic)->pos(), QPoint(0, 26));
    // Group buttons hide their panel (label grey) and the bar lays itself out again.
    for (int tag : {0, 1, 2}) {
        // Buttons 0, 1 and 2 hide whole groups. With the three panels gone the rest fits into 700
        // pixels, so the bar falls back to one row without another resize.
        bar.press(tag, false);
        EXPECT_EQ(bar.button(tag)->labelColor(), kGrey);
    }
    EXPECT_TRUE(bar.panel(ToggleGroup::Nav)->isHidden());
    EXPECT_FALSE(bar.twoRows());
    // The same button brings its panel back: button 1 belongs to the Geo group.
    bar.press(1, false);
    EXPECT_EQ(bar.button(1)->labelColor(), kWhite);
    EXPECT_FALSE(bar.panel(ToggleGroup::Geo)->isHidden());
}

TEST(PrefBar, RequestsForOtherPartsAndClearRoutes)
{
    Client client;
    PrefBar bar(client);
    QSignalSpy requests(&bar, &PrefBar::toggleRequested);
    oStarSid star;
    // Both visibility flags are set, and the same record goes into the STAR and the SID list, so
    // one press has to clear both lists.
    star.LVIS = star.LVISL = true;
    client.sector().RSECTOR.ASTAR.append(star);
    client.sector().RSECTOR.ASID.append(star);
    QSignalSpy repaint(&client.view(), &RadarViewState::radarRepaintRequested);
    bar.press(67, false); // CLR
    EXPECT_FALSE(client.sector().RSECTOR.ASTAR[0].LVIS || client.sector().RSECTOR.ASTAR[0].LVISL);
    EXPECT_FALSE(client.sector().RSECTOR.ASID[0].LVIS);
    // Clearing two lists still asks for one repaint, not one for each list.
    EXPECT_EQ(repaint.count(), 1);
    bar.press(74, true);
    // CLR emits a request as well, so the inset request is the second one, at index 1.
    ASSERT_EQ(requests.count(), 2);
    const auto inset = requests[1][0].value<ToggleOutcome>();
    EXPECT_EQ(inset.request, ToggleOutcome::Inset);
    // The inset number is the button's tag less 70: 74 gives inset 4, and 72 gives inset 2 in the
    // main-window test further down.
    EXPECT_EQ(inset.value, 4);
    EXPECT_TRUE(inset.shift);
    // Inset labels are white while their window is shown.
    bar.insetShown = [](int n) { return n == 4; };
    // The bar doesn't own the inset windows and asks this callback whether one is shown. Replacing
    // the callback sends no signal, so the looks are refreshed by hand.
    bar.refreshLooks();
    EXPECT_EQ(bar.button(74)->labelColor(), kWhite);
    EXPECT_EQ(bar.button(75)->labelColor(), kGrey);
}

TEST(MenuBar, EntriesActAndShowTheirWindowsState)
{
    Client client;
    QWidget window;
    MenuBar menu(client, &window, &window);
    window.resize(1000, 300);
    menu.resize(1000, 34);
    window.show();
    EXPECT_EQ(menu.button(menutag::Com)->width(), 125);
    // Buttons are 125 wide and placed every 126 pixels, which leaves a gap of one. ATC is the
    // fourth, so it starts at 3 * 126 = 378.
    EXPECT_EQ(menu.button(menutag::Atc)->x(), 3 * 126);

    bool comShown = false;
    // An entry takes two functions: the first runs on a press, the second tells whether its window
    // is shown. The label colour comes from the second, so it is right only if that function
    // reports the state after the action.
    menu.setAction(menutag::Com, [&] { comShown = !comShown; }, [&] { return comShown; });
    QTest::mouseClick(menu.button(menutag::Com), Qt::LeftButton);
    EXPECT_TRUE(comShown);
    EXPECT_EQ(menu.button(menutag::Com)->labelColor(), winColor(0x00C6C6));
    // press() takes the same path as the mouse click above: it runs the action again, comShown
    // turns false and the label goes back to white.
    menu.press(menutag::Com);
    EXPECT_EQ(menu.button(menutag::Com)->labelColor(), winColor(0xFFFFFF));

    // Entries without a window yet do nothing.
    menu.press(menutag::Atis);
    menu.press(menutag::Connect);
}

TEST(MenuBar, AirportsWithoutAirportsAndSupervisorLevel)
{
    Client client;
    QWidget window;
    MenuBar menu(client, &window, &window);
    QSignalSpy messages(&client.shell(), &AppShell::messageRequested);
    int airportsOpened = 0;
    menu.setAction(menutag::Airports, [&] { ++airportsOpened; }, [] { return false; });
    // With an empty airport list the menu bar answers with a message and leaves the registered
    // action alone; one airport in the sector is enough to let the action run.
    menu.press(menutag::Airports);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages[0][0].toString(), QStringLiteral("There are no airports loaded."));
    EXPECT_EQ(messages[0][1].toString(), QStringLiteral("NO AIRPORTS"));
    EXPECT_EQ(airportsOpened, 0);
    EXPECT_EQ(menu.button(menutag::Airports)->labelColor(), winColor(0xFFFFFF));
    client.sector().RSECTOR.AAIRP.append(oAirport());
    menu.press(menutag::Airports);
    EXPECT_EQ(airportsOpened, 1);

    int supervisor = 0;
    menu.setAction(menutag::Supervisor, [&] { ++supervisor; });
    menu.profileList()->show();
    // The level has to be above 10: 10 is still refused and 11 runs the action. The profile list
    // closes even when the entry is refused.
    client.profile().RCPROF.RCON.NSUP = 10;
    menu.press(menutag::Supervisor);
    EXPECT_EQ(supervisor, 0);
    EXPECT_FALSE(menu.profileList()->isVisible());
    client.profile().RCPROF.RCON.NSUP = 11;
    menu.press(menutag::Supervisor);
    EXPECT_EQ(supervisor, 1);
}

TEST(MenuBar, HoverOpensTheDropDownLists)
{
    Client client;
    QWidget window;
    window.resize(1000, 400);
    MenuBar menu(client, &window, &window);
    menu.resize(1000, 34);
    window.show();
    // The enter event is built by hand and sent straight to the button, so the test doesn't depend
    // on where the real mouse pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(menu.button(menutag::Pvd), &enter);
    EXPECT_TRUE(menu.displayList()->isVisible());
    EXPECT_FALSE(menu.profileList()->isVisible());
    // The list hangs under its button.
    EXPECT_EQ(menu.displayList()->x(), menu.button(menutag::Pvd)->x() - 1);
    EXPECT_EQ(menu.displayList()->y(), 34);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(menu.button(menutag::Pvd), &leave);
    // Moving on into the list keeps it open.
    QApplication::sendEvent(menu.button(menutag::Settings), &enter);
    // A list closes a short while after the pointer leaves, which gives time to reach its entries.
    // This wait is longer than that delay, so a list still open afterwards shows that entering the
    // Settings entry kept it open.
    QTest::qWait(120);
    EXPECT_TRUE(menu.displayList()->isVisible());
    QApplication::sendEvent(menu.button(menutag::Settings), &leave);
    QTest::qWait(120);
    // Leaving the entry without entering another one lets the delay run out, and the list closes.
    EXPECT_FALSE(menu.displayList()->isVisible());
    // A press on the radar closes both.
    QApplication::sendEvent(menu.button(menutag::Profile), &enter);
    EXPECT_TRUE(menu.profileList()->isVisible());
    menu.hideLists();
    EXPECT_FALSE(menu.profileList()->isVisible());
}

TEST(MainBars, SettingsColoursAndSectorEntriesOpenTheirWindows)
{
    QTemporaryDir tmp;
    TfH window(tmp.path());
    RadarView* view = RadarView::install(window);
    MainBars bars = MainBars::install(window, *view);
    ProfileWindows* pw = window.profileWindows();
    // The pointer is used all through the test, so a missing set of profile windows has to end it
    // here.
    ASSERT_NE(pw, nullptr);

    bars.menu->press(menutag::Settings);
    EXPECT_TRUE(pw->fSet()->isVisible());
    bars.menu->press(menutag::Colors);
    EXPECT_TRUE(pw->colorScheme()->isVisible());
    // A second press closes the window again. The colour scheme window opened in between doesn't
    // take the place of the settings window; each entry switches its own.
    bars.menu->press(menutag::Settings);
    EXPECT_FALSE(pw->fSet()->isVisible());

    bars.menu->press(menutag::Sector);
    EXPECT_TRUE(window.fOpSec()->isVisible());
    bars.menu->press(menutag::Sector);
    EXPECT_FALSE(window.fOpSec()->isVisible());
}

TEST(MainBars, InsetKeysToolWindowsAndTheAirportsScreen)
{
    QTemporaryDir tmp;
    TfH window(tmp.path());
    RadarView* view = RadarView::install(window);
    MainBars bars = MainBars::install(window, *view);
    MapTools* tools = MapTools::install(*view, window);
    // The preference bar only emits requests for windows it doesn't own. Without this connection
    // the Shift presses on DEFA and FIX below would open nothing.
    QObject::connect(bars.prefs, &PrefBar::toggleRequested, tools, &MapTools::toggleRequested);
    InsetSet* insets = InsetSet::install(*view, window, *bars.prefs);
    TfAirport* airports = TfAirport::install(window, *bars.menu);
    Client& c = window.client();
    c.sector().RSECTOR.NGENERATION = 1;
    oAirport eham;
    eham.ICAO = QStringLiteral("EHAM");
    c.sector().RSECTOR.AAIRP.append(eham);
    // A distinctive view, so that the inset's L of 12 and Z of 30 can only have come from the main
    // view.
    c.view().RVIEW.setView(12, -7, 30);

    // Ctrl+Shift+2: inset 2 opens on the main view; its button turns white. Ctrl+2 closes it.
    view->runKey(Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier);
    // inset() counts from zero while keys and buttons count from one, so inset 2 is at index 1.
    TfInset* two = insets->inset(1);
    ASSERT_TRUE(two->isVisible());
    EXPECT_EQ(two->transform().L, 12);
    EXPECT_EQ(two->transform().Z, 30);
    EXPECT_EQ(bars.prefs->button(72)->labelColor(), kWhite);
    view->runKey(Qt::Key_2, Qt::ControlModifier);
    EXPECT_FALSE(two->isVisible());
    EXPECT_EQ(bars.prefs->button(72)->labelColor(), kGrey);

    // Shift on DEFA and on FIX open their windows.
    bars.prefs->press(69, true);
    // Button 69 with Shift opens the areas manager, and LDEFAREA is still off afterwards.
    EXPECT_TRUE(tools->areasManager().isVisible());
    EXPECT_FALSE(c.profile().RCPREF.LDEFAREA);
    bars.prefs->press(43, true);
    EXPECT_TRUE(tools->navaidSelection().isVisible());
    EXPECT_TRUE(c.profile().RCPREF.LFIX); // the Shift variant leaves the layer as it was

    // The same Shift variants from the keyboard, on the main view and from an inset: Ctrl+Shift+W
    // and Ctrl+Shift+Q choose the list and leave the layers alone; Alt+Shift+A the own sector.
    const bool vor = c.profile().RCPREF.LVOR, ndb = c.profile().RCPREF.LNDB;
    QTest::keyClick(view, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(tools->navaidSelection().isVisible());
    EXPECT_EQ(tools->navaidSelection().type(), NavaidType::Ndb);
    // Opens inset 3 so that the next key can be sent to the inset's own view. The navaid window is
    // already open by then; the change of type from NDB to VOR is what proves that the key
    // arrived.
    view->runKey(Qt::Key_3, Qt::ControlModifier);
    TfInset* three = insets->inset(2);
    ASSERT_TRUE(three->isVisible());
    QTest::keyClick(three->view(), Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(tools->navaidSelection().isVisible());
    EXPECT_EQ(tools->navaidSelection().type(), NavaidType::Vor);
    EXPECT_EQ(c.profile().RCPREF.LVOR, vor);
    EXPECT_EQ(c.profile().RCPREF.LNDB, ndb);
    // Two neighbouring flags are remembered: Alt+Shift+A has to flip LATCSELF and leave LATCONL as
    // it is.
    const bool online = c.profile().RCPREF.LATCONL, self = c.profile().RCPREF.LATCSELF;
    QTest::keyClick(view, Qt::Key_A, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(c.profile().RCPREF.LATCSELF, !self);
    EXPECT_EQ(c.profile().RCPREF.LATCONL, online);
    // Ctrl+Q alone still switches the VOR layer.
    QTest::keyClick(view, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(c.profile().RCPREF.LVOR, !vor);
    // Ctrl+3 is a switch, so this closes inset 3 again before the airports part.
    view->runKey(Qt::Key_3, Qt::ControlModifier);

    // AIRPORTS opens the screen with the sector's airports.
    bars.menu->press(menutag::Airports);
    ASSERT_TRUE(airports->isVisible());
    // One row for the single airport added above.
    EXPECT_EQ(airports->sgAirp()->rowCount(), 1);
    bars.menu->press(menutag::Airports);
    EXPECT_FALSE(airports->isVisible());
}

TEST(MainBars, AboutShowsTheVersionTheDataFolderAndWhatIsNotAvailable)
{
    QTemporaryDir tmp;
    TfH window(tmp.path());
    RadarView* view = RadarView::install(window);
    MainBars bars = MainBars::install(window, *view);
    // The box is found by its object name, so renaming it in the window breaks this lookup.
    QWidget* box = window.findChild<QWidget*>(QStringLiteral("fShowInfo"));
    ASSERT_NE(box, nullptr);
    QLabel* message = box->findChild<QLabel*>(QStringLiteral("lblMessage"));
    ASSERT_NE(message, nullptr);

    // Each case pairs an install layout with the sentence the box has to contain: an empty layout
    // reads as a build folder, and the two installed ones differ in their path and in the last
    // flag.
    struct Case {
        InstallLayout layout;
        const char* says;
    } cases[] = {
        {{}, "Run from its build folder."},
        {{"/usr/share/kelm-atc", true, true}, "Installed by the package manager: updates come through it"},
        {{"/opt/kelm/share/kelm-atc", true, false}, "Installed from /opt/kelm/share/kelm-atc."},
    };
    for (const Case& c : cases) {
        // The layout is changed between presses in the same window, so About has to build its text
        // anew on each press.
        window.client().shell().RINSTALL = c.layout;
        bars.menu->profileList()->show();
        bars.menu->press(menutag::About);
        EXPECT_FALSE(bars.menu->profileList()->isVisible());
        EXPECT_TRUE(box->isVisible());
        const QString text = message->text();
        EXPECT_TRUE(text.startsWith("KELM ATC Client " + clientVersionText())) << qPrintable(text);
        // The folder is shown as an absolute path with the platform's own separators, so the
        // expected text is converted in the same way.
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(QDir(tmp.path()).absolutePath()))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << qPrintable(text);
        // The expected names come from the same function the client offers, so a feature added to
        // or removed from that list needs no change here.
        for (const QString& feature : unavailableFeatures(window.client()))
            EXPECT_TRUE(text.contains(feature)) << qPrintable(feature);
    }
}
