#pragma once
// kelm-sim's network core: accepts controllers over TCP, signs them on against the members file
// and routes lines between stations. Simulated pilots join the same core in-process through
// addStation()/receive(), so they and any number of controllers share one server.
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>

#include <memory>
#include <vector>

#include "memberstore.h"
#include "querypacer.h"
#include "signongate.h"
#include "simstation.h"
#include "simtext.h"

namespace kelm::sim {

class SimLog;
class TcpStation;

struct SimServerOptions {
    int signOnTimeoutMs = 30000;   // a connection that does not sign on is closed
    int silenceTimeoutMs = 60000;  // a signed-on controller that sends nothing leaves
    int maxConnections = 256;
    int relayLinesPerSecond = 500; // per remote station; more is not passed on
    // Queries the server answers itself, per remote station: more wait for the next second,
    // up to the backlog.
    int serverQueriesPerSecond = 1000;
    int maxQueryBacklog = 20000;
    qint64 maxQueryBacklogBytes = 1024 * 1024; // per station: the text of its waiting queries
    SignOnLimits signOn;
    qsizetype maxPendingOutput = 4 * 1024 * 1024; // a peer that does not read is dropped
    int maxAtisLines = 20;
};

// "$ER" codes of kelm-sim (all shown by the client).
enum SimError {
    kErrCallsignInUse = 1,
    kErrCallsignInvalid = 2,
    kErrUnknownMember = 3,
    kErrInvalidPassword = 6,
    kErrSignOnTimeout = 12,
    kErrSignOnFailed = 13, // also: too many connections or attempts from one address
};

class SimServer : public QObject {
    Q_OBJECT
public:
    explicit SimServer(MemberStore members, QObject* parent = nullptr);
    ~SimServer() override;

    void setOptions(const SimServerOptions& o);
    void setLog(SimLog* log) { log_ = log; }
    // METAR lines for "&D" requests, keyed by station code (first four characters of each line).
    void setMetarLines(const QStringList& lines);

    bool listen(const QHostAddress& address, quint16 port, QString* error = nullptr);
    quint16 port() const { return tcp_.serverPort(); }
    void close();

    // --- in-process stations (simulated pilots) ---------------------------------------------
    // Joins a station that is already signed on; false when its call sign is taken.
    bool addStation(SimStation* station);
    // The station leaves; the others are told ("#DP"/"#DA").
    void removeStation(SimStation* station);
    // A line from a station, routed as if it came over the network.
    void receive(SimStation* from, const QString& line);

    // A line that comes from no station on this server (a recording played back): to every
    // signed-on controller.
    void broadcast(const QString& line);

    SimStation* station(const QString& callsign) const;
    QList<SimStation*> stations() const;
    int connectionCount() const { return int(connections_.size()); }
    quint64 droppedLines() const { return droppedLines_; }
    // Password checks run so far.
    quint64 passwordChecks() const { return gate_.checksRun(); }

signals:
    void stationJoined(const QString& callsign);
    void stationLeft(const QString& callsign);

private:
    friend class TcpStation;

    void onNewConnection();
    void onTcpLine(TcpStation* s, const QString& line);
    void onTcpClosed(TcpStation* s);
    void signOn(TcpStation* s, const QString& text);
    void finishSignOn(TcpStation* s, const QString& text);
    void refuse(TcpStation* s, int code, const QString& text1, const QString& text2);
    void registerStation(SimStation* s);
    void leave(SimStation* s);
    void checkTimeouts();

    void sendTo(SimStation* to, const QString& line);
    void relayToOthers(SimStation* from, const QString& line, bool atcOnly);
    bool withinBudget(SimStation* from);
    void route(SimStation* from, const QString& line);
    void drop(SimStation* from, const QString& line, const char* why);

    void onStationReport(SimStation* from, const QString& line);
    void onPilotReport(SimStation* from, const QString& line);
    void onText(SimStation* from, const QString& line);
    void onQuery(SimStation* from, const QString& line);
    void onReply(SimStation* from, const QString& line);
    void onAtis(SimStation* from, const QString& line, bool clear);
    void onMetarRequest(SimStation* from, const QString& line);

    MemberStore members_;
    SimServerOptions options_;
    SignOnGate gate_;
    QueryPacer queries_;
    SimLog* log_ = nullptr;
    QTcpServer tcp_;
    QTimer timeoutTimer_;
    std::vector<TcpStation*> connections_; // owned; deleted with deleteLater() once closed
    QHash<QString, SimStation*> byCall_; // upper-case call sign -> registered station
    QHash<QString, TcpStation*> reserved_; // call signs of sign-ons in progress
    QHash<QString, QString> metar_;
    QueryLedger relayed_; // queries passed on, awaiting their "$CR"
    BayLedger bay_;       // bay negotiations in progress
    static constexpr int kReadbackMs = 1500;
    quint64 droppedLines_ = 0;
};

} // namespace kelm::sim
