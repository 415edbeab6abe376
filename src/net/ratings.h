#pragma once
// Rating and facility tables: controller ratings (FATCRAT), pilot ratings (FPILOTRAT), the
// facility of a call-sign suffix (FSTRTOFACILITY) and the visibility range of a facility
// (FFACILITYTORANGE).
#include <QString>

namespace kelm {

QString FATCRAT(int rating);
QString FPILOTRAT(int rating);
// Facility of the call sign's last four characters: "_FSS" 1, "_DEL" 2, "_GND" 3, "_TWR" 4,
// "_APP"/"_DEP" 5, "_CTR" 6, anything else 0 (observer). Compared exactly.
int FSTRTOFACILITY(const QString& suffix);
// Nautical miles; an observer with supervisor rights (level above 10) sees 1500.
int FFACILITYTORANGE(int facility, int supervisorLevel = 0);

} // namespace kelm
