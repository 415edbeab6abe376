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

// Preferred runways by wind, over all airports: a runway whose course is within 100 degrees of
// the wind direction is preferred; where the airport's runways follow the wind (LAUTRW) they
// become active for departures and arrivals as well. Without a wind direction (no report, calm,
// variable or not reported) nothing is preferred and the active runways stay as they are.
void PSETRWPREF(QList<oAirport>& airports);

// The "&D" request for one station.
QString metarRequestLine(const QString& callsign, const QString& station);

} // namespace kelm
