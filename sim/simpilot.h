#pragma once
// One simulated pilot: a station of the server that flies its scenario flight along great-circle
// legs from point to point, takes off from and lands at aerodromes, climbs, cruises, descends,
// turns at the standard rate, and says where it is with "@" reports.
#include <QList>

#include "scenario.h"
#include "simstation.h"

namespace kelm::sim {

class SimPilot : public SimStation {
public:
    enum class Phase { TakeoffRoll, Airborne, Rollout, Done };

    explicit SimPilot(const ScenarioFlight& flight, const Scenario& scenario);

    void deliver(const QString&) override { } // a simulated pilot reads nothing

    // Flies dt seconds; false once the flight has ended (landed and stopped, or passed its last point).
    bool advance(double dt);
    // The "@" line of the current state.
    QString reportLine() const;

    Phase phase() const { return phase_; }
    double lat() const { return lat_; }
    double lon() const { return lon_; }
    double altitude() const { return alt_; }
    double groundSpeed() const { return gs_; }
    double heading() const { return hdg_; }
    bool onGround() const { return phase_ == Phase::TakeoffRoll || phase_ == Phase::Rollout; }
    const ScenarioFlight& flight() const { return flight_; }

private:
    struct Waypoint {
        double lat;
        double lon;
    };
    double remainingNm() const;
    double targetAltitude() const;
    double targetSpeed() const;
    void steer(double dt);
    void climbOrDescend(double dt);

    ScenarioFlight flight_;
    QList<Waypoint> wps_;       // from, route points, to
    QList<double> legAfter_;    // length of the route from point i to the end
    int next_ = 1;              // index of the point being flown to
    std::optional<int> destElevation_;
    double lat_ = 0, lon_ = 0;
    double alt_ = 0;            // feet
    double gs_ = 0;             // knots
    double hdg_ = 0;            // degrees true
    double vs_ = 0;             // feet per minute
    double bank_ = 0;           // degrees, right positive
    double groundTime_ = 0;     // seconds in the rollout
    Phase phase_ = Phase::Airborne;
};

} // namespace kelm::sim
