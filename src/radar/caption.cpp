/*
 * Puts the caption line together from left to right, replacing numbers that are not finite by 0,
 * and separately brings longitudes into range.
 */
#include "radar/caption.h"

#include <cmath>

namespace kelm {

QString captionText(const CaptionData& d)
{
    QString s = QStringLiteral(" KELM ATC ") + d.version;
    if (!d.callsign.isEmpty())
        s += QStringLiteral("      ") + d.callsign + QStringLiteral("    ");
    else
        s += QStringLiteral("   ");
    s += QString::number(std::isfinite(d.distance) ? d.distance : 0.0, 'f', 1) + QStringLiteral("nm   ");
    const double bearing = std::isfinite(d.bearing) ? d.bearing : 0.0;
    // The opposite bearing: 270 gives 450 and then 90. Exactly 360 stays, so a bearing of 180
    // shows as 360.
    double reciprocal = bearing + 180.0;
    if (reciprocal > 360.0)
        reciprocal -= 360.0;
    s += QString::number(bearing, 'f', 0) + QStringLiteral("°/") + QString::number(reciprocal, 'f', 0)
        + QStringLiteral("°    z ");
    const double z = std::isfinite(d.zoom) ? d.zoom : 0.0;
    // Two decimals below 10, none from there on: 9.5 shows as 9.50 and 12.4 as 12.
    s += QString::number(z, 'f', z < 10.0 ? 2 : 0) + QStringLiteral("x      lat:");
    s += d.clat + QStringLiteral("  lon:") + d.clon;
    if (!d.status.isEmpty())
        s += QStringLiteral("      ") + d.status;
    if (d.defineArea)
        s += QStringLiteral("      ") + QLatin1String(kDefineAreaHint);
    return s;
}

double normalizedLongitude(double lon)
{
    if (!std::isfinite(lon))
        return 0.0;
    if (lon < -180.0 || lon > 180.0) {
        // fmod keeps the sign, so one correction is enough: -190 stays -190 and becomes 170, while
        // 541 leaves 181 and becomes -179.
        lon = std::fmod(lon, 360.0);
        if (lon < -180.0)
            lon += 360.0;
        else if (lon > 180.0)
            lon -= 360.0;
    }
    return lon;
}

} // namespace kelm
