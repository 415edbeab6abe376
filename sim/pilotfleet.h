#pragma once
// Runs a scenario on the server: starts each flight at its time (those with a negative start at
// once, already that far along), flies every pilot once a tick, sends each one's "@" report to
// the controllers in range every few seconds, and takes a finished flight off the server ("#DP").
// With a cycle the scenario starts over, so the traffic never runs dry.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

#include "scenario.h"

namespace kelm::sim {

class SimPilot;
class SimServer;

struct PilotFleetOptions {
    int tickMs = 1000;          // simulation step (real time)
    double timeScale = 1.0;     // simulated seconds per real second
    int reportMs = 5000;        // "@" interval per pilot (simulated time)
    double rangeMarginNm = 20;  // added to a controller's visibility range
    double startAtSeconds = 0;  // the scenario's clock starts this far in (flown ahead at start)
};

class PilotFleet : public QObject {
    Q_OBJECT
public:
    PilotFleet(SimServer& server, Scenario scenario, QObject* parent = nullptr);
    ~PilotFleet() override;

    void setOptions(const PilotFleetOptions& o) { options_ = o; }
    // Starts the clock: flights with a negative start join at once, that far along their way;
    // with startAtSeconds the scenario is flown ahead to that time first.
    void start();
    void stop();

    // One step of dt simulated seconds (the timer calls it; tests may call it directly).
    void step(double dt);

    double simulatedSeconds() const { return t_; }
    int activeCount() const { return int(active_.size()); }
    const SimPilot* pilot(const QString& callsign) const;
    const Scenario& scenario() const { return scenario_; }

signals:
    void flightStarted(const QString& callsign);
    void flightEnded(const QString& callsign);

private:
    struct Slot {
        int flight;          // index into scenario_.flights
        long long instance;  // cycle number of the next start
    };
    struct Active {
        std::unique_ptr<SimPilot> pilot;
        double nextReport;   // simulated time of the next report
    };

    void launch(int flight, double alreadyFlown);
    void report(Active& a);
    void end(std::size_t index);
    double startTime(int flight, long long instance) const;

    SimServer& server_;
    Scenario scenario_;
    PilotFleetOptions options_;
    QTimer timer_;
    QElapsedTimer clock_;
    double t_ = 0;          // simulated seconds since start()
    qint64 lastMs_ = 0;
    std::vector<Slot> slots_;
    std::vector<Active> active_;
};

} // namespace kelm::sim
