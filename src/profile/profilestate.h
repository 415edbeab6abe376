#pragma once
// The profile subsystem's state owner: the loaded profile, the files in use, the preferences,
// the colour scheme and the sound switches, and the keychain for remembered passwords. It counts
// the generations that painters cache by and announces every change itself.
#include <QObject>
#include <QString>

#include <memory>

#include "profile/colorscheme.h"
#include "profile/kelcfiles.h"
#include "profile/preferences.h"
#include "profile/proffile.h"
#include "profile/profilelinks.h"
#include "profile/sndfl.h"

namespace kelm {

class PasswordStore;

class ProfileState : public QObject {
    Q_OBJECT
public:
    explicit ProfileState(QObject* parent = nullptr);
    ~ProfileState() override;

    // The records, edited in place by the profile operations and the settings screen; whoever
    // changes one calls the matching notify...() so that views and caches follow.
    oProfFile RCPROF;       // the current profile
    oKELCFiles RCFILES;     // the sector and colour files loaded now
    oPreferences RCPREF;    // display and behaviour preferences
    oColorScheme RCCOLSCH;  // the colours of the picture
    oSndFl RCSND;           // sound file set and the profile's on/off switches
    ProfileLinks profileLinks; // how a loaded profile reaches the sector and the comm box

    // The keychain for remembered passwords (the desktop's by default; tests put in a fake).
    PasswordStore& passwordStore();
    void setPasswordStore(std::unique_ptr<PasswordStore> store);
    // Tells the user, once per run, that passwords cannot be remembered on this desktop.
    void reportNoKeychain();

    // Painters cache by these: they change whenever the colours or the preferences change.
    quint64 colorSchemeGeneration() const { return colorGeneration_; }
    quint64 preferencesGeneration() const { return prefsGeneration_; }
    void notifyColorSchemeChanged();
    void notifyPreferencesChanged();
    // A profile was read into the records; a profile is about to be written from them.
    void notifyLoaded(const QString& path);
    void notifyAboutToBeSaved();
    // A profile was picked in the chooser: the inset windows close before it is read.
    void requestInsetsClose() { emit insetsCloseRequested(); }

signals:
    // A preference changed (settings screen, toggle bar, profile load): redraw what depends on it.
    void preferencesChanged();
    // RCCOLSCH changed: repaint with the new colours.
    void colorSchemeChanged(quint64 generation);
    // A profile was loaded: windows take their places, visibility and alpha from RCPREF.
    void profileLoaded(const QString& path);
    // A profile is about to be written: windows store their places into RCPREF now.
    void profileAboutToBeSaved();
    // A profile is picked in the chooser: the inset windows close first.
    void insetsCloseRequested();
    // Something the user can act on (shown in the information box by the main window).
    void messageRequested(const QString& message, const QString& title);

private:
    std::unique_ptr<PasswordStore> passwordStore_;
    quint64 colorGeneration_ = 1;
    quint64 prefsGeneration_ = 1;
    bool noKeychainReported_ = false;
};

} // namespace kelm
