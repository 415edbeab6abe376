#include "pilotfleet.h"

#include <algorithm>
#include <cmath>

#include "geo/geodesy.h"
#include "net/stationreport.h"
#include "simpilot.h"
#include "simserver.h"

namespace kelm::sim {

namespace {
// A flight that joins already under way is flown forward in steps of this many seconds.
constexpr double kCatchUpStep = 1.0;
} // namespace

PilotFleet::PilotFleet(SimServer& server, Scenario scenario, QObject* parent)
    : QObject(parent)
    , server_(server)
    , scenario_(std::move(scenario))
{
    connect(&timer_, &QTimer::timeout, this, [this] {
        const qint64 ms = clock_.elapsed();
        const double dt = double(ms - lastMs_) / 1000.0 * options_.timeScale;
        lastMs_ = ms;
        step(dt);
    });
}

PilotFleet::~PilotFleet()
{
    stop();
}

double PilotFleet::startTime(int flight, long long instance) const
{
    return scenario_.flights.at(flight).start + double(instance) * scenario_.cycle;
}

void PilotFleet::start()
{
    stop();
    t_ = 0;
    slots_.clear();
    for (int i = 0; i < scenario_.flights.size(); ++i) {
        Slot s { i, 0 };
        if (scenario_.flights.at(i).start <= 0) {
            launch(i, -scenario_.flights.at(i).start);
            s.instance = 1;
        }
        if (s.instance == 0 || scenario_.cycle > 0)
            slots_.push_back(s);
    }
    // Flown ahead in the same one-second steps as a flight that joins under way.
    for (double ahead = std::clamp(options_.startAtSeconds, 0.0, 7.0 * 86400.0); ahead > 0; ahead -= kCatchUpStep)
        step(std::min(kCatchUpStep, ahead));
    clock_.start();
    lastMs_ = 0;
    timer_.start(options_.tickMs);
}

void PilotFleet::stop()
{
    timer_.stop();
    while (!active_.empty())
        end(active_.size() - 1);
}

const SimPilot* PilotFleet::pilot(const QString& callsign) const
{
    for (const Active& a : active_)
        if (a.pilot->callsign == callsign)
            return a.pilot.get();
    return nullptr;
}

void PilotFleet::launch(int flight, double alreadyFlown)
{
    const ScenarioFlight& f = scenario_.flights.at(flight);
    // The previous instance still flying: it makes way for the new one.
    for (std::size_t i = 0; i < active_.size(); ++i)
        if (active_[i].pilot->callsign == f.callsign) {
            end(i);
            break;
        }
    auto p = std::make_unique<SimPilot>(f, scenario_);
    bool flying = true;
    for (double done = 0; flying && done < alreadyFlown; done += kCatchUpStep)
        flying = p->advance(std::min(kCatchUpStep, alreadyFlown - done));
    if (!flying)
        return; // it would have finished before now
    if (!server_.addStation(p.get()))
        return; // the call sign is taken (a controller, or a pilot of another scenario)
    // Spread the reports over the interval rather than sending them all at once.
    const double offset = double(flight % 50) / 50.0 * options_.reportMs / 1000.0;
    active_.push_back({ std::move(p), t_ + offset });
    report(active_.back());
    emit flightStarted(f.callsign);
}

void PilotFleet::report(Active& a)
{
    const QString line = a.pilot->reportLine();
    a.pilot->lastReport = line;
    a.nextReport = std::max(a.nextReport, t_) + options_.reportMs / 1000.0;
    // Controllers whose position report says where they are get it only within their range;
    // those that have not reported yet get everything.
    const auto stations = server_.stations();
    for (SimStation* s : stations) {
        if (s->kind != SimStation::Kind::Atc)
            continue;
        if (!s->lastReport.isEmpty()) {
            const auto r = parseStationReport(s->lastReport.mid(1));
            if (r && r->range > 0 && !(r->lat == 0 && r->lon == 0)
                && FDISTLATLON(r->lat, r->lon, a.pilot->lat(), a.pilot->lon()) > r->range + options_.rangeMarginNm)
                continue;
        }
        s->deliver(line);
    }
}

void PilotFleet::end(std::size_t index)
{
    std::unique_ptr<SimPilot> p = std::move(active_[index].pilot);
    active_.erase(active_.begin() + std::ptrdiff_t(index));
    server_.removeStation(p.get()); // the others hear "#DP"
    emit flightEnded(p->callsign);
}

void PilotFleet::step(double dt)
{
    if (dt <= 0)
        return;
    t_ += dt;
    for (Slot& s : slots_) {
        if (s.instance < 0)
            continue;
        const double at = startTime(s.flight, s.instance);
        if (t_ < at)
            continue;
        launch(s.flight, t_ - at);
        if (scenario_.cycle > 0)
            ++s.instance;
        else
            s.instance = -1;
    }
    for (std::size_t i = 0; i < active_.size();) {
        Active& a = active_[i];
        if (!a.pilot->advance(dt)) {
            end(i);
            continue;
        }
        if (t_ >= a.nextReport)
            report(a);
        ++i;
    }
}

} // namespace kelm::sim
