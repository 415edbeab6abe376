/*
 * Flies one scenario flight as a point moving over the earth and turns its state into position
 * reports. The constructor resolves the route to coordinates, sums the distance left from each
 * point, starts the flight on the ground or in the air and fills in its flight plan. The caller
 * then steps time with advance(), which in flight steers, climbs or descends and adjusts speed
 * before it moves the position. Altitude and speed targets follow from the distance left to the
 * destination, so descent and slowing down need no phases of their own.
 */
#include "simpilot.h"

#include <algorithm>
#include <cmath>

#include "geo/geodesy.h"
#include "traffic/flightplanmsg.h"
#include "traffic/pilotreport.h"

namespace kelm::sim {

namespace {

constexpr double kStandardRate = 3.0;      // degrees per second
constexpr double kMaxBank = 25.0;
constexpr double kClimbFpm = 2200.0;
constexpr double kDescentFpm = 2000.0;
constexpr double kDescentFtPerNm = 300.0;  // about three degrees
constexpr double kRotateKt = 150.0;
constexpr double kRolloutSeconds = 40.0;

// The result runs from -180 up to but not including 180, so its sign gives the shorter way round:
// 340 becomes -20. fmod keeps the sign of its argument, hence the 360 added to negative values.
double wrap180(double a)
{
    a = std::fmod(a + 180.0, 360.0);
    if (a < 0)
        a += 360.0;
    return a - 180.0;
}

double distanceNm(double lat1, double lon1, double lat2, double lon2)
{
    return FDISTLATLON(lat1, lon1, lat2, lon2);
}

double bearing(double lat1, double lon1, double lat2, double lon2)
{
    oGeoPos a, b;
    a.LAT = lat1;
    a.LON = lon1;
    b.LAT = lat2;
    b.LON = lon2;
    const oQDM q = FQDM(a, b);
    return q.failed() ? 0.0 : q.BEAR;
}

} // namespace

SimPilot::SimPilot(const ScenarioFlight& flight, const Scenario& scenario)
    : flight_(flight)
{
    kind = Kind::Pilot;
    callsign = flight.callsign;
    name = flight.pilot;
    rating = flight.rating;
    for (const QString& n : QStringList { flight.from } + flight.route + QStringList { flight.to })
        if (const ScenarioPoint* p = scenario.point(n))
            wps_.append({ p->lat, p->lon });
    if (wps_.size() < 2) // a flight to where it starts: hold there briefly and end
        wps_.append(wps_.value(0, { 0, 0 }));
    legAfter_.resize(wps_.size());
    legAfter_.last() = 0;
    // Works back from the end, each entry adding its own leg to the sum after it: legs of 30 and
    // 20 NM give 50, 20, 0.
    for (qsizetype i = wps_.size() - 1; i-- > 0;)
        legAfter_[i] = legAfter_[i + 1] + distanceNm(wps_[i].lat, wps_[i].lon, wps_[i + 1].lat, wps_[i + 1].lon);

    const ScenarioPoint* from = scenario.point(flight.from);
    const ScenarioPoint* to = scenario.point(flight.to);
    if (to)
        destElevation_ = to->elevation;
    lat_ = wps_[0].lat;
    lon_ = wps_[0].lon;
    hdg_ = bearing(lat_, lon_, wps_[1].lat, wps_[1].lon);
    // Only a departure point with a known elevation gives a take-off; other flights begin in the
    // air.
    if (from && from->elevation) {
        phase_ = Phase::TakeoffRoll;
        alt_ = *from->elevation;
        gs_ = 0;
    } else {
        phase_ = Phase::Airborne;
        alt_ = flight.altitude.value_or(flight.level);
        // targetSpeed() reads altitude, position and the leg sums, so these must be set first.
        gs_ = targetSpeed();
    }

    oFlPlan plan;
    plan.CFLTYPE = flight.rules;
    plan.CNO = QStringLiteral("1");
    plan.CAIRC = flight.type;
    plan.CAIRCW = flight.wake;
    plan.CEQUIP = flight.equipment;
    plan.CSSRMD = flight.transponder;
    plan.CCRSSPD = QStringLiteral("N%1").arg(flight.speed, 4, 10, QLatin1Char('0'));
    plan.CDEP = flight.filedDep.isEmpty() ? flight.from.left(4) : flight.filedDep;
    plan.CARR = flight.filedDest.isEmpty() ? flight.to.left(4) : flight.filedDest;
    // Both forms count hundreds of feet: 35000 becomes F350 and 4500 becomes A045.
    plan.CCRSALT = flight.level >= 5000 ? QStringLiteral("F%1").arg(flight.level / 100, 3, 10, QLatin1Char('0'))
                                        : QStringLiteral("A%1").arg(flight.level / 100, 3, 10, QLatin1Char('0'));
    // The floor of 60 kt also keeps a zero speed from dividing. 300 NM at 450 kt gives 40 + 10 =
    // 50 minutes.
    const int minutes = int(legAfter_[0] / std::max(flight.speed, 60) * 60.0) + 10;
    plan.CHRSENR = QString::number(minutes / 60);
    plan.CMINENR = QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0'));
    plan.CHRSESTFL = QString::number(minutes / 60 + 2);
    plan.CMINESTFL = plan.CMINENR;
    plan.CESTDEPTM = QStringLiteral("0000");
    plan.CREM = flight.remarks.isEmpty() ? QStringLiteral("/V/") : flight.remarks;
    plan.CROUTE = flight.routeText;
    plan.CFLRULE = QStringLiteral("S");
    plan.CPERS = QStringLiteral("100");
    flightPlan = formatFlightPlan(callsign, plan);
}

double SimPilot::remainingNm() const
{
    if (next_ >= wps_.size())
        return 0;
    return distanceNm(lat_, lon_, wps_[next_].lat, wps_[next_].lon) + legAfter_[next_];
}

double SimPilot::targetAltitude() const
{
    double target = flight_.level;
    // Arrivals come down on a three-degree path to the aerodrome.
    if (destElevation_)
        target = std::min(target, *destElevation_ + std::max(0.0, remainingNm() - 1.0) * kDescentFtPerNm);
    return target;
}

// The limits only ever lower the filed speed, and the nearest one wins: a 450 kt flight is held to
// 250 below 10000 ft, 180 within 15 NM and 140 within 6 NM.
double SimPilot::targetSpeed() const
{
    double v = flight_.speed;
    if (alt_ < 10000)
        v = std::min(v, 250.0);
    if (destElevation_) {
        const double rem = remainingNm();
        if (rem < 15)
            v = std::min(v, 180.0);
        if (rem < 6)
            v = std::min(v, 140.0);
    }
    return v;
}

void SimPilot::steer(double dt)
{
    if (next_ >= wps_.size())
        return;
    const Waypoint& w = wps_[next_];
    const double dist = distanceNm(lat_, lon_, w.lat, w.lon);
    // Turn early by the standard-rate turn radius times the tangent of half the next turn.
    if (next_ + 1 < wps_.size()) {
        const double inbound = bearing(lat_, lon_, w.lat, w.lon);
        const double outbound = bearing(w.lat, w.lon, wps_[next_ + 1].lat, wps_[next_ + 1].lon);
        const double turn = std::min(std::fabs(wrap180(outbound - inbound)), 120.0);
        const double radius = gs_ / (20.0 * M_PI); // standard-rate turn radius, NM
        const double lead = std::max(0.3, radius * std::tan(turn * M_PI / 360.0));
        if (dist <= lead)
            ++next_;
    } else if (dist < 0.3) {
        ++next_;
    }
    // The step above may just have passed the last point; advance() then ends the flight or starts
    // the rollout.
    if (next_ >= wps_.size())
        return;
    const Waypoint& to = wps_[next_];
    double want = bearing(lat_, lon_, to.lat, to.lon);
    if (destElevation_ && next_ == wps_.size() - 1 && next_ >= 1) {
        // On final: fly the last leg's line (the runway's centre line when the point before
        // the threshold lies on it), not straight at the threshold from wherever the turn
        // onto final ended, so the aircraft lands on the runway's heading.
        const Waypoint& from = wps_[next_ - 1];
        const double course = bearing(from.lat, from.lon, to.lat, to.lon);
        const double off = wrap180(want - course) * M_PI / 180.0;
        const double crossNm = distanceNm(lat_, lon_, to.lat, to.lon) * std::sin(off); // > 0: left of the line
        // At 90 degrees or more the threshold is no longer ahead along the course, and the
        // aircraft heads straight for it. Otherwise it cuts in by 40 degrees per NM off the line,
        // at most 30: 0.5 NM to the left gives 20 degrees to the right.
        if (std::fabs(wrap180(want - course)) < 90)
            want = course + std::clamp(crossNm * 40.0, -30.0, 30.0);
    }
    const double diff = wrap180(want - hdg_);
    const double step = std::clamp(diff, -kStandardRate * dt, kStandardRate * dt);
    // Adding 360 before fmod keeps the heading from going negative on a left turn through north.
    hdg_ = std::fmod(hdg_ + step + 360.0, 360.0);
    // Bank is for the report only and does not affect the turn. It is twice the turn still to
    // make, so 10 degrees left to turn shows 20, and the wings level out as the turn ends.
    bank_ = std::fabs(diff) < 1.0 ? 0.0 : std::copysign(std::min(kMaxBank, std::fabs(diff) * 2.0), diff);
}

void SimPilot::climbOrDescend(double dt)
{
    const double target = targetAltitude();
    const double diff = target - alt_;
    const double maxUp = kClimbFpm * dt / 60.0, maxDown = kDescentFpm * dt / 60.0;
    const double step = std::clamp(diff, -maxDown, maxUp);
    alt_ += step;
    // Taken from the step really made, so it falls to 0 once the target altitude is reached.
    vs_ = step / dt * 60.0;
}

bool SimPilot::advance(double dt)
{
    if (phase_ == Phase::Done || dt <= 0)
        return phase_ != Phase::Done;
    switch (phase_) {
    case Phase::TakeoffRoll:
        gs_ += 5.0 * dt;
        vs_ = 0;
        if (gs_ >= kRotateKt)
            phase_ = Phase::Airborne;
        break;
    case Phase::Airborne: {
        steer(dt);
        climbOrDescend(dt);
        const double want = targetSpeed();
        gs_ += std::clamp(want - gs_, -2.0 * dt, 3.0 * dt);
        if (next_ >= wps_.size()) {
            if (destElevation_) {
                phase_ = Phase::Rollout;
                alt_ = *destElevation_;
                vs_ = 0;
                bank_ = 0;
            } else {
                phase_ = Phase::Done;
                return false;
            }
        }
        break;
    }
    case Phase::Rollout:
        // From 140 kt the floor of 15 is reached after about 31 s, within the 40 s of the rollout.
        gs_ = std::max(15.0, gs_ - 4.0 * dt);
        groundTime_ += dt;
        if (groundTime_ >= kRolloutSeconds) {
            phase_ = Phase::Done;
            return false;
        }
        break;
    case Phase::Done:
        return false;
    }
    double lat = lat_, lon = lon_;
    // The results go to copies, so a failed calculation leaves the aircraft where it was.
    if (geoDirect(lat_, lon_, gs_ * dt / 3600.0, hdg_, lat, lon)) {
        lat_ = lat;
        lon_ = std::remainder(lon, 360.0);
    }
    return true;
}

QString SimPilot::reportLine() const
{
    oPilotReport r;
    r.mode = flight_.mode;
    r.callsign = callsign;
    r.squawk = flight_.squawk;
    r.rating = rating;
    r.lat = lat_;
    r.lon = lon_;
    r.alt = int(std::lround(alt_));
    r.speed = int(std::lround(gs_));
    const double pitch = onGround() ? 0.0 : std::clamp(vs_ / 400.0, -4.0, 8.0) + (phase_ == Phase::Airborne ? 2.0 : 0.0);
    // The mask cuts a negative bank, a left turn, to its low ten bits so that it cannot spill into
    // the neighbouring fields.
    r.packed = encodePacked(anglePackedUnits(pitch), anglePackedUnits(bank_) & 0x3FF, hdg_, onGround());
    r.pressureDiff = flight_.pressureDiff;
    return formatPilotReport(r);
}

} // namespace kelm::sim
