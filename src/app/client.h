#pragma once
// The core object: owns all run-time state of a session (sector, traffic, ATC list, profile,
// colours, the outgoing queue, ...). It lives on the GUI thread and is changed only there.
// The main window owns one Client; tool windows get a reference to it.
//
// Subsystems add their state here in a block of their own.
#include <functional>
#include <memory>

#include <QList>
#include <QObject>
#include <QString>

#include "net/tcpsession.h"
#include "app/clocktick.h"
#include "app/deploysettings.h"
#include "app/prog.h"
#include "comms/commsstate.h"
#include "comms/referencejob.h"
#include "comms/reflists.h"
#include "comms/soundcues.h"
#include "profile/sndfl.h"
#include "comms/atisstate.h"
#include "profile/colorscheme.h"
#include "profile/kelcfiles.h"
#include "profile/preferences.h"
#include "profile/proffile.h"
#include "profile/profilelinks.h"
#include "traffic/traffichub.h"
#include "radar/defareas.h"
#include "radar/mousemove.h"
#include "radar/qdmlines.h"
#include "radar/viewtransform.h"
#include "sector/atcfreq.h"
#include "sector/prefix.h"
#include "sector/sector.h"
#include "sector/sectorfilesdownload.h"
#include "sector/sectorloader.h"
#include "weather/weatherstate.h"
#include "net/tcpsession.h"
#include "net/sessionrecorder.h"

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

    // --- Application shell: folders, deployment, sounds, polled flags, start-up hooks ---
    oProg RKELCPR;          // program folder and data folders
    DeploySettings RDEPLOY; // network servers, web hosts, voice domain
    oSndFl RCSND;           // sound file set
    bool LCONNECTED = false; // a connection to the network server is up (network session)
    bool LREADMETAR = false; // a METAR download is running (weather)
    bool LPAINT = false;     // the radar picture is out of date
    bool LERRMSG = false;    // CERRMSG waits to be shown by the clock tick
    QString CERRMSG;
    bool LUPDPROG = false;      // the update check found a newer version
    bool LUPDDONE = false;      // the update was installed
    bool LUPDATINGPROG = false; // the update download runs
    QString CVERUP;             // published version
    QString CVERNOW;            // running version
    // Filled by the parts that own the data; unset means "nothing there yet".
    std::function<bool(const QString& profilePath)> loadProfileHook; // FLDPROF
    std::function<oClockAtis()> clockAtisHook;                       // ATIS fields for the clock line

    // ---- Profile, preferences, colour scheme (src/profile) ----
    oProfFile RCPROF;       // the current profile
    oKELCFiles RCFILES;     // the sector and colour files loaded now
    oPreferences RCPREF;    // display and behaviour preferences
    oColorScheme RCCOLSCH;  // the colours of the picture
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

    // --- Sector data -------------------------------------------------------------------
    // The loaded sector, replaced in one step by each publication of the loader.
    oSector RSECTOR;
    // Position frequencies of the sector's "[ATC]" section.
    QList<oATCFreq> AATCFREQ;
    // Airline list and downloadable sector packages, filled once per run.
    QList<oPrefix> APREFIX;
    QList<oSectorFilesDownload> ASECDWNLD;
    // Loads and re-parses RSECTOR; its failures go to the information box.
    SectorLoader& sectorLoader() { return sectorLoader_; }
    // The downloaded "info.txt": rebuilds ASECDWNLD and tells the chooser.
    void PLDSSECDWNLD(const QString& text);

    // --- network session (net/) ----------------------------------------------------------------
    // The connection, its sign-on and the line protocol: every feature sends with net.send(line)
    // and registers its handlers on net.PANTCPDATA. Its connection record is RCPROF.RCON. The
    // session keeps LCONNECTED up to date and leaves server errors in CERRMSG/LERRMSG for the
    // clock tick; a failed connect is shown at once; disconnectRequested runs its disconnect.
    // (Declared after RCPROF, RSECTOR and AATCFREQ, which it reaches through its hooks.)
    TcpSession net{&RCPROF.RCON};
    // Records the session's lines to a file (the menu's RECORD, --record FILE).
    SessionRecorder recorder{net};

    // ---- Traffic (src/traffic) ----
    // The traffic table ATRAF (traffic.ATRAF), its refresh pass and blink phases; its line
    // handlers sit on net.PANTCPDATA. Set traffic.env.RSECTOR when a sector is published.
    TrafficHub traffic;
    // ---- end traffic ----
    // ---- Communications (src/comms): panes, chats, the ATC list AATC, sound cues ----
    CommsState comms;
    SoundCues sounds{RCSND};
    SupervisorTexts supervisorTexts; // ASUPM, ASUPR: downloaded once per run
    QStringList AEXAMVID;            // examiners' member ids: downloaded once per run
    // The reference downloads, started by startedUp (null until wired).
    ReferenceJob* referenceJob = nullptr;
    // ---- end communications ----
    // --- Radar view (src/radar): the main view's pan L/T, zoom Z and centre RMAPCTR, the mouse
    // state and the zoom square being dragged ---
    ViewTransform RVIEW;
    oMouseMove RMOUSEMOVE;
    oLinePath RZOOMSQR;
    // The measuring lines (RQDMDATA, AQDMDATA) and the defined areas (ADEFAR) drawn over the map.
    QdmLines QDM;
    DefAreas ADEFAR;
    // Sets LPAINT and asks the radar view to repaint now: for every change of what it shows.
    void requestRadarRepaint();

    // ---- Weather (src/weather) and the station's ATIS (src/comms): the METAR list and its
    // download, the ATIS publication of RCPROF.RAT; wired in app/weatherlinks.cpp ----
    WeatherState weather;
    AtisState atis{RCPROF.RAT};

signals:
    void radarRepaintRequested();

signals:
    void messageRequested(const QString& message, const QString& title);

    // Application shell: steps of start-up, clock and shutdown that other parts carry out.
    void defaultsRequested();        // first show: apply the built-in defaults
    void metarDownloadRequested();   // first show and every tmrMetar tick
    void sectorChooserRequested();   // delayed start-up without "last.ini"
    void startedUp();                // delayed start-up done: reference downloads, update check
    void updateDownloadRequested();  // clock tick found LUPDPROG
    void disconnectRequested();      // closing while connected, confirmed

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

    // ---- Sector signals ----
    // ASECDWNLD changed.
    void sectorDownloadsChanged();

private:
    std::unique_ptr<PasswordStore> passwordStore_;
    quint64 colorGeneration_ = 1;
    quint64 prefsGeneration_ = 1;
    bool noKeychainReported_ = false;
    SectorLoader sectorLoader_{RSECTOR, AATCFREQ};
};

} // namespace kelm
