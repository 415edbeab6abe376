/*
 * Reads and writes the pilot position report, and packs and unpacks the attitude number it
 * carries. parsePilotReport leaves that number packed; decodePacked is a separate step for whoever
 * needs the angles.
 */
#include "traffic/pilotreport.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

#include "net/fields.h"

namespace kelm {

namespace {

double coordinate(QStringView field, double limit)
{
    // The limits are inclusive. Longitude is read with 360, so values counted from 0 to 360 pass
    // as well as -180 to 180.
    bool ok = false;
    const double v = fieldDouble(field.trimmed(), &ok);
    // Qt reads "nan" and "inf" as numbers; neither is a place.
    if (!ok || !std::isfinite(v) || std::fabs(v) > limit)
        return 0.01;
    return v;
}

quint32 unsigned32(QStringView field)
{
    bool ok = false;
    const QStringView t = field.trimmed();
    // The number may be written signed or unsigned; both end as the same 32 bits. "-1" fails the
    // unsigned reading, passes the signed one and gives 4294967295.
    const qulonglong u = t.toULongLong(&ok);
    if (ok)
        return quint32(u & 0xFFFFFFFFull);
    const qlonglong s = t.toLongLong(&ok);
    return ok ? quint32(quint64(s) & 0xFFFFFFFFull) : 0u;
}

} // namespace

oPackedAttitude decodePacked(quint32 value)
{
    oPackedAttitude a;
    const qint32 p = qint32((value >> 22) & 0x3FF);
    // Pitch has its sign turned round: raw 1014 gives 10, raw 10 gives -10, and raw 512 gives
    // -512.
    a.NPTCH = p > 512 ? 1024 - p : -p;
    a.NBNK = qint32((value >> 12) & 0x3FF);
    const qint32 h = qint32((value >> 2) & 0x3FF);
    // 256 gives 90 degrees; the top value 1023 is 359.6 and rounds to 360, not 0.
    a.NHDG = qint32(std::lround(h * 360.0 / 1024.0));
    a.LONGR = (value & 0x2u) != 0;
    return a;
}

qint32 anglePackedUnits(double degrees)
{
    return qint32(std::lround(degrees * 1024.0 / 360.0));
}

quint32 encodePacked(qint32 NPTCH, qint32 NBNK, double headingDeg, bool onGround)
{
    // 512 would be packed as 512, which decodes as -512, so the range ends at 511.
    NPTCH = std::clamp(NPTCH, -512, 511);
    const quint32 p = quint32(NPTCH > 0 ? 1024 - NPTCH : -NPTCH) & 0x3FF;
    const quint32 b = quint32(NBNK) & 0x3FF;
    double h = std::fmod(headingDeg, 360.0);
    if (h < 0)
        h += 360.0;
    // Rounding can reach a full circle: 359.9 degrees gives 1024, which the mask brings back to 0.
    const quint32 hh = quint32(std::lround(h * 1024.0 / 360.0)) & 0x3FF;
    return (p << 22) | (b << 12) | (hh << 2) | (onGround ? 0x2u : 0u);
}

QString padSquawk(const QString& code)
{
    // An empty code becomes "0000".
    return code.rightJustified(4, QLatin1Char('0')).left(6);
}

oPilotReport parsePilotReport(const QString& text)
{
    // Every field but the mode letter is trimmed or read as a number, so the fields are taken
    // as views of the line (no copy of each): what KeepEmpty's blanks would add, trimming takes.
    const auto f = splitFieldViews<11>(text);
    oPilotReport r;
    r.mode = f[0].left(1).toString();
    r.callsign = f[1].trimmed().toString();
    r.squawk = padSquawk(f[2].trimmed().toString());
    r.rating = fieldInt(f[3]);
    r.lat = coordinate(f[4], 90.0);
    r.lon = coordinate(f[5], 360.0);
    r.alt = fieldInt(f[6]);
    r.speed = fieldInt(f[7]);
    r.packed = unsigned32(f[8]);
    r.pressureDiff = fieldInt(f[9]);
    return r;
}

QString formatPilotReport(const oPilotReport& r)
{
    const QChar c = QLatin1Char(':');
    // Six fixed decimals keep exponents out of the coordinates. The parser expects the text
    // without the "@" put here.
    return QLatin1Char('@') + r.mode + c + r.callsign + c + r.squawk + c + QString::number(r.rating) + c
        + QString::number(r.lat, 'f', 6) + c + QString::number(r.lon, 'f', 6) + c + QString::number(r.alt) + c
        + QString::number(r.speed) + c + QString::number(r.packed) + c + QString::number(r.pressureDiff);
}

} // namespace kelm
