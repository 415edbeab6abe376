#pragma once
// Completing the airports after parsing: the controller's saved per-airport choices, sorting,
// runway ends, their extended centre lines and vectoring lines.
#include <QList>
#include <QString>

#include "sector/sector.h"

namespace kelm {

// The saved choices of one airport.
struct oAPCtrl {
    bool LCTR = false;   // controlled
    bool LRWACT = false; // active runways set automatically
    bool LVFR = false;   // VFR points shown
    bool LMRVA = false;  // minimum vectoring altitudes shown
};

// What the runway lines depend on besides the sector.
struct RunwayLineSettings {
    qint32 NRWCTR = 10;    // extended centre line length, whole NM
    double NVECTINTD = 4;  // intercept leg length, NM
    double NVECTINTA = 30; // intercept angle, degrees
    double NVECTBL = 3;    // base leg length, NM
    qint32 NRDRROT = 0;    // radar rotation, for the projection

    // The longest lines built, whatever a profile asks for (the settings screen's limits): the
    // centre lines cost three segments per mile and runway end.
    static constexpr qint32 kMaxLengthNm = 50;
    static constexpr double kMaxAngle = 90;
    // The same settings with every length and the angle inside those limits.
    RunwayLineSettings bounded() const;
};

// The choices saved for airport `ICAO` in the profile's airport list `CIN`
// ("ICAO:R:V:M:C;" entries, or the older "ICAO:R;").
oAPCtrl FCHECKCTRAP(const QString& CIN, const QString& ICAO);

// The profile's airport list for the loaded airports, in their order (the inverse of FCHECKCTRAP).
QString airportChoicesText(const QList<oAirport>& AAIRP);

// Sorts by ICAO code, byte order, keeping the file order of equal codes.
void PSORTAIRP(QList<oAirport>& AAIRP);
// Sorts SIDs and then STARs by name, byte order, stable.
void PSORTSIDSTAR(QList<oStarSid>& ASID, QList<oStarSid>& ASTAR);

// Attaches the runway ends of the runway lines to every airport of their code, then builds the
// centre and vectoring lines.
void PAIRPRW(oSector& sector, const RunwayLineSettings& settings);
// Rebuilds the extended centre lines of every runway end with a given course, then the
// vectoring lines.
void PSETRWCENTLN(oSector& sector, const RunwayLineSettings& settings);
// Rebuilds the four vectoring lines of every runway end with a given course.
void PSETVECTLN(oSector& sector, const RunwayLineSettings& settings);

} // namespace kelm
