#pragma once
// What the traffic operations read and call besides the traffic table: the loaded sector, the
// preferences and profile, the outgoing queue, the clock, and the hooks into other subsystems
// (ATC list, gates, QDM lines, sounds, windows). The owner fills it once; a hook left empty
// does nothing. Everything runs on the GUI thread, except that the refresh pass may work out
// geodesics on the threads of `pool` while it waits for them; hooks are always called on the
// GUI thread.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "geo/hooklist.h"
#include "geo/linepath.h"

class QThreadPool;

namespace kelm {

struct oSector;
struct oPreferences;
struct oProfFile;
struct oConnection;
struct oTraffic;
class TrafficTable;
class RouteNames;

// name, signature, the planned feature that sets it ("" when built: the wiring must set it)
#define KELM_TRAFFIC_HOOKS(X)                                                                                          \
    /* PDELTRAF for a call sign that is no traffic: remove that ATC station; true when one was. */                    \
    X(removeAtc, bool(const QString& call), "")                                                                        \
    /* Call signs of ATC stations whose last report is more than 25 whole seconds old. */                             \
    X(agedAtc, QStringList(qint64 nowMs), "")                                                                          \
    /* Gate occupancy: clear all occupants; mark the gates within 0.018 NM of a position. */                          \
    X(clearGates, void(), "")                                                                                          \
    X(occupyGates, void(const oGeoPos& pos, const QString& call), "")                                                  \
    X(gatesRefreshed, void(), "")                                                                                      \
    /* QDM lines whose ends name this traffic follow its new position. */                                             \
    X(qdmFollow, void(const oTraffic& t), "")                                                                          \
    /* The conflict sound (sound 8). */                                                                               \
    X(conflictSound, void(), "")                                                                                       \
    /* A report was taken for this traffic (traffic manager strip, exam record). */                                   \
    X(reportTaken, void(oTraffic& t), "traffic manager strips and the exam record")                                    \
    /* The table changed (traffic added or removed): lists showing it refresh. */                                     \
    X(tableChanged, void(), "")                                                                                        \
    /* The picture is out of date and the view should repaint. */                                                     \
    X(repaint, void(), "")                                                                                             \
    /* A flight plan arrived for this traffic (windows showing it refresh). */                                        \
    X(flightPlanTaken, void(oTraffic& t), "")                                                                          \
    /* The supervisor's pending information request (its call sign), filled from "$FP". */                            \
    X(infoRequestPlan, void(const QString& call, const QString& dep, const QString& arr),                             \
        "the supervisor's information requests")                                                                       \
    /* The operator name of the airline whose three-letter code this is (FGETPREFIX); empty when none. */             \
    X(airlineName, QString(const QString& code), "")

struct TrafficHooks {
    KELM_TRAFFIC_HOOKS(KELM_HOOK_MEMBER)
};
KELM_HOOK_VISITORS(TrafficHooks, KELM_TRAFFIC_HOOKS)

struct TrafficEnv {
    TrafficTable* ATRAF = nullptr;
    const oSector* RSECTOR = nullptr;   // null before a sector is loaded
    const oPreferences* RCPREF = nullptr;
    const oProfFile* RCPROF = nullptr;  // ATIS transition altitude; own call sign when RCON is unset
    const oConnection* RCON = nullptr;  // the session's connection record: own call sign
    std::function<void(const QString& line)> send;
    std::function<qint64()> now;        // milliseconds since the epoch; the system clock when empty
    QThreadPool* pool = nullptr;        // helpers for the refresh pass; null: the calling thread alone
    TrafficHooks hooks;

private:
    mutable std::shared_ptr<const RouteNames> routeNames_;
public:

    qint64 nowMs() const;
    QString ownCall() const;
    // NTRNSA of the station's ATIS as a number, 0 when it is none.
    qint32 atisTransitionAltitude() const;
    // The projection frame of the loaded sector (the default frame without one).
    MapFrame frame() const;
    double NVAR() const;
    // Name look-ups of the loaded sector for routes, rebuilt when the sector changes; null
    // without a sector.
    const RouteNames* routeNames() const;
    void queue(const QString& line) const
    {
        if (send)
            send(line);
    }
};

} // namespace kelm
