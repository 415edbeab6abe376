#pragma once
// A traffic scenario for kelm-sim's simulated pilots: named points and flights, read from a plain
// text file (format in sim/SCENARIO.md).
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelm::sim {

struct ScenarioPoint {
    QString name;
    double lat = 0;
    double lon = 0;
    std::optional<int> elevation; // set for an aerodrome: flights start and end on its ground
};

struct ScenarioFlight {
    QString callsign;
    QString type = QStringLiteral("B738");
    QString wake = QStringLiteral("M");
    QString equipment = QStringLiteral("SDFGRWY");
    QString transponder = QStringLiteral("LB1");
    QString rules = QStringLiteral("I");
    QString from;          // a point name
    QString to;            // a point name
    QStringList route;     // point names between from and to, as flown
    QString routeText;     // the filed route (defaults to the point names)
    QString filedDep;      // departure aerodrome of the flight plan (defaults to from)
    QString filedDest;     // destination of the flight plan (defaults to to)
    QString remarks;
    QString pilot;         // the pilot's name, answered to the name query
    int level = 10000;     // cruise level, feet
    int speed = 250;       // cruise ground speed, knots
    std::optional<int> altitude; // altitude at the start of a flight that starts airborne
    QString squawk = QStringLiteral("2000");
    QString mode = QStringLiteral("N"); // transponder mode letter
    int pressureDiff = 0;  // the report's pressure-altitude difference, feet
    int start = 0;         // seconds after the server starts; negative: already under way
    int rating = 1;        // pilot rating
    QString frequency;     // the radio frequency the pilot listens on ("123.850")
    int line = 0;          // line of the file, for messages
};

struct Scenario {
    QList<ScenarioPoint> points;
    QHash<QString, qsizetype> pointIndex; // upper-case name -> points
    QList<ScenarioFlight> flights;
    int cycle = 0;         // seconds after which every flight starts again; 0: once
    QString frequency = QStringLiteral("122.800"); // FREQUENCY: of flights without freq=
    QStringList warnings;  // lines that were skipped, with the reason

    const ScenarioPoint* point(const QString& name) const;
};

// Never fails: lines that cannot be read are skipped and named in warnings.
Scenario parseScenario(const QString& text);
// false (and error) when the file cannot be read.
bool loadScenario(const QString& path, Scenario& out, QString* error = nullptr);

} // namespace kelm::sim
