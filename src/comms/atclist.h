#pragma once
// The ATC list (AATC): stations taken from their "%" position lines, the transfer-partner rule,
// removal on leave and ageing, and the list window's rows.
#include <QList>
#include <QString>
#include <QStringList>

#include "comms/commsrecords.h"

namespace kelm {

// Whether a newly seen station becomes a transfer partner of the own station.
bool FATCPARTNER(const QString& ownCall, int ownFacility, const QString& call, int facility);

struct AtcReport {
    qsizetype index = -1; // the entry taken; -1 for a line without a call sign
    bool isNew = false;   // first seen: ask for its name
};
// PANTCPATC: one "%" line (after the prefix). Fields: call, frequency, facility, visibility,
// rating, latitude, longitude, elevation; numbers that do not parse read as 0 (visibility 10).
AtcReport PANTCPATC(QList<oATC>& list, const QString& text, const QString& ownCall, int ownFacility, qint64 nowMs);

// Removes every entry of that call sign; true when there was one.
bool removeAtc(QList<oATC>& list, const QString& call);
// Call signs whose last position line is more than 25 whole seconds old.
QStringList agedAtc(const QList<oATC>& list, qint64 nowMs);

// The listed stations (PSETDATA): sorted by call sign, LVIS only, controllers or observers left
// out by their hide flags.
QList<oATC> atcListRows(const QList<oATC>& list, bool hideControllers, bool hideObservers);

} // namespace kelm
