#pragma once
// The flight plan message "$FP": call sign ":" (unused) ":" rules ":" number/type/wake-equipment/
// transponder ":" speed ":" departure ":" est. time ":" act. time ":" level ":" destination ":"
// hours ":" minutes ":" fuel hours ":" fuel minutes ":" alternate ":" remarks ":" route ":"
// type of flight ":" persons. Parsed for the client and written for kelm-sim's pilots.
#include <QString>

#include "traffic/flplan.h"

namespace kelm {

struct oFlightPlanMsg {
    QString callsign;
    oFlPlan plan;
    bool aircraftGiven = false; // field 3 had more than three parts (number, type, wake, transponder)
};

// The text after "$FP". Missing fields read as empty; every text is cut to its field's width.
oFlightPlanMsg parseFlightPlan(const QString& text);
// The text after "$FP".
QString formatFlightPlan(const QString& callsign, const oFlPlan& plan);
// The whole line, "$FP" and the text after it.
QString flightPlanLine(const QString& textAfterPrefix);

// Stores the message's fields into plan as "$FP" does (the aircraft fields only when given).
void storeFlightPlan(const oFlightPlanMsg& msg, oFlPlan& plan);

// The operator's radio name from remarks holding "CS/"; empty when they hold none.
QString operatorFromRemarks(const QString& remarks, bool* found = nullptr);
// The SELCAL code from remarks holding "SEL/"; empty when none.
QString selcalFromRemarks(const QString& remarks);

} // namespace kelm
