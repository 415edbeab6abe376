#pragma once
// The coordination data of an aircraft shown in its data label.
#include <QString>

namespace kelm {

struct oTrafLbl {
    QString CWP;    // direct-to point, SID or STAR entered in the label (at most 14)
    QString CALT;   // cleared level, "APP" for an approach clearance (at most 4)
    QString CSPD;   // assigned speed, "FAS" or a Mach number ".78" (at most 4)
    QString CSSR;   // squawk assigned by a controller (at most 4); cleared once squawked
    QString OWNBY;  // controller who has assumed the aircraft (at most 20); empty when none
    QString TRANS;  // controller a hand-off is pending to (at most 20); empty when none
    bool LVOICE = false; // the pilot uses voice (true for a new traffic)
    QString CANTXT; // time to the anchor point "m:ss" (at most 6)
};

} // namespace kelm
