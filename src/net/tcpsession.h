#pragma once
// The network session (clTCP and its sign-on): opens and closes the connection, signs on with
// "#AA", answers the server's "!S", takes the rating and supervisor level from "!R", shows server
// errors, answers "INF" queries and sends the own-station report every 15 s. Everything runs on
// the GUI thread; the socket is asynchronous, so a queued line goes out at once.
//
// The session knows nothing of traffic or sectors: what it needs from them it asks through
// TcpSessionHooks, what it changes elsewhere it announces through signals.
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

#include "geo/hooklist.h"
#include "net/connection.h"
#include "net/infotext.h"
#include "net/lineconnection.h"
#include "net/protocollog.h"
#include "net/reconnector.h"
#include "net/tcpdispatcher.h"

namespace kelm {

struct StationPoint {
    double lat = 0;
    double lon = 0;
};

// name, signature, the planned feature that sets it ("" when built: the wiring must set it)
#define KELM_SESSION_HOOKS(X)                                                                                          \
    /* Whether a sector is loaded (the connect step needs one); unset counts as loaded. */                            \
    X(sectorLoaded, bool(), "")                                                                                        \
    /* The sector's frequency of a position call sign (AATCFREQ), and whether it has any. */                          \
    X(positionFrequency, QString(const QString& position), "")                                                         \
    X(hasPositionFrequencies, bool(), "")                                                                              \
    /* On connect: the sector's airport line whose description equals code (the first four */                        \
    /* characters of the call sign; the last match) becomes the centre point LCTRPNT. */                              \
    X(centreOnAirport, void(const QString& code), "")                                                                  \
    /* The centre point LCTRPNT, reported as the station's position. */                                               \
    X(centrePoint, StationPoint(), "")                                                                                 \
    /* The larger of the two horizontal radar ranges, and setting both after registration. */                         \
    X(visibilityRange, int(), "")                                                                                      \
    X(setRadarRanges, void(int range), "")                                                                             \
    /* Whether a member id is one of the examiners (AEXAMVID). */                                                     \
    X(isExaminer, bool(const QString& vid), "")                                                                        \
    /* Opens the voice client's address (set by the window layer; nothing is opened without it). */                   \
    X(openUrl, void(const QUrl& url), "")

struct TcpSessionHooks {
    KELM_SESSION_HOOKS(KELM_HOOK_MEMBER)
};
KELM_HOOK_VISITORS(TcpSessionHooks, KELM_SESSION_HOOKS)

class TcpSession : public QObject {
    Q_OBJECT
public:
    enum class State { Disconnected, Connecting, SigningOn, Registered };
    Q_ENUM(State)

    static constexpr int kFirstReportMs = 1000;
    static constexpr int kReportMs = 15000;
    // A server that takes the connection but never answers the sign-on is given up on.
    static constexpr int kSignOnTimeoutMs = 30000;

    // record: the connection record to use (the profile's RCON); without one the session keeps
    // its own.
    explicit TcpSession(oConnection* record = nullptr, QObject* parent = nullptr);
    ~TcpSession() override;

    void setHooks(TcpSessionHooks hooks) { hooks_ = std::move(hooks); }
    TcpSessionHooks& hooks() { return hooks_; }
    const TcpSessionHooks& hooks() const { return hooks_; }
    void setSystemFacts(const oSystemFacts& f) { facts_ = f; }
    void setSignOnTimeout(int ms) { signOnTimer_.setInterval(ms); }

    // --- operations -------------------------------------------------------------------------
    // Opens the connection to RCON.CADDR:RCON.PORT (the loopback host when CADDR is empty).
    // Refused, with connectFailed, while a sign-on field holds ":" or a line break.
    void connectToServer();
    // The controller's disconnect: closes the connection and asks the owners to empty the
    // traffic, ATC and QDM-line lists (listsCleared). It also ends any reconnecting.
    void disconnectFromServer();
    // Queues one line on RCTCPCOM (written at once while connected).
    void send(const QString& line);

    // --- handlers of the session's own families (registered on PANTCPDATA) ------------------
    void PANTCPSIGN(const QString& text);
    void PANTCPREG(const QString& text);
    void PANTCPERR(const QString& text);
    void PANTCPREQ(const QString& text);
    // One tick of the own-station report.
    void tmrTCPRefrPosTimer();
    QString stationReportLine() const;

    State state() const { return state_; }
    LineConnection& clTCP() { return clTCP_; }
    // The last lines in and out, as the log shows them (the inspector, the diagnostics bundle).
    const ProtocolLog& protocolLog() const { return log_; }
    QTimer& tmrTCPRefrPos() { return tmrTCPRefrPos_; }
    // Connects again by itself after a loss (not after the controller's disconnect).
    Reconnector& reconnector() { return reconnector_; }
    const Reconnector& reconnector() const { return reconnector_; }

    // --- state --------------------------------------------------------------------------------
    TcpDispatcher PANTCPDATA;
private:
    oConnection ownRecord_;
public:
    oConnection& RCON;              // the connection record of the profile in use
    QList<oServer> ASERVER;         // network servers ("SHARD1", "SHARD2")
    QList<oServer> AVCSERVER;       // voice servers (downloaded)
    bool LCONNECTED = false;
    // Filled by the registration ("!R"); the profile keeps them.
    int NRATE = 0;
    QString CRATE;
    QString PUBIP;
    QString CINFOTEXT;
    bool LISEXAM = false;

signals:
    void stateChanged(kelm::TcpSession::State state);
    void connectedChanged(bool connected);   // LCONNECTED changed
    void connecting();                       // start the blink timers
    void connected();                        // clTCPConnected done: start the refresh pass
    // The connection could not be opened, or the server never answered the sign-on.
    void connectFailed(const QString& message);
    void listsCleared();                     // the disconnect step: empty traffic, ATC, QDM lines
    void disconnected(const QString& line);  // clTCPDisconnected: the line for the box
    // The server or the network closed the connection (not the controller): the message for the
    // information box. Reconnecting has started when this is emitted.
    void connectionLost(const QString& message);
    void registered();                       // "!R" taken: rating, level, information text
    // A server error's text (CERRMSG); shown == true when its code is one the controller sees
    // (LERRMSG), titled "ERROR".
    void serverError(const QString& text, bool shown);
    void firstStationReport();               // the first METAR check
    void primaryFrequencyChanged(const QString& frequency); // the dialog set CFREQ1 from the sector
    void lineReceived(const QString& line);  // for logs
    void lineSent(const QString& line);      // for logs (the password is redacted)

public:
    // A line read from the connection: logged, dispatched; a line no handler takes is counted,
    // and the first of its prefix in a session is shown in the protocol log and the program's log.
    void takeLine(const QString& line);

private:
    void setState(State s);
    void setConnected(bool on);
    void closeSession(); // the disconnect step shared by the controller's disconnect and a loss
    void clTCPConnected();
    // Writes `line`; logs, the inspector and recordings see `shown` instead.
    void sendLine(const QString& line, const QString& shown);
    void clTCPDisconnected();
    void signOnTimedOut();

    LineConnection clTCP_;
    ProtocolLog log_;
    QTimer tmrTCPRefrPos_;
    QTimer signOnTimer_;
    TcpSessionHooks hooks_;
    oSystemFacts facts_;
    State state_ = State::Disconnected;
    int registeredRange_ = 0;
    bool logLines_ = false;
    Reconnector reconnector_{*this};
};

} // namespace kelm
