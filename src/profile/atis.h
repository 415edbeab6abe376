#pragma once
// The station's ATIS settings and state, kept with the profile (RAT).
#include <QString>

namespace kelm {

struct oATIS {
    QString CICAO;   // METAR station, at most 4
    QString CPOS;    // ATC position text, at most 128
    QString CTO;     // runways for take-off, at most 20
    QString CLND;    // runways for landing, at most 20
    QString CRMK;    // remarks, at most 100
    QString NTRNSA;  // transition altitude (digits, text), at most 7
    QString NTRNSL;  // transition level (digits, text), at most 7
    bool LATIS = false;  // the ATIS is active
    bool LTMA = false;   // aerodrome ATIS
    bool LTRL = false;   // include the transition level
    bool LTRALT = false; // include the transition altitude
    QString CATISI;  // current information letter
    QString CMTR;    // METAR line of the station
    QString CREC;    // recording time, at most 8
};

} // namespace kelm
