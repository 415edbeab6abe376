/*
 * Position reports land in a record's pending report RPOST; only the first one is also copied
 * straight to the displayed RPOS, with the history filled and the map position projected. Speed
 * vectors are built from the displayed report and the two newest history points. The costly
 * geodesics can be worked out ahead by pointGeodesics and speedVectorGeodesics, which touch no
 * record. The projecting functions take such a result only when its inputs match their own bit for
 * bit, and otherwise compute it.
 */
#include "traffic/trafficupdate.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "traffic/trafficstates.h"
#include "geo/bitstring.h"
#include "geo/geodesy.h"
#include "net/clientquery.h"
#include "net/protocolnames.h"
#include "net/stationleft.h"
#include "profile/preferences.h"
#include "traffic/pilotreport.h"
#include "traffic/traffictable.h"

namespace kelm {

namespace {

// What FLINEC does for a path whose two ends are one point and whose second end stays
// unturned (LSND), with one geodesic pair instead of two: it runs for every report.
bool nearInLongitude(const oGeoPos& a, const oGeoPos& b)
{
    double d = std::fabs(a.LON - b.LON);
    // Written as a negated test so that NaN is turned away too; the bound also keeps the loop
    // below short. Longitudes 350 and -20 differ by 370, which folds to 10 and counts as near.
    if (!(d <= 720.0))
        return false;
    while (d > 180.0)
        d = std::fabs(d - 360.0);
    return d <= 90.0 && std::fabs(a.LAT) <= 90.0 && std::fabs(b.LAT) <= 90.0;
}

void mapPoint(const MapFrame& f, const oGeoPos& g, double& x, double& y)
{
    // A point at the map centre lands on kMapCentre on both axes. With a positive vertical ratio,
    // a point further north gets a smaller y.
    x = kMapCentre - (f.RGEO.LON - g.LON) * f.MAP_HORIZONTAL_RATIO;
    y = (f.RGEO.LAT - g.LAT) * f.MAP_VERTICAL_RATIO + kMapCentre;
}


// What FLINEC does for a speed vector (both ends turned), with the first end's geodesics taken
// from `start` and the second's from `end` when they were made from the same inputs.
void projectSpeedVector(const MapFrame& f, double NVAR, oLinePath& path, const ProjectedStart* start,
    const ProjectedStart* end)
{
    const oGeoPos& LCTR = f.RGEO;
    const double a = NVAR + f.NRDRROT;
    double d1 = 0, d2 = 0;
    // With no turn and both ends near, no geodesic is needed: d1 and d2 stay 0, so the distance
    // limit below cannot hide the vector.
    if (a == 0 && nearInLongitude(LCTR, path.FRGEO) && nearInLongitude(LCTR, path.TOGEO)) {
        path.FRGEOV = path.FRGEO;
        path.TOGEOV = path.TOGEO;
    } else {
        // hasQdm is tested as well as the inputs, since a kept result for a near, unturned point
        // carries its inputs but no solution.
        const bool known = start && start->hasQdm && start->sameInputs(LCTR, path.FRGEO, a);
        const oQDM q1 = known ? start->qdm : FQDM(LCTR, path.FRGEO);
        const bool endKnown = end && end->hasQdm && end->sameInputs(LCTR, path.TOGEO, a);
        const oQDM q2 = endKnown ? end->qdm : FQDM(LCTR, path.TOGEO);
        d1 = q1.DIST;
        d2 = q2.DIST;
        // Without a turn the ends are drawn where they are; the two inverse solutions were needed
        // only for the distances.
        if (a == 0) {
            path.FRGEOV = path.FRGEO;
            path.TOGEOV = path.TOGEO;
        } else {
            // An end turned by the rotation: taken from what was kept for it, or computed. A
            // direct computation that breaks down leaves the rest as it was.
            auto turn = [&](const ProjectedStart* kept, const oQDM& q, oGeoPos& out) {
                double lat = 0, lon = 0;
                bool ok;
                if (kept && kept->hasDirect) {
                    ok = kept->directOk;
                    lat = kept->turnedLat;
                    lon = kept->turnedLon;
                } else {
                    // Keeping the distance and adding the turn to the bearing rotates the point
                    // about the map centre: bearing 40 with a turn of 15 is placed at 55.
                    ok = geoDirect(LCTR.LAT, LCTR.LON, q.DIST, q.BEAR + a, lat, lon);
                }
                if (ok) {
                    out = oGeoPos();
                    out.LAT = lat;
                    out.LON = lon;
                }
                return ok;
            };
            // The far end is not tried once the start has failed. After either failure the map
            // coordinates and LVIS keep their earlier values.
            if (!turn(known ? start : nullptr, q1, path.FRGEOV) || !turn(endKnown ? end : nullptr, q2, path.TOGEOV))
                return;
        }
    }
    mapPoint(f, path.FRGEOV, path.FRX, path.FRY);
    mapPoint(f, path.TOGEOV, path.TOX, path.TOY);
    path.LVIS = !((path.FRGEOV.isZero() && path.TOGEOV.isZero()) || (path.FRGEO.isZero() && path.TOGEO.isZero())
        || d1 > kMaxVisibleDistNm || d2 > kMaxVisibleDistNm);
}

} // namespace

bool ProjectedStart::sameInputs(const oGeoPos& ctr, const oGeoPos& pos, double a) const
{
    // Comparing bits rather than values keeps 0.0 and -0.0 apart and lets a NaN match the same
    // NaN, so a match means the computation would have had identical input.
    auto same = [](double x, double y) { return std::bit_cast<quint64>(x) == std::bit_cast<quint64>(y); };
    return same(ctrLat, ctr.LAT) && same(ctrLon, ctr.LON) && same(lat, pos.LAT) && same(lon, pos.LON)
        && same(turn, a);
}

// Does only the work the turn calls for: an unturned near point sets neither flag, an unturned far
// one gets the inverse solution for its distance, and a turned one gets the inverse and then the
// direct solution built on it.
ProjectedStart pointGeodesics(const MapFrame& f, double NVAR, const oGeoPos& pos)
{
    const oGeoPos& LCTR = f.RGEO;
    ProjectedStart g;
    g.ctrLat = LCTR.LAT;
    g.ctrLon = LCTR.LON;
    g.lat = pos.LAT;
    g.lon = pos.LON;
    // This sum has to be formed just as the callers form theirs, or sameInputs would miss on a
    // rounding difference.
    g.turn = NVAR + f.NRDRROT;
    if (g.turn == 0 && nearInLongitude(LCTR, pos))
        return g;
    g.hasQdm = true;
    g.qdm = FQDM(LCTR, pos);
    if (g.turn != 0) {
        g.hasDirect = true;
        g.directOk = geoDirect(LCTR.LAT, LCTR.LON, g.qdm.DIST, g.qdm.BEAR + g.turn, g.turnedLat, g.turnedLon);
    }
    return g;
}

void projectTrafficPosition(const TrafficEnv& env, oLinePath& path, ProjectedStart* keep, const ProjectedStart* ahead)
{
    const MapFrame f = env.frame();
    const double NVAR = env.NVAR();
    // Cleared first, so that the early return below leaves no stale geodesics with the caller.
    if (keep)
        *keep = ProjectedStart();
    // The single-geodesic shortcut holds only while both ends are one point; other paths go
    // through the general projection.
    if (path.FRGEO.LAT != path.TOGEO.LAT || path.FRGEO.LON != path.TOGEO.LON) {
        projectLinePath(f, f.RGEO, path, NVAR, true);
        return;
    }
    const ProjectedStart g = ahead && ahead->sameInputs(f.RGEO, path.FRGEO, NVAR + f.NRDRROT)
        ? *ahead
        : pointGeodesics(f, NVAR, path.FRGEO);
    // Stored before the failure check, so a direct solution that broke down is handed on as well
    // and is not tried again for the speed vector.
    if (keep)
        *keep = g;
    double d = 0;
    // A missing direct solution means there is no turn. If the inverse is missing too, the point
    // is near and the distance stays 0.
    if (!g.hasQdm || !g.hasDirect) {
        path.FRGEOV = path.FRGEO;
        path.TOGEOV = path.TOGEO;
        d = g.hasQdm ? g.qdm.DIST : 0;
    } else {
        d = g.qdm.DIST;
        if (!g.directOk)
            return;
        path.FRGEOV = oGeoPos();
        path.FRGEOV.LAT = g.turnedLat;
        path.FRGEOV.LON = g.turnedLon;
        // Only the first end is turned; the second keeps its plain position.
        path.TOGEOV = path.TOGEO;
    }
    mapPoint(f, path.FRGEOV, path.FRX, path.FRY);
    mapPoint(f, path.TOGEOV, path.TOX, path.TOY);
    path.LVIS = !((path.FRGEOV.isZero() && path.TOGEOV.isZero()) || (path.FRGEO.isZero() && path.TOGEO.isZero())
        || d > kMaxVisibleDistNm);
}

oTraffic* PANTCPTRAF(const TrafficEnv& env, const QString& text)
{
    if (!env.ATRAF)
        return nullptr;
    const oPilotReport r = parsePilotReport(text);
    // The key is kept at its field width; looking up the cut text keeps a long call sign on one record.
    const QString call = r.callsign.left(kCallMax);
    if (call.isEmpty())
        return nullptr;

    oTraffic* t = env.ATRAF->find(call);
    const bool isNew = t == nullptr;
    if (isNew) {
        t = env.ATRAF->append(call);
        if (!t)
            return nullptr;
    }

    // Texts that did not change keep the string the displayed report shares: taking a fresh
    // copy of each at every report would free the old one at the next promotion.
    auto keepOrTake = [](QString& to, const QString& from) {
        if (to != from)
            to = from;
    };
    oTrafPos& p = t->RPOST;
    keepOrTake(p.SQKID, r.mode);
    keepOrTake(p.CSSR, r.squawk);
    t->NRATE = r.rating;
    p.RGEO = oGeoPos();
    p.RGEO.LAT = r.lat;
    p.RGEO.LON = r.lon;
    p.NALT = r.alt;
    p.NSPD = r.speed;
    const oPackedAttitude a = decodePacked(r.packed);
    // The bit string is rebuilt only when it is not 32 characters long or no longer encodes the
    // packed value, which spares an allocation for an unchanged attitude.
    if (p.CPS.size() != 32 || quint32(FBINTOINT(p.CPS)) != r.packed)
        p.CPS = FINTTOBIN(r.packed);
    p.NPTCH = a.NPTCH;
    p.NBNK = a.NBNK;
    p.NHDG = a.NHDG;
    p.LONGR = a.LONGR;
    // Stamped with the local time of receipt, not with a time from the line.
    p.NTM = env.nowMs();
    // Stored before the altitude test because that adds it. With a transition altitude of 18000
    // and a difference of -200, 18500 becomes 18300, while exactly 18000 stays. The sum is made in
    // 64 bits and clamped, so it cannot wrap.
    t->FLAGS = r.pressureDiff;

    // Above the transition altitude the altitude is shown as pressure altitude.
    if (env.atisTransitionAltitude() < p.NALT)
        p.NALT = qint32(std::clamp<qint64>(qint64(p.NALT) + t->FLAGS, INT32_MIN, INT32_MAX));

    if (isNew) {
        t->LVIS = false;
        t->LVISPSR = false;
        t->RLBL.LVOICE = true;
        t->labelStartAngle = p.NHDG + 90;
        // A heading of 300 gives 390 and wraps to 30; a heading of 270 gives 360, which is left as
        // it is.
        if (t->labelStartAngle > 360)
            t->labelStartAngle -= 360;
        // Both ends are set to the same point, which is what lets projectTrafficPosition use one
        // geodesic pair.
        t->NPOS.FRGEO = p.RGEO;
        t->NPOS.TOGEO = p.RGEO;
        projectTrafficPosition(env, t->NPOS);
        t->NPSIT = kSituationOther;
        p.NTRC = 0;
        t->RPOS = p;
        // Must follow the projection, since the history points are made from the projected path.
        // All of them start out alike, so they give no track yet.
        t->AHIS.fill(oHisPos::fromPath(t->NPOS));
        env.queue(formatClientQuery({ env.ownCall(), call, QStringLiteral("RN"), {} }));
    } else if (!t->RFP.LRTREQ) {
        // The flag is set when the query is queued, not when it is answered, so later reports do
        // not repeat it.
        env.queue(formatClientQuery({ env.ownCall(), kServerName, QStringLiteral("FP"), { call } }));
        t->RFP.LRTREQ = true;
    }

    // Called for new and known traffic alike, once the record is completely filled in.
    if (env.hooks.reportTaken)
        env.hooks.reportTaken(*t);
    if (isNew && env.hooks.tableChanged)
        env.hooks.tableChanged();
    return t;
}

void PDELTRAF(const TrafficEnv& env, const QString& text)
{
    const QString call = parseStationLeft(text);
    // With no table the call sign still goes on to the ATC removal. On success the table's own
    // onRemoved has run before tableChanged.
    if (env.ATRAF && env.ATRAF->remove(call)) {
        if (env.hooks.tableChanged)
            env.hooks.tableChanged();
        return;
    }
    if (env.hooks.removeAtc)
        env.hooks.removeAtc(call);
}

void PTRAFSPDVCT(const TrafficEnv& env, const QString& call)
{
    if (!env.ATRAF)
        return;
    if (oTraffic* t = env.ATRAF->find(call))
        PTRAFSPDVCT(env, *t);
}

namespace {

// The track the speed vector starts from: the last one, as a bearing from 0 to below 360.
double startTrack(double trc)
{
    // A track that is not finite counts as 0, since fmod would pass on a NaN. Otherwise -90
    // becomes 270 and 725 becomes 5.
    if (!std::isfinite(trc))
        trc = 0;
    trc = std::fmod(trc, 360.0);
    if (trc < 0)
        trc += 360.0;
    return trc;
}

// Whether the two newest history points give a track.
bool historyGivesTrack(const oHisPos& h0, const oHisPos& h1)
{
    // A newest point at exactly 0, 0 counts as no position, and two equal points have no bearing
    // between them.
    return !(h0.LAT == 0 && h0.LON == 0) && !h0.samePoint(h1);
}

oGeoPos plainPos(double lat, double lon)
{
    oGeoPos g;
    g.LAT = lat;
    g.LON = lon;
    return g;
}

double vectorLength(qint32 minutes, double trc, qint32 speed)
{
    // A speed of 450 over 2 minutes gives 900 / 60.0 = 15. A track of 0, which a new record starts
    // with, gives no length.
    return trc == 0 ? 0.0 : minutes * speed / 60.0;
}

bool sameBits(double a, double b)
{
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

} // namespace

// The valid flag keeps a default End, whose inputs are all 0, from matching a real request made of
// zeros.
bool SpeedVectorGeodesics::End::keptFor(const oGeoPos& from, double d, double b) const
{
    return valid && sameBits(fromLat, from.LAT) && sameBits(fromLon, from.LON) && sameBits(dist, d) && sameBits(bear, b);
}

// Follows PTRAFSPDVCT step by step, with the same track, rounding and length. The two must change
// together: if they drift apart, the kept inputs no longer match and the work done ahead is
// wasted.
SpeedVectorGeodesics speedVectorGeodesics(const MapFrame& frame, double NVAR, qint32 minutes, const oHisPos& h0,
    const oHisPos& h1, const oTrafPos& report)
{
    SpeedVectorGeodesics g;
    double trc = startTrack(report.NTRC);
    if (historyGivesTrack(h0, h1)) {
        const oGeoPos a = plainPos(h1.LAT, h1.LON), b = plainPos(h0.LAT, h0.LON);
        // Kept even if the solution failed; PTRAFSPDVCT checks for failure itself and then stays
        // with the reported track, as here.
        g.track = { a.LAT, a.LON, b.LAT, b.LON, true, FQDM(a, b) };
        if (!g.track.qdm.failed())
            trc = std::round(g.track.qdm.BEAR);
    }
    const double d = vectorLength(minutes, trc, report.NSPD);
    g.end.fromLat = report.RGEO.LAT;
    g.end.fromLon = report.RGEO.LON;
    g.end.dist = d;
    g.end.bear = trc;
    g.end.valid = true;
    g.end.to = FGEOPOSBRGDST(report.RGEO, d, trc);
    g.endProjected = pointGeodesics(frame, NVAR, g.end.to);
    return g;
}

void PTRAFSPDVCT(const TrafficEnv& env, oTraffic& t, const ProjectedStart* start, const SpeedVectorGeodesics* ahead)
{
    double trc = startTrack(t.RPOS.NTRC);
    const oHisPos& h0 = t.AHIS[0];
    const oHisPos& h1 = t.AHIS[1];
    if (historyGivesTrack(h0, h1)) {
        const oGeoPos a = plainPos(h1.LAT, h1.LON), b = plainPos(h0.LAT, h0.LON);
        const oQDM q = ahead && ahead->track.keptFor(a, b) ? ahead->track.qdm : FQDM(a, b);
        if (!q.failed()) {
            trc = std::round(q.BEAR);
            // Written to both reports because PANTCPTRAF sets NTRC only for new traffic; the
            // pending report would otherwise hold an older track.
            t.RPOS.NTRC = trc;
            t.RPOST.NTRC = trc;
        }
    }
    // Without preferences the vector is 0 minutes long.
    const double d = vectorLength(env.RCPREF ? env.RCPREF->NACSPVCT : 0, trc, t.RPOS.NSPD);

    t.NSPV.FRGEO = t.RPOS.RGEO;
    t.NSPV.TOGEO = ahead && ahead->end.keptFor(t.RPOS.RGEO, d, trc) ? ahead->end.to : FGEOPOSBRGDST(t.RPOS.RGEO, d, trc);
    // The start geodesics are reused only if they were made for this same displayed position, map
    // centre and turn.
    projectSpeedVector(env.frame(), env.NVAR(), t.NSPV, start, ahead ? &ahead->endProjected : nullptr);
}

} // namespace kelm
