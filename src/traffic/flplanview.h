#pragma once
// What the flight plan window shows of a traffic: each caption with its text (PSETFP's
// content), kept apart from the widgets so it can be tested without them.
#include <QList>
#include <QPair>
#include <QString>

namespace kelm {

struct oTraffic;
class TrafficTable;

struct FlPlanField {
    QString caption;
    QString text;
};

// The fields in window order for a traffic (empty texts without one).
QList<FlPlanField> flightPlanFields(const oTraffic* t);
// The traffic the window shows: the last selected one in table order; nullptr when none.
const oTraffic* flightPlanTraffic(const TrafficTable& table);
// "1230" -> "12:30": the text without its last two characters, ":", and its last two.
QString flightPlanTime(const QString& hhmm);

} // namespace kelm
