#pragma once
// The traffic subsystem's run-time state on the core object: the traffic table ATRAF, what its
// operations read (TrafficEnv), the refresh timer tmrTraf and the blink phases of targets
// (tmrBlink, tmrSQKID). attach() registers the handlers of "@", "$FP", "#DP" and "#DA" on the
// session's dispatcher and runs the timers while connected.
#include <QObject>
#include <QThreadPool>
#include <QTimer>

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

    TrafficTable ATRAF;
    TrafficEnv env;
    bool LBLINK = false;    // blink phase of transfer indications (tmrBlink)
    bool LSQKIDENT = false; // blink phase of ident indications (tmrSQKID)

    // Registers the line handlers on the session and follows its connection state.
    void attach(TcpSession& session);

    // --- operations (the line handlers and what windows call) -------------------------------
    oTraffic* PANTCPTRAF(const QString& text);
    void PDELTRAF(const QString& text);
    oTraffic* PANTCPFLPL(const QString& text);
    RefreshResult PTRAFREFR();
    void PTRAFSPDVCT(const QString& call);
    void PSETROUTE(const QString& call);
    // The reply to the full-name query: "$CR" pilot ":" asker ":RN:" name (text after "$CR").
    // True when it was such a reply for a traffic.
    bool takeNameReply(const QString& text);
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
    void repaintRequested();           // the targets changed: the picture is out of date
    void tableChanged();               // a traffic was added or removed
    void flightPlanChanged(const QString& call);
    void refreshed();                  // one refresh pass ran (traffic manager lists follow)

private:
    // The refresh pass's helper threads: a sector load on the global pool must not hold it up.
    QThreadPool refreshPool_;
    QTimer tmrTraf_;
    QTimer tmrBlink_;
    QTimer tmrSQKID_;
};

} // namespace kelm
