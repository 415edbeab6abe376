#pragma once
// The sound cues: one wave file per cue in the sounds folder, switched on or off per cue.
#include <QString>

namespace kelm {

struct oSndPl {
    QString CFL;        // full path of the wave file
    double NTM = 0;     // time of the last play (days since 1899-12-30); traffic alert only
    bool LPL = false;   // the cue is switched on (profile, sound window)
    bool LISFL = false; // the file exists
};

// Entries in record order (the profile writes its keys in this order).
struct oSndFl {
    oSndPl SATC;
    oSndPl SBROAD;
    oSndPl SCHAT;
    oSndPl SGUARD;
    oSndPl SHOAPPR;
    oSndPl SHOREQ;
    oSndPl SRADOTH;
    oSndPl SRADPRI;
    oSndPl SALLERT;
    oSndPl SWALLOP;
    oSndPl SINCBAY;
};

// Sets every entry's file path below the sounds folder and tests each file for existence;
// the on/off choices (LPL) and play times are kept.
void PSETSNDFL(oSndFl& set, const QString& csnddir);

// Tests the files again (the sound window does so when it is shown).
void PCHECKSNDFL(oSndFl& set);

} // namespace kelm
