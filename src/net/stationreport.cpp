/*
 * Turns a station report into its colon-separated line and back. The formatter writes the "%"
 * itself, while the parser reads field 0 as the call sign and so needs the text without it.
 */
#include "net/stationreport.h"

#include "net/fields.h"

namespace kelm {

QString formatStationReport(const oStationReport& r)
{
    return QStringLiteral("%") + r.CALLS + QLatin1Char(':') + r.CFREQX + QLatin1Char(':')
        + QString::number(r.NFACILITY) + QLatin1Char(':') + QString::number(r.range) + QLatin1Char(':')
        + r.rating + QLatin1Char(':') + QString::number(r.lat, 'f', 5) + QLatin1Char(':')
        + QString::number(r.lon, 'f', 5) + QLatin1Char(':') + r.elevation;
}

std::optional<oStationReport> parseStationReport(const QString& text)
{
    const QStringList f = splitFields(text);
    // Seven fields reach the longitude at index 6; only the elevation may be missing.
    if (f.size() < 7 || f.at(0).isEmpty())
        return std::nullopt;
    oStationReport r;
    r.CALLS = f.at(0);
    r.CFREQX = f.at(1);
    r.NFACILITY = fieldInt(f.at(2));
    r.range = fieldInt(f.at(3), 10);
    r.rating = f.at(4);
    r.lat = f.at(5).trimmed().toDouble();
    r.lon = f.at(6).trimmed().toDouble();
    r.elevation = fieldAt(f, 7);
    return r;
}

} // namespace kelm
