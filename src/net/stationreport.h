#pragma once
// ATC station position report "%": call ":" frequency ":" facility ":" visibility ":" rating ":"
// latitude ":" longitude ":" elevation. A client leaves the rating empty; the server fills it in
// when it passes the report on.
#include <QString>

#include <optional>

namespace kelm {

struct oStationReport {
    QString CALLS;
    QString CFREQX;      // five-digit network form
    int NFACILITY = 0;
    int range = 0;       // visibility range, nautical miles
    QString rating;      // empty from a client, the rating number from the server
    double lat = 0;
    double lon = 0;
    QString elevation = QStringLiteral("0");
};

QString formatStationReport(const oStationReport& r);
std::optional<oStationReport> parseStationReport(const QString& text);

} // namespace kelm
