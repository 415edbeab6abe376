#pragma once
// What the airports screen changes and lists, on the sector model itself: the airport switches
// (controlled, automatic runways, VFR points, minimum vectoring altitudes), the runway ends'
// departure and arrival marks, the SIDs and STARs of a runway with their route and label
// switches, and the gates of an airport with the aircraft standing on them. The radar painter,
// the traffic refresh and the METAR evaluation read the same flags.
#include <QList>
#include <QString>

#include "sector/sector.h"

namespace kelm {

// One gate of the selected airport.
struct oGates {
    QString CID;   // gate name, at most 20 characters
    QString CTYPE; // type letter (light, medium, heavy), at most 1 character
    QString CCALL; // the aircraft on it; empty when free
    oGeoPos LPOS;
    float X = 0, Y = 0; // map coordinates
};

inline constexpr int kGateIdMax = 20;
// An aircraft on the ground this close to a gate (NM) stands on it.
inline constexpr double kGateRadiusNm = 0.018;

// Indices into AAIRP of the airports listed (all, or only the controlled ones).
QList<int> listedAirports(const oSector& sector, bool hideUncontrolled);
// The QNH cell: hectopascals as "0", inches of mercury as "00.00", nothing when not known.
QString qnhText(double qnh);

enum class AirportSwitch { Controlled, AutoRunways, Vfr, Mva };
// Inverts one switch; VFR points and MVAs switch only at airports that have them. True when
// something changed.
bool toggleAirportSwitch(oAirport& airport, AirportSwitch which);
// "CONTROLL ALL" / "CONTROLL NONE".
void controlAll(oSector& sector, bool on);
// "CONTROLL FOUND": every airport whose code contains the text (nothing for an empty text).
void controlFound(oSector& sector, const QString& text);

enum class RunwayMark { Departure, Arrival };
void toggleRunwayMark(oRunWay& runway, RunwayMark mark);

// A procedure row of a runway: a STAR or a SID by its index in ASTAR / ASID.
struct ProcedureRow {
    bool star = false;
    int index = -1;
};
// The procedures of an airport whose runway field contains the runway's designator (so 27 lists
// those for 27L and 27R): the STARs in their order, then the SIDs.
QList<ProcedureRow> proceduresFor(const oSector& sector, const QString& icao, const QString& runway);
// "L": the route labels of the procedure(s) of that name (STARs first; SIDs only when no STAR
// has the name); switching labels on shows the route too.
void toggleProcedureLabels(oSector& sector, const QString& icao, const QString& name);
// "R": the route; its labels follow it.
void toggleProcedureRoute(oSector& sector, const QString& icao, const QString& name);
// The waypoint text a double click hands to the traffic manager: name, " ", runway.
QString procedureWaypointText(const QString& name, const QString& runway);

// The gates of an airport, in file order (FRDGATES).
QList<oGates> readGates(const oSector& sector, const QString& icao);
// Gate occupancy: all free, then each gate near an aircraft on the ground takes its call sign.
void clearGates(QList<oGates>& gates);
void occupyGates(QList<oGates>& gates, const oGeoPos& pos, const QString& call);

} // namespace kelm
