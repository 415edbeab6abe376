#pragma once
// Conversion of distances, altitudes and speeds to the display units of the preferences.
#include <QtGlobal>

namespace kelm {

struct oUnitConv {
    double DIST = 0; // nautical miles (or the display unit)
    double ALT = 0;  // feet
    double SPD = 0;  // knots
};

// NUNITD = 1: NM to km; NUNITH = 1: ft to m; NUNITS = 1: kt to km/h; any other value leaves
// the value as it is. Callers pass the three unit preferences.
oUnitConv FUNITCONV(const oUnitConv& CUNIT, qint32 NUNITD, qint32 NUNITH, qint32 NUNITS);

} // namespace kelm
