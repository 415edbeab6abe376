#pragma once
// The traffic subsystem's run-time state on the core object: the traffic table ATRAF, what its
// operations read (TrafficEnv), the refresh timer tmrTraf and the blink phases of targets
// (tmrBlink, tmrSQKID). attach() registers the handlers of "@", "$FP", "#DP" and "#DA" on the
// session's dispatcher and runs the timers while connected.
//
// The hub is the table's only writer: the line handlers, the refresh pass and every window go
// through its commands, and each command tells what it changed by row: added, removed,
// changed(call, what) with TrafficWhat bits, selectionChanged. Windows and painters get the
// table read-only; what belongs to one view (label places, hit boxes) stays in that view.
// A new command is a method here that writes the record, then emits changed() with its bit.
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>

#include <functional>

#include "traffic/trafficchange.h"
#include "traffic/trafficenv.h"
#include "traffic/trafficrefresh.h"
#include "traffic/traffictable.h"

namespace kelm {

class TcpSession;

class TrafficHub : public QObject {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 1500;
    static constexpr int kBlinkMs = 400;
    static constexpr int kIdentBlinkMs = 600;

    explicit TrafficHub(QObject* parent = nullptr);

    const TrafficTable& table() const { return ATRAF; }
    TrafficEnv env;
    bool LBLINK = false;    // blink phase of transfer indications (tmrBlink)
    bool LSQKIDENT = false; // blink phase of ident indications (tmrSQKID)

    // Registers the line handlers on the session and follows its connection state.
    void attach(TcpSession& session);

    // --- the line handlers -------------------------------------------------------------------
    const oTraffic* PANTCPTRAF(const QString& text) { return applyReport(text); }
    void PDELTRAF(const QString& text);
    const oTraffic* PANTCPFLPL(const QString& text) { return applyFlightPlan(text); }
    // The reply to the full-name query: "$CR" pilot ":" asker ":RN:" name (text after "$CR").
    // True when it was such a reply for a traffic.
    bool takeNameReply(const QString& text);

    // --- commands ------------------------------------------------------------------------------
    // An "@" report (text after the prefix): added, or changed(Report). Null when not taken.
    const oTraffic* applyReport(const QString& text);
    // A "$FP" flight plan (text after the prefix): changed(FlightPlan) of its traffic.
    const oTraffic* applyFlightPlan(const QString& text);
    // Removes that traffic (removed); false when there is none.
    bool remove(const QString& call);
    // The one selected aircraft (an empty or unknown call sign: none). selectionChanged and
    // changed(Selection) of each record whose LSEL flips, nothing when it is already so.
    void select(const QString& call);
    // The selected aircraft's call sign; empty when none.
    QString selected() const { return selected_; }
    // The coordination fields of the label; false when there is no such traffic or no change.
    // Texts are cut to their field widths.
    bool setOwner(const QString& call, const QString& OWNBY);
    bool setTransfer(const QString& call, const QString& TRANS);
    enum class Clearance { Level, Speed, Waypoint, Squawk }; // CALT, CSPD, CWP, CSSR
    bool setClearance(const QString& call, Clearance which, const QString& value);
    bool setName(const QString& call, const QString& CNM);
    // The traffic buttons of the toggle bar, on the selected aircraft: true when any changed.
    bool stepHalo(bool up);
    bool stepRings(bool add);
    bool toggleRoutes();   // Tab: the selected aircraft's route on or off (times filled at once)
    bool routesOff();      // "CLR": no route shown
    void speedVectors();   // every vector for the current vector time
    // Targets a paint found on standby are taken off the picture (LVIS false).
    void hideStandby(const QStringList& calls);
    RefreshResult PTRAFREFR();
    void PTRAFSPDVCT(const QString& call);
    void PSETROUTE(const QString& call);
    // The disconnect: the table empties and the timers stop.
    void clear();
    // Another sector: the table empties, the timers keep running and the next reports refill it.
    void emptyTable();

    QTimer& tmrTraf() { return tmrTraf_; }
    QTimer& tmrBlink() { return tmrBlink_; }
    QTimer& tmrSQKID() { return tmrSQKID_; }
    void startTimers();
    void stopTimers();

signals:
    // Row signals: after the change, with the record (or, for removed, its key) as it is now.
    void added(const QString& call);
    void removed(const QString& call);
    void cleared();                    // every row went at once
    void changed(const QString& call, quint32 what); // TrafficWhat bits
    void selectionChanged(const QString& call);      // the selected call sign; empty: none
    // A refresh pass ran: positions, levels, situations and alerts of any row may have changed
    // (told once for the pass, not row by row).
    void refreshed();
    void repaintRequested();           // the targets changed: the picture is out of date
    void tableChanged();               // a traffic was added or removed
    void flightPlanChanged(const QString& call);

private:
    // The one way a command writes a text field of a record: cut to its width, told as
    // changed(call, what) (and repainted when the picture shows it) only when it changed.
    bool writeText(const QString& call, QString& (*field)(oTraffic&), const QString& value, int width, quint32 what,
        bool drawn = true);
    // A change of the selected aircraft's display fields, told as changed(Display).
    bool onSelected(const std::function<bool(TrafficTable&)>& op);

    TrafficTable ATRAF;
    QString selected_;
    // The refresh pass's helper threads: a sector load on the global pool must not hold it up.
    QThreadPool refreshPool_;
    QTimer tmrTraf_;
    QTimer tmrBlink_;
    QTimer tmrSQKID_;
};

} // namespace kelm
