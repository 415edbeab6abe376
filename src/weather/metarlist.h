#pragma once
// The METAR list CLSTMETAR (one line per entry, entries separated by ";") and its evaluation
// against the sector's airports: decoding, and the runways preferred by the wind.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include "sector/airport.h"

namespace kelm {

// Largest METAR list kept (a download beyond it is cut off, server replies beyond it dropped).
inline constexpr qsizetype kMaxMetarListBytes = 8 * 1024 * 1024;

// The downloaded answer as a METAR list: line ends become ";", carriage returns go.
QString metarListFromDownload(const QByteArray& body);

// FGETMETAR: the last entry of `list` whose first four characters are `station` (upper-cased);
// empty when none is.
QString FGETMETAR(QStringView list, const QString& station);

// A server reply to "&D" (prefix removed): "SERVER" ":" addressee ":" type ":" METAR. Appends the
// METAR and ";" to `list` and returns true; false (nothing appended) when the reply is malformed,
// does not come from the server or would grow the list past its limit.
bool appendServerMetar(QString& list, const QString& text);

// The METAR line each airport of the sector got, in the order of the airport list.
struct StationMetar {
    QString ICAO;
    QString line;
};

// PCHECKMETAR's evaluation of a non-empty list: every airport's METAR values are cleared; each
// airport with an entry (the last one for its code, so an old server reply does not stand in for
// a newer one) gets TOTLINE and its decoded record; then the runways are marked by the wind.
// Returns the airports that have an entry.
QList<StationMetar> evaluateMetarList(QStringView list, QList<oAirport>& airports);

// Runways whose angle to the wind is this close to the best one's count as equally good: parallel
// runways (whose published courses differ by a degree or so) are used together.
inline constexpr double kParallelRunwayDegrees = 5.0;

// The angle between a runway course and the wind direction, 0 to 180 degrees.
double windAngle(double course, int windDirection);

// Preferred runways by wind, over all airports: a runway whose course is within 100 degrees of
// the wind direction is preferred (LPREF, the radar's marks). Where the airport's runways follow
// the wind (LAUTRW), the runways in use for departures and arrivals are those preferred runways
// with the largest headwind component, i.e. the smallest angle between course and wind, together
// with every preferred runway within kParallelRunwayDegrees of that angle. Without a wind
// direction (no report, calm, variable or not reported) nothing is preferred and the active
// runways stay as they are.
void PSETRWPREF(QList<oAirport>& airports);
// The same for one airport.
void setRunwaysByWind(oAirport& ap);

// One new METAR line (a server reply): only the airports of its station are decoded again and
// their runways marked, not the whole sector. False when no airport has that code.
bool evaluateStation(QStringView metar, QList<oAirport>& airports);

// The "&D" request for one station.
QString metarRequestLine(const QString& callsign, const QString& station);

} // namespace kelm
