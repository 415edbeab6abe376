#pragma once
// The airline list: ICAO airline codes and their operators, for flight plans.
#include <QList>
#include <QString>

namespace kelm {

struct oPrefix {
    QString CCALL;        // ICAO airline code, at most 3 characters; the look-up key
    QString CCOMPANY;     // operator name, at most 100 characters
    QString CCALLCOMPANY; // radio call of the downloaded list, at most 100 characters
    QString CIATA;        // IATA code, at most 3 characters
    QString CTYPE;        // not filled by either source
};

// Fills the list from the downloaded "airlines.txt" text, or, when that is empty, from the
// local file "data/prefix.ini" below the program folder `programDir`.
void PLDPREFIX(QList<oPrefix>& APREFIX, const QString& downloaded, const QString& programDir);

// The operator of a call sign's airline (its first three characters); empty when not listed.
QString FGETPREFIX(const QList<oPrefix>& APREFIX, const QString& callsign);

} // namespace kelm
