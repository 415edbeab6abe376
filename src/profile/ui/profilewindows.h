#pragma once
// The windows of the profile subsystem, created once by the main window: the settings screen,
// the profile chooser and the colour scheme editor (with its chooser and save dialog). The
// PROFILE menu's OPEN reaches the chooser through AppShell::profileChooserRequested.
#include <QObject>

namespace kelm {

class Client;
class TfColorScheme;
class TfOpProf;
class TfSet;
class WindowStates;

class ProfileWindows : public QObject {
    Q_OBJECT
public:
    ProfileWindows(Client& client, QWidget* mainWindow);
    ~ProfileWindows() override;

    TfSet* fSet() const { return set_; }
    TfOpProf* fOpProf() const { return opProf_; }
    TfColorScheme* colorScheme() const { return colorScheme_; }
    // Where windows register their saved places (communication box, ATC list, insets, ...).
    WindowStates* windowStates() const { return states_; }

    // PVD menu "SETTINGS" and the colour entry / F5: show or hide.
    void toggleSettings();
    void toggleColorScheme();

signals:
    // The menu entries colour their text by these (white again when hidden).
    void settingsVisibleChanged(bool visible);
    void colorSchemeVisibleChanged(bool visible);

private:
    TfSet* set_ = nullptr;
    TfOpProf* opProf_ = nullptr;
    TfColorScheme* colorScheme_ = nullptr;
    WindowStates* states_ = nullptr;
};

} // namespace kelm
