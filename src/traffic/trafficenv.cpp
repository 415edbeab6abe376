#include "traffic/trafficenv.h"

#include <QDateTime>

#include "profile/preferences.h"
#include "profile/proffile.h"
#include "sector/sector.h"
#include "traffic/routenames.h"

namespace kelm {

qint64 TrafficEnv::nowMs() const
{
    return now ? now() : QDateTime::currentMSecsSinceEpoch();
}

QString TrafficEnv::ownCall() const
{
    if (RCON)
        return RCON->CALLS;
    return RCPROF ? RCPROF->RCON.CALLS : QString();
}

qint32 TrafficEnv::atisTransitionAltitude() const
{
    if (!RCPROF)
        return 0;
    bool ok = false;
    const int v = RCPROF->RAT.NTRNSA.trimmed().toInt(&ok);
    return ok ? v : 0;
}

MapFrame TrafficEnv::frame() const
{
    MapFrame f;
    if (RSECTOR) {
        // The centre's degrees only: the projection reads nothing else, and a copy of its texts
        // would have every thread of the refresh pass count references on the same strings.
        f.RGEO.LAT = RSECTOR->RGEO.LAT;
        f.RGEO.LON = RSECTOR->RGEO.LON;
        f.MAP_HORIZONTAL_RATIO = RSECTOR->MAP_HORIZONTAL_RATIO;
        f.MAP_VERTICAL_RATIO = RSECTOR->MAP_VERTICAL_RATIO;
    }
    if (RCPREF)
        f.NRDRROT = RCPREF->NRDRROT;
    return f;
}

const RouteNames* TrafficEnv::routeNames() const
{
    if (!RSECTOR)
        return nullptr;
    if (!routeNames_ || !routeNames_->builtFrom(*RSECTOR))
        routeNames_ = std::make_shared<const RouteNames>(*RSECTOR);
    return routeNames_.get();
}

double TrafficEnv::NVAR() const
{
    return RSECTOR ? RSECTOR->NVAR : 0.0;
}

} // namespace kelm
