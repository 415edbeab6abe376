#pragma once
// Composition of the station's ATIS from its record: the spelled information letter, the runway
// line, the published lines and the editor's preview. Pure functions over oATIS.
#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "profile/atis.h"

namespace kelm {

// "A" -> "ALPHA ", ..., "Z" -> "ZULU " (each word followed by a blank); an empty letter counts as
// "A"; any other first character gives empty text.
QString FALPHABET(const QString& letter);

// The letter after `current`: A, B, ... Z, A; an empty letter counts as "A" (so "B" comes first);
// anything outside "A".."Y" is followed by "A".
QString nextAtisLetter(const QString& current);

// The runway line r: "ARR RWY x / DEP RWY y", the transition level and altitude as the record's
// flags ask; empty when nothing is to be said.
QString atisRunwayLine(const oATIS& at);

// The ATIS lines in publishing order for the station `callsign` on the voice server `voiceName`.
QStringList atisLines(const oATIS& at, const QString& voiceName, const QString& callsign);

// The protocol lines that publish `lines`: "#AC" (drop the previous ATIS), then one "#AT" each.
QStringList atisPublishLines(const QString& callsign, const QStringList& lines);
// The line that withdraws the station's ATIS.
QString atisClearLine(const QString& callsign);

// PSETATIS: the editor's preview of `at` (CR-separated). An empty CREC is set to the UTC time
// "HH:MM" on the way, as the preview shows it.
QString PSETATIS(oATIS& at, const QDateTime& utc);

// Facilities that publish no aerodrome ATIS: flight service station and centre.
inline bool facilityWithoutTma(int facility) { return facility == 1 || facility == 6; }

} // namespace kelm
