#pragma once
// The core object: owns all run-time state of a session (sector, traffic, ATC list, profile,
// colours, the outgoing queue, ...). It lives on the GUI thread and is changed only there.
// The main window owns one Client; tool windows get a reference to it.
//
// Subsystems add their state here in a block of their own.
#include <memory>

#include <QObject>
#include <QString>

#include "net/tcpsession.h"
#include "app/prog.h"
#include "comms/sndfl.h"
#include "profile/colorscheme.h"
#include "profile/kelcfiles.h"
#include "profile/preferences.h"
#include "profile/proffile.h"
#include "profile/profilelinks.h"
#include "traffic/traffichub.h"

namespace kelm {

class PasswordStore;

class Client : public QObject {
    Q_OBJECT
public:
    explicit Client(QObject* parent = nullptr);
    ~Client() override;

    // The shared non-modal information box: core code reports what a user can act on through
    // this; the main window shows it (title "INFO" or "ERROR" by convention).
    void FSHOWMESSAGE(const QString& message, const QString& title);

    // --- network session (net/) ----------------------------------------------------------------
    // The connection, its sign-on and the line protocol: every feature sends with net.send(line)
    // and registers its handlers on net.PANTCPDATA. Connection failures and server errors are
    // reported through FSHOWMESSAGE.
    TcpSession net;

    // ---- Profile, preferences, colour scheme (src/profile) ----
    oProg RKELCPR;          // program and data folders
    oProfFile RCPROF;       // the current profile
    oKELCFiles RCFILES;     // the sector and colour files loaded now
    oPreferences RCPREF;    // display and behaviour preferences
    oColorScheme RCCOLSCH;  // the colours of the picture
    oSndFl RCSND;           // sound cues; the profile keeps their on/off switches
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
    // ---- end profile ----

    // ---- Traffic (src/traffic) ----
    // The traffic table ATRAF (traffic.ATRAF), its refresh pass and blink phases; its line
    // handlers sit on net.PANTCPDATA. Set traffic.env.RSECTOR when a sector is published.
    TrafficHub traffic;
    // ---- end traffic ----

signals:
    void messageRequested(const QString& message, const QString& title);

    // ---- Profile signals ----
    // A preference changed (settings screen, toggle bar, profile load): redraw what depends on it.
    void preferencesChanged();
    // RCCOLSCH changed: repaint with the new colours.
    void colorSchemeChanged(quint64 generation);
    // A profile was loaded: windows take their places, visibility and alpha from RCPREF.
    void profileLoaded(const QString& path);
    // A profile is about to be written: windows store their places into RCPREF now.
    void profileAboutToBeSaved();
    // The PROFILE menu's OPEN: show the profile chooser.
    void profileChooserRequested();
    // A profile is picked in the chooser: the inset windows close first.
    void insetsCloseRequested();

private:
    std::unique_ptr<PasswordStore> passwordStore_;
    quint64 colorGeneration_ = 1;
    quint64 prefsGeneration_ = 1;
    bool noKeychainReported_ = false;
};

} // namespace kelm
