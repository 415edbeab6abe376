#pragma once
// One station on the server: a controller or a pilot, connected over TCP or simulated inside the
// server. The server routes lines between stations; a station only has to take the lines the
// server delivers to it.
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

namespace kelm::sim {

class SimStation {
public:
    enum class Kind { Atc, Pilot };

    virtual ~SimStation() = default;

    // A line from the server to this station.
    virtual void deliver(const QString& line) = 0;
    // The server ends the station's session (a TCP station closes its socket).
    virtual void drop() { }
    // TCP stations are timed out when silent; simulated ones are not.
    virtual bool isRemote() const { return false; }

    QString callsign;
    Kind kind = Kind::Atc;
    QString vid;
    QString name;
    int rating = 0;          // controller rating (pilot rating for pilots)
    int supervisorLevel = 0;
    bool hideSupervisor = false;
    QString frequency;       // primary frequency, five-digit network form, from its reports
    // Where the station is and how far it sees (nautical miles), from its "%" reports; unknown
    // (hasPosition false) until the first one.
    bool hasPosition = false;
    double lat = 0;
    double lon = 0;
    int rangeNm = 0;
    QString lastReport;      // last "%" or "@" line as passed on, for stations that sign on later
    QString flightPlan;      // a pilot's "$FP" text after the prefix
    QStringList atis;        // a controller's published ATIS lines
    QElapsedTimer lastHeard;
    // Relay budget: lines passed on in the current second.
    qint64 budgetSecond = -1;
    int budgetUsed = 0;

    bool isSupervisor() const { return supervisorLevel > 10; }
    // The rating others see: a supervisor level unless hidden, else the controller rating.
    int shownRating() const { return isSupervisor() && !hideSupervisor ? supervisorLevel : rating; }
};

} // namespace kelm::sim
