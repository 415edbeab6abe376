#pragma once
// The application shell's state owner: program folders, deployment settings, the flags that the
// clock tick polls once a second, and the steps of start-up and shutdown that the windows carry
// out. Core code reports what a user can act on through FSHOWMESSAGE; the main window shows it.
#include <functional>

#include <QObject>
#include <QString>

#include "geo/hooklist.h"
#include "app/clocktick.h"
#include "app/datafolder.h"
#include "app/deploysettings.h"
#include "app/prog.h"

namespace kelm {

class AppShell : public QObject {
    Q_OBJECT
public:
    explicit AppShell(QObject* parent = nullptr);

    // The shared non-modal information box (title "INFO" or "ERROR" by convention).
    void FSHOWMESSAGE(const QString& message, const QString& title);
    // The box closes if it still shows a message of this title (one that no longer holds).
    void withdrawMessage(const QString& title) { emit messageWithdrawn(title); }

    oProg RKELCPR;          // program folder and data folders
    InstallLayout RINSTALL; // how the program was installed (main() sets it)
    DeploySettings RDEPLOY; // network servers, web hosts, voice domain
    bool LERRMSG = false;   // CERRMSG waits to be shown by the clock tick
    QString CERRMSG;
    bool LUPDPROG = false;      // the update check found a newer version
    bool LUPDDONE = false;      // the update was installed
    bool LUPDATINGPROG = false; // the update download runs
    QString CVERUP;             // published version
    QString CVERNOW;            // running version

    // Set by the composition root (Client): FLDPROF, the ATIS fields of the clock line, and the
    // update download that the clock tick starts when LUPDPROG is found (not built yet: unset,
    // and reported as not available).
#define KELM_SHELL_HOOKS(X)                                                                                            \
    X(loadProfileHook, bool(const QString& profilePath), "")                                                           \
    X(clockAtisHook, oClockAtis(), "")                                                                                 \
    X(updateDownloadHook, void(), "the program update")
    KELM_SHELL_HOOKS(KELM_HOOK_MEMBER)
    template <class Shell, class Visit>
    static void forEachHook(Shell& hooks, Visit&& visit)
    {
        KELM_SHELL_HOOKS(KELM_HOOK_VISIT)
    }

    // Requests that the windows and the other subsystems carry out.
    void requestDefaults() { emit defaultsRequested(); }
    void requestMetarDownload() { emit metarDownloadRequested(); }
    void requestSectorChooser() { emit sectorChooserRequested(); }
    void requestProfileChooser() { emit profileChooserRequested(); }
    void requestDisconnect() { emit disconnectRequested(); }
    void announceStartedUp() { emit startedUp(); }

signals:
    void messageRequested(const QString& message, const QString& title);
    void messageWithdrawn(const QString& title);
    void defaultsRequested();       // first show: apply the built-in defaults
    void metarDownloadRequested();  // first show and every tmrMetar tick
    void sectorChooserRequested();  // start-up without "last.ini", or connecting without a sector
    void profileChooserRequested(); // the PROFILE menu's OPEN
    void disconnectRequested();     // closing while connected, confirmed
    void startedUp();               // delayed start-up done: reference downloads
};

} // namespace kelm
