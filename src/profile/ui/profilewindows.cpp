/*
 * Creates the subsystem's windows and connects them to the shell and to the menu entries. Each
 * window's visibility is the only state behind the toggles, so a change by menu, key or close
 * button ends in the same pair of signals.
 */
#include "profile/ui/profilewindows.h"

#include "app/client.h"
#include "profile/ui/tfcolorscheme.h"
#include "profile/ui/tfopprof.h"
#include "profile/ui/tfset.h"
#include "profile/ui/windowstates.h"

namespace kelm {

ProfileWindows::ProfileWindows(Client& client, QWidget* mainWindow)
    : QObject(mainWindow)
{
    set_ = new TfSet(client, mainWindow);
    opProf_ = new TfOpProf(client, mainWindow);
    opProf_->setWindowModality(Qt::ApplicationModal);
    colorScheme_ = new TfColorScheme(client, mainWindow);
    states_ = new WindowStates(client, this);

    // With the chooser as context the connection ends when it is destroyed.
    connect(&client.shell(), &AppShell::profileChooserRequested, opProf_, [this] {
        opProf_->show();
        opProf_->raise();
    });
    // Closing a window by hand bypasses the toggles, so the menu entries learn of it here.
    connect(set_, &ToolWindow::closedByUser, this, [this] { emit settingsVisibleChanged(false); });
    connect(colorScheme_, &ToolWindow::closedByUser, this, [this] { emit colorSchemeVisibleChanged(false); });
}

ProfileWindows::~ProfileWindows() = default;

void ProfileWindows::toggleSettings()
{
    set_->setVisible(!set_->isVisible());
    emit settingsVisibleChanged(set_->isVisible());
}

void ProfileWindows::toggleColorScheme()
{
    colorScheme_->setVisible(!colorScheme_->isVisible());
    emit colorSchemeVisibleChanged(colorScheme_->isVisible());
}

} // namespace kelm
