/*
 * Creates the communication windows and the sound player and wires them to the client, the menu
 * bar, the radar view and the profile. After that, control runs through signals and stored
 * callbacks: a menu entry toggles a window, and the window's visibleChanged refreshes the menu
 * labels. The returned struct only copies the pointers and deletes nothing.
 */
#include "comms/ui/commswindows.h"

#include <QKeyEvent>

#include "app/ui/menubar.h"
#include "app/ui/tfh.h"
#include "app/ui/tfyesno.h"
#include "comms/ui/soundplayer.h"
#include "comms/ui/tfatc.h"
#include "comms/ui/tfcommb.h"
#include "comms/ui/tfsound.h"
#include "profile/ui/profilewindows.h"
#include "profile/ui/windowstates.h"
#include "radar/ui/radarview.h"

namespace kelm {

namespace {

// An open window is closed even when it lies behind others; only one just opened is raised.
void toggle(QWidget* w)
{
    w->setVisible(!w->isVisible());
    if (w->isVisible())
        w->raise();
}

} // namespace

CommsWindows CommsWindows::install(TfH& window, MenuBar& menu, RadarView* view)
{
    Client& client = window.client();
    CommsWindows w;
    TfYesNo* yesNo = window.fYesNo();
    // Without a question window the callback answers false, which counts as a "no".
    w.commBox = new TfCommB(client.comms(),
        [yesNo](const QString& title, const QString& text) { return yesNo && yesNo->ask(title, text); }, &window);
    w.atc = new TfATC(client.comms(), &window);
    w.sound = new TfSound(client.profile().RCSND, client.sounds(), &window);
    w.player = new SoundPlayer(&window);

    // The lambdas below outlive this function, so they capture copies of the pointers and not the
    // local w.
    SoundPlayer* player = w.player;
    client.sounds().player = [player](const QString& file) { player->play(file); };
    QObject::connect(player, &SoundPlayer::problem, &client.comms(), &CommsState::addMessageLine);

    TfCommB* box = w.commBox;
    TfATC* atc = w.atc;
    TfSound* sound = w.sound;
    menu.setAction(menutag::Com, [box] { toggle(box); }, [box] { return box->isVisible(); });
    menu.setAction(menutag::Atc, [atc] { toggle(atc); }, [atc] { return atc->isVisible(); });
    menu.setAction(menutag::Sounds, [sound] { toggle(sound); }, [sound] { return sound->isVisible(); });
    QObject::connect(box, &TfCommB::visibleChanged, &menu, &MenuBar::refreshLabels);
    QObject::connect(atc, &TfATC::visibleChanged, &menu, &MenuBar::refreshLabels);
    QObject::connect(sound, &TfSound::visibleChanged, &menu, &MenuBar::refreshLabels);
    // All tabs are asked each time: reading one must not clear the mark while another still has
    // unread text.
    QObject::connect(&client.comms(), &CommsState::unreadChanged, &menu, [&menu, &client] {
        bool any = false;
        for (int t = 0; t < commtab::Count; ++t)
            any = any || client.comms().unread(t);
        menu.setUnreadMessages(any);
    });
    // Column "M" of the ATC list: the box comes to the front with that conversation.
    QObject::connect(atc, &TfATC::chatRequested, box, [box] {
        box->show();
        box->raise();
        box->activateWindow();
    });
    if (view)
        QObject::connect(box, &TfCommB::keyForRadar, view,
            [view](QKeyEvent* e) { view->runKey(e->key(), e->modifiers()); });
    if (ProfileWindows* pw = window.profileWindows()) {
        pw->windowStates()->bind(box, &oPreferences::SCCOMMB);
        pw->windowStates()->bind(atc, &oPreferences::SCATC);
    }
    return w;
}

} // namespace kelm
