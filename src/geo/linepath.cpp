#include "geo/linepath.h"

#include <cmath>

#include "geo/geodesy.h"

namespace kelm {

namespace {

// Within this spread of longitude the inverse computation always converges and no distance
// can come near the visibility limit, so an unturned projection can skip both distances.
constexpr double kNearLonSpread = 90.0;

bool nearInLongitude(const oGeoPos& a, const oGeoPos& b)
{
    double d = std::fabs(a.LON - b.LON);
    if (!(d <= 720.0))
        return false;
    while (d > 180.0)
        d = std::fabs(d - 360.0);
    return d <= kNearLonSpread && std::fabs(a.LAT) <= 90.0 && std::fabs(b.LAT) <= 90.0;
}

void project(const MapFrame& frame, const oGeoPos& g, double& x, double& y)
{
    x = kMapCentre - (frame.RGEO.LON - g.LON) * frame.MAP_HORIZONTAL_RATIO;
    y = (frame.RGEO.LAT - g.LAT) * frame.MAP_VERTICAL_RATIO + kMapCentre;
}

} // namespace

void projectLinePath(const MapFrame& frame, const oGeoPos& LCTR, oLinePath& path, double NMAGVAR,
                     bool LSND)
{
    const double a = NMAGVAR + frame.NRDRROT;
    double d1 = 0, d2 = 0;
    if (a == 0 && nearInLongitude(LCTR, path.FRGEO) && nearInLongitude(LCTR, path.TOGEO)) {
        path.FRGEOV = path.FRGEO;
        path.TOGEOV = path.TOGEO;
    } else {
        // A point (both ends the same, as for labels and halo points) needs one computation.
        const bool point = path.TOGEO.LAT == path.FRGEO.LAT && path.TOGEO.LON == path.FRGEO.LON;
        const oQDM q1 = FQDM(LCTR, path.FRGEO);
        const oQDM q2 = point ? q1 : FQDM(LCTR, path.TOGEO);
        d1 = q1.DIST;
        d2 = q2.DIST;
        if (a == 0) {
            path.FRGEOV = path.FRGEO;
            path.TOGEOV = path.TOGEO;
        } else {
            // A direct computation that breaks down leaves the rest as it was.
            double lat, lon;
            if (!geoDirect(LCTR.LAT, LCTR.LON, q1.DIST, q1.BEAR + a, lat, lon))
                return;
            path.FRGEOV = oGeoPos();
            path.FRGEOV.LAT = lat;
            path.FRGEOV.LON = lon;
            if (LSND) {
                path.TOGEOV = path.TOGEO;
            } else if (point) {
                path.TOGEOV = path.FRGEOV;
            } else {
                if (!geoDirect(LCTR.LAT, LCTR.LON, q2.DIST, q2.BEAR + a, lat, lon))
                    return;
                path.TOGEOV = oGeoPos();
                path.TOGEOV.LAT = lat;
                path.TOGEOV.LON = lon;
            }
        }
    }
    project(frame, path.FRGEOV, path.FRX, path.FRY);
    project(frame, path.TOGEOV, path.TOX, path.TOY);
    // Items without a position (both ends at (0, 0)) stay hidden whatever the rotation.
    path.LVIS = !((path.FRGEOV.isZero() && path.TOGEOV.isZero())
                  || (path.FRGEO.isZero() && path.TOGEO.isZero()) || d1 > kMaxVisibleDistNm
                  || d2 > kMaxVisibleDistNm);
}

ProjectedEnd projectEnd(const MapFrame& frame, const oGeoPos& LCTR, const oGeoPos& end, double NMAGVAR)
{
    ProjectedEnd e;
    const double a = NMAGVAR + frame.NRDRROT;
    oGeoPos turned = end;
    if (!(a == 0 && nearInLongitude(LCTR, end))) {
        const oQDM q = FQDM(LCTR, end);
        e.dist = q.DIST;
        if (a != 0) {
            double lat, lon;
            if (!geoDirect(LCTR.LAT, LCTR.LON, q.DIST, q.BEAR + a, lat, lon))
                return e;
            turned = oGeoPos();
            turned.LAT = lat;
            turned.LON = lon;
        }
    }
    e.turnedLat = turned.LAT;
    e.turnedLon = turned.LON;
    project(frame, turned, e.x, e.y);
    e.ok = true;
    return e;
}

oLinePath FLINEC(const MapFrame& frame, const oGeoPos& LCTR, const oLinePath& LLNPH,
                 double NMAGVAR, bool LSND)
{
    oLinePath r = LLNPH;
    projectLinePath(frame, LCTR, r, NMAGVAR, LSND);
    return r;
}

} // namespace kelm
