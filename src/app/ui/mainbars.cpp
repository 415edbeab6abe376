/*
 * Creates the menu bar and the toggle bar, hands them to the main window and wires them to the
 * rest of the program. Menu buttons get their work as lambdas through setAction, while signals
 * from the session, the profile windows and the sector chooser bring captions and labels up to
 * date. Key actions from the radar view end in the same press methods of the two bars, so
 * shortcuts need no logic of their own.
 */
#include "app/ui/mainbars.h"

#include "app/ui/barbutton.h"
#include "app/ui/menubar.h"
#include "app/ui/prefbar.h"
#include "app/ui/tfh.h"
#include "comms/ui/tfatis.h"
#include "net/ui/connectstep.h"
#include "net/ui/tfconnect.h"
#include "profile/ui/profilewindows.h"
#include "profile/ui/tfcolorscheme.h"
#include "profile/ui/tfset.h"
#include "radar/ui/radarview.h"
#include "sector/ui/tfopsec.h"

namespace kelm {

// Meant to be called once per window, since each call creates new bars and dialogs. The
// connections keep references to the client and the view, which therefore have to outlive the menu
// bar.
MainBars MainBars::install(TfH& window, RadarView& view)
{
    MainBars bars;
    bars.menu = new MenuBar(window.client(), &window);
    bars.prefs = new PrefBar(window.client());
    window.setMenuBar(bars.menu);
    window.setToggleBar(bars.prefs);
    bars.prefs->refreshLooks(); // shows or hides its place by LPREFBAR

    MenuBar* menu = bars.menu;
    PrefBar* prefs = bars.prefs;
    Client& client = window.client();

    // CONNECT / DISCONNECT: the connection dialog and the session.
    auto* connectDialog = new TfConnect(&window);
    // client is a reference to the window's object, so capturing it by reference stays valid after
    // install returns. The dialogs and bars are local pointers and must be captured by value. The
    // one dialog is reused for each press.
    menu->setAction(menutag::Connect, [&client, connectDialog] { lblMnuCONMouseDown(client, *connectDialog); });
    // With menu as the context object, Qt drops the connection when the menu bar is destroyed, so
    // the lambda can't run on a dead pointer.
    QObject::connect(&client.session(), &TcpSession::connectedChanged, menu, [menu, &client] {
        menu->button(menutag::Connect)->setCaption(connectCaption(client));
        // The sector fills of the own position depend on the connection.
        client.view().requestRadarRepaint();
    });
    // The caption also depends on the reconnector, whose status can change while the connected
    // state doesn't.
    QObject::connect(&client.session().reconnector(), &Reconnector::statusChanged, menu,
        [menu, &client] { menu->button(menutag::Connect)->setCaption(connectCaption(client)); });
    // ATIS: the modal ATIS editor.
    auto* atisEditor = new TfATIS(client.atis(), [&client] { return int(client.profile().RCPROF.RCON.NFACILITY); },
                                  [&client] { return int(client.profile().RCPREF.NUNITH); }, &window);
    // The editor's two callbacks read the profile when called, so they return current values after
    // another profile is loaded.
    menu->setAction(menutag::Atis, [atisEditor] { atisEditor->openEditor(); });
    // SETTINGS and COLORS: the profile part's windows.
    if (ProfileWindows* pw = window.profileWindows()) {
        // The first lambda toggles the window, the second reports whether it is visible. The
        // connections below refresh the labels on a visibility change, which also covers a window
        // closed by other means than its menu button.
        menu->setAction(menutag::Settings, [pw] { pw->toggleSettings(); },
                        [pw] { return pw->fSet()->isVisible(); });
        menu->setAction(menutag::Colors, [pw] { pw->toggleColorScheme(); },
                        [pw] { return pw->colorScheme()->isVisible(); });
        QObject::connect(pw, &ProfileWindows::settingsVisibleChanged, menu, &MenuBar::refreshLabels);
        QObject::connect(pw, &ProfileWindows::colorSchemeVisibleChanged, menu, &MenuBar::refreshLabels);
    }
    // SECTOR: the sector chooser (the same window the first start opens).
    if (TfOpSec* chooser = window.fOpSec()) {
        // Visibility is read again after the switch, so the chooser is raised when it was just
        // shown and not when it was hidden.
        menu->setAction(menutag::Sector, [chooser] {
            chooser->setVisible(!chooser->isVisible());
            if (chooser->isVisible())
                chooser->raise();
        }, [chooser] { return chooser->isVisible(); });
        QObject::connect(chooser, &TfOpSec::visibleChanged, menu, &MenuBar::refreshLabels);
    }
    QObject::connect(&window, &TfH::formResized, menu, [menu, prefs, &view] {
        menu->relayout();
        prefs->relayout();
        view.PSETCAPTION();
    });
    // A press on the map closes open drop-down lists.
    QObject::connect(&view, &RadarView::mapPressed, menu, [menu] { menu->hideLists(); });
    QObject::connect(&view, &RadarView::keyActionTriggered, menu, [menu, prefs](const KeyAction& a) {
        // The three toggle-bar kinds share one call, because the tag already tells PrefBar which
        // entry is meant. Shift is passed on there, as it selects a second function for some
        // toggles; menu entries take the tag alone.
        switch (a.kind) {
        case KeyAction::Menu:
            menu->press(a.tag);
            break;
        case KeyAction::Group:
        case KeyAction::Toggle:
        case KeyAction::Inset:
            prefs->press(a.tag, a.shift);
            break;
        default:
            break; // Tab and F8 belong to the traffic part
        }
    });
    return bars;
}

} // namespace kelm
