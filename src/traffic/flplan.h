#pragma once
// A filed flight plan ("$FP") of an aircraft.
#include <QString>

namespace kelm {

struct oFlPlan {
    QString CFLTYPE;   // flight rules letter (1)
    QString CAIRC;     // aircraft type (20)
    QString CAIRCW;    // wake turbulence category (1)
    QString CEQUIP;    // equipment (50)
    QString CSSRMD;    // transponder equipment (10)
    QString CCRSSPD;   // cruise speed (6)
    QString CDEP;      // departure aerodrome (4)
    QString CESTDEPTM; // estimated departure time "HHMM" (4)
    QString CACTDEPTM; // actual departure time (4)
    QString CCRSALT;   // cruise level (7)
    QString CARR;      // destination (4)
    QString CHRSENR;   // hours en route (2)
    QString CMINENR;   // minutes en route, two digits (2)
    QString CHRSESTFL; // fuel endurance hours (2)
    QString CMINESTFL; // fuel endurance minutes, two digits (2)
    QString CARRALT;   // alternate (4)
    QString CREM;      // remarks
    QString CROUTE;    // route
    QString CNO;       // number of aircraft (3)
    QString CPERS;     // persons on board (4)
    QString CFLRULE;   // type of flight (2)
    bool LRTREQ = false;    // the flight plan was requested
    qint32 NTRANSALT = 0;   // transition altitude of the relevant controlled aerodrome
    QString CSELLCALL; // SELCAL code from the remarks (10)
};

} // namespace kelm
