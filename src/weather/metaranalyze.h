#pragma once
// FMETARANALYZE: decodes the wind and pressure of one METAR line.
//
// Only the observation is read: decoding stops at the remarks ("RMK"), at the trend ("NOSIG",
// "BECMG", "TEMPO", "INTER", "PROBnn", "FMhhmm") and at the end mark "=", so a wind or pressure
// forecast for later, or a remark such as "WIND SKEID 13020KT", never stands in for the observed
// one. The first wind group of the observation is the wind; the first pressure group is the QNH.
// Wind in knots, metres per second and kilometres per hour keeps its unit. A value outside its
// range (a direction above 360, a pressure nobody measures at sea level) is "not known", never a
// number. A missing report ("NIL", "CNL") decodes to nothing.
#include <QStringView>

#include "sector/metar.h"

namespace kelm {

// Longest line decoded; the rest of a longer line is ignored.
inline constexpr qsizetype kMaxMetarChars = 2048;

// Decodes `metar` into a copy of `current`: TOTLINE and ICAO are kept; with an empty line the
// record comes back unchanged, otherwise every decoded field is set anew.
oMetar FMETARANALYZE(const oMetar& current, QStringView metar);

// A speed in `unit` in knots, rounded to whole knots; -1 stays -1.
int windKnots(int speed, WindUnit unit);
// The QNH in hectopascals, whatever the unit of its group; 0 when not known.
double qnhHectopascal(const oMetar& m);

} // namespace kelm
