#pragma once
// The sound cues: one wave file each, switched on or off per cue (the switch is kept in the profile).
#include <QString>

namespace kelm {

struct oSndPl {
    QString CFL;       // full path of the wave file
    double NTM = 0;    // time of the last play (days); used by the traffic alert only
    bool LPL = false;  // the cue is switched on
    bool LISFL = false; // the file exists
};

// Entries in record order (the cue numbers of callers differ: 6 is SRADPRI, 7 is SRADOTH).
struct oSndFl {
    oSndPl SATC, SBROAD, SCHAT, SGUARD, SHOAPPR, SHOREQ, SRADOTH, SRADPRI, SALLERT, SWALLOP, SINCBAY;
};

} // namespace kelm
