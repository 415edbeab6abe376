#include "weather/metaranalyze.h"

#include <cmath>

namespace kelm {

namespace {

// Plausible ranges. Real extremes: 870 and 1084 hPa at sea level (25.69 and 32.01 inHg); winds
// of over 200 kt have never been reported by a station.
constexpr int kMinHpa = 850, kMaxHpa = 1100;
constexpr int kMinInHgHundredths = 2500, kMaxInHgHundredths = 3250;
constexpr int kMaxKnots = 250;
constexpr int kMaxGroups = 256;

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!isDigit(c))
            return false;
    return true;
}

bool allSlashes(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c != QLatin1Char('/'))
            return false;
    return true;
}

// Digits only, at most 4 of them (callers check).
int digitsValue(QStringView s)
{
    int v = 0;
    for (QChar c : s)
        v = v * 10 + (c.unicode() - '0');
    return v;
}

int maxSpeed(WindUnit u)
{
    switch (u) {
    case WindUnit::MetresPerSecond: return kMaxKnots * 1852 / 3600 + 1;  // 129 m/s
    case WindUnit::KilometresPerHour: return kMaxKnots * 1852 / 1000 + 1; // 464 km/h
    default: return kMaxKnots;
    }
}

// A trend or remark begins: the observation ends before this group.
bool endsObservation(QStringView g)
{
    using namespace Qt::StringLiterals;
    if (g == u"RMK"_s || g == u"NOSIG"_s || g == u"BECMG"_s || g == u"TEMPO"_s || g == u"INTER"_s)
        return true;
    if (g.size() == 6 && g.startsWith(u"PROB"_s) && allDigits(g.mid(4)))
        return true;
    // "FM1130" (a trend from a time); "FM" alone is no group of an observation either.
    if (g.size() >= 6 && g.size() <= 8 && g.startsWith(u"FM"_s) && allDigits(g.mid(2)))
        return true;
    return false;
}

struct WindParts {
    bool isWindGroup = false; // the group has the shape of a wind group (even with bad values)
    int dir = -1;             // -1: VRB or not reported
    bool variable = false;
    int speed = -1;
    int gust = -1;
    WindUnit unit = WindUnit::None;
    bool speedPlus = false;   // "P49MPS": more than the number
};

// A speed part: optional "P", then two or three digits; or "//" (not reported).
bool readSpeed(QStringView s, qsizetype& pos, int& value, bool& plus)
{
    plus = false;
    if (pos < s.size() && s[pos] == QLatin1Char('P')) {
        plus = true;
        ++pos;
    }
    if (pos + 1 < s.size() && s[pos] == QLatin1Char('/') && s[pos + 1] == QLatin1Char('/')) {
        pos += 2;
        value = -1;
        return !plus;
    }
    qsizetype n = 0;
    while (pos + n < s.size() && isDigit(s[pos + n]) && n < 4)
        ++n;
    if (n < 2 || n > 3)
        return false;
    value = digitsValue(s.mid(pos, n));
    pos += n;
    return true;
}

WindParts readWind(QStringView g, bool unitMayLack = false)
{
    using namespace Qt::StringLiterals;
    WindParts w;
    qsizetype unitLen = 0;
    if (g.endsWith(u"KT"_s)) {
        w.unit = WindUnit::Knots;
        unitLen = 2;
    } else if (g.endsWith(u"KTS"_s)) {
        w.unit = WindUnit::Knots;
        unitLen = 3;
    } else if (g.endsWith(u"MPS"_s)) {
        w.unit = WindUnit::MetresPerSecond;
        unitLen = 3;
    } else if (g.endsWith(u"KMH"_s)) {
        w.unit = WindUnit::KilometresPerHour;
        unitLen = 3;
    } else if (unitMayLack && (g.size() == 5 || g.size() == 8) && allDigits(g.mid(3, 2))
        && (g.size() == 5 || (g[5] == QLatin1Char('G') && allDigits(g.mid(6))))) {
        // "14008", "14008G15": a wind group without its unit, in the wind group's place. Knots,
        // as the US practice and both reference decoders read it; only these short forms, so
        // that no other group of digits is taken for a wind.
        w.unit = WindUnit::Knots;
    } else {
        return w;
    }
    const QStringView body = g.chopped(unitLen);
    if (body.size() < 5)
        return w;
    const QStringView d = body.left(3);
    if (d == u"VRB"_s) {
        w.variable = true;
    } else if (allDigits(d)) {
        w.dir = digitsValue(d);
    } else if (!allSlashes(d)) {
        return w;
    }
    qsizetype pos = 3;
    bool plus = false;
    if (!readSpeed(body, pos, w.speed, plus))
        return w;
    w.speedPlus = plus;
    if (pos < body.size()) {
        if (body[pos] != QLatin1Char('G'))
            return w;
        ++pos;
        bool gustPlus = false;
        if (!readSpeed(body, pos, w.gust, gustPlus) || pos != body.size())
            return w;
    }
    w.isWindGroup = true;
    return w;
}

void applyWind(oMetar& r, QStringView group, const WindParts& w)
{
    using namespace Qt::StringLiterals;
    const int top = maxSpeed(w.unit);
    const bool dirOk = w.dir >= 0 && w.dir <= 360;
    const bool speedOk = w.speed >= 0 && w.speed <= top;
    r.NWNDUNIT = w.unit;
    r.NWNDSPD = speedOk ? w.speed : -1;
    r.NWNDGST = (speedOk && w.gust > w.speed && w.gust <= top) ? w.gust : -1;
    r.WNDDIR = dirOk ? w.dir : -1;
    if (!speedOk) {
        // Nothing to show of a wind whose speed is not known.
        r.WND.clear();
        r.NWNDUNIT = WindUnit::None;
        r.WNDDIR = -1;
        return;
    }
    if (r.NWNDSPD == 0 && !w.speedPlus) {
        r.WND = u"CALM"_s;
        return;
    }
    const QString speedPart = group.mid(3).toString();
    if (dirOk)
        r.WND = QStringLiteral("%1 ").arg(r.WNDDIR, 3, 10, QLatin1Char('0')) + QLatin1Char(' ') + speedPart;
    else
        r.WND = (w.variable ? u"VRB"_s : group.left(3).toString()) + QLatin1Char(' ') + speedPart;
}

// "240V300": the wind varies between two directions.
bool readVariableSector(QStringView g, int& from, int& to)
{
    if (g.size() != 7 || g[3] != QLatin1Char('V') || !allDigits(g.left(3)) || !allDigits(g.mid(4)))
        return false;
    from = digitsValue(g.left(3));
    to = digitsValue(g.mid(4));
    return from <= 360 && to <= 360;
}

// "Q1013" hPa, "A2992" inHg; "Q////" and "A////" are pressure groups with no value.
// Returns false when the group is no pressure group at all (e.g. "QBE", "A29").
bool readPressure(QStringView g, double& value, PressureUnit& unit)
{
    // "Q1010.3": tenths of a hectopascal, as some stations give them.
    double tenths = 0;
    if (g.size() == 7 && g[0] == QLatin1Char('Q') && g[5] == QLatin1Char('.') && isDigit(g[6])) {
        tenths = (g[6].unicode() - '0') / 10.0;
        g = g.left(5);
    }
    if (g.size() != 5)
        return false;
    const QChar c = g[0];
    if (c != QLatin1Char('Q') && c != QLatin1Char('A'))
        return false;
    const QStringView n = g.mid(1);
    if (allSlashes(n)) {
        value = 0;
        unit = PressureUnit::None;
        return true;
    }
    if (!allDigits(n))
        return false;
    const int v = digitsValue(n);
    value = 0;
    unit = PressureUnit::None;
    if (c == QLatin1Char('Q') && v >= kMinHpa && v <= kMaxHpa) {
        value = v + tenths;
        unit = PressureUnit::Hectopascal;
    } else if (c == QLatin1Char('A') && v >= kMinInHgHundredths && v <= kMaxInHgHundredths) {
        value = v / 100.0;
        unit = PressureUnit::InchesOfMercury;
    }
    return true;
}

void clearDecoded(oMetar& r)
{
    const oMetar blank;
    r.WND.clear();
    r.WNDDIR = blank.WNDDIR;
    r.QNH = blank.QNH;
    r.NWNDSPD = blank.NWNDSPD;
    r.NWNDGST = blank.NWNDGST;
    r.NWNDUNIT = blank.NWNDUNIT;
    r.NWNDVARFROM = blank.NWNDVARFROM;
    r.NWNDVARTO = blank.NWNDVARTO;
    r.NQNHUNIT = blank.NQNHUNIT;
    r.LCAVOK = r.LAUTO = r.LNIL = r.LCOR = false;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// The next group after position `from` of `line`, without moving on.
QStringView peekGroup(QStringView line, qsizetype from)
{
    while (from < line.size() && isBlank(line[from]))
        ++from;
    qsizetype to = from;
    while (to < line.size() && !isBlank(line[to]))
        ++to;
    return line.mid(from, to - from);
}

// The wind group, also as real reports write it now and then: the unit as a group of its own
// ("07004 KT", the unit group is then skipped), run together with the time ("272200Z32004KT"),
// or marked as estimated ("E18020KT").
bool findWind(oMetar& r, QStringView g, QStringView line, qsizetype& next, bool inWindPlace)
{
    using namespace Qt::StringLiterals;
    WindParts w = readWind(g, inWindPlace);
    if (w.isWindGroup) {
        applyWind(r, g, w);
        return true;
    }
    const QStringView unit = peekGroup(line, next);
    if ((unit == u"KT"_s || unit == u"MPS"_s || unit == u"KMH"_s) && g.size() <= 12) {
        const QString joined = g.toString() + unit.toString();
        w = readWind(joined);
        if (w.isWindGroup) {
            applyWind(r, joined, w);
            next = line.indexOf(unit, next) + unit.size();
            return true;
        }
    }
    QStringView rest;
    if (g.size() > 7 && g[6] == QLatin1Char('Z') && allDigits(g.left(6)))
        rest = g.mid(7);
    else if (g.size() > 1 && g[0] == QLatin1Char('E'))
        rest = g.mid(1);
    if (rest.isEmpty())
        return false;
    w = readWind(rest);
    if (!w.isWindGroup)
        return false;
    applyWind(r, rest, w);
    return true;
}

} // namespace

oMetar FMETARANALYZE(const oMetar& current, QStringView metar)
{
    using namespace Qt::StringLiterals;
    oMetar r = current;
    const QStringView line = metar.left(kMaxMetarChars).trimmed();
    if (line.isEmpty())
        return r;
    clearDecoded(r);

    bool haveWind = false;
    bool havePressure = false;
    // The group before was the time ("262053Z") or a report modifier: a wind group comes next.
    bool windPlace = false;
    int groups = 0;
    qsizetype i = 0;
    while (i < line.size() && groups < kMaxGroups) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        qsizetype j = i;
        while (j < line.size() && !isBlank(line[j]))
            ++j;
        if (j == i)
            break;
        QStringView g = line.mid(i, j - i);
        i = j;
        ++groups;
        // "=" ends the report; what follows it is not part of it.
        const qsizetype end = g.indexOf(QLatin1Char('='));
        const bool last = end >= 0;
        if (last)
            g = g.left(end);
        if (endsObservation(g))
            break;
        // A missing or cancelled report says so before anything else; the same word later in a
        // report is some other remark.
        if (g == u"NIL"_s || g == u"CNL"_s) {
            if (haveWind || havePressure) {
                if (last)
                    break;
                continue;
            }
            clearDecoded(r);
            r.LNIL = true;
            return r;
        }
        if (g == u"AUTO"_s) {
            r.LAUTO = true;
        } else if (g == u"COR"_s) {
            r.LCOR = true;
        } else if (g == u"CAVOK"_s) {
            r.LCAVOK = true;
        } else if (!haveWind && g.size() >= 5) {
            haveWind = findWind(r, g, line, i, windPlace);
        }
        windPlace = (g.size() == 7 && g[6] == QLatin1Char('Z') && allDigits(g.left(6))) || g == u"AUTO"_s || g == u"COR"_s;
        if (haveWind && r.NWNDVARFROM < 0 && g.size() == 7) {
            int from = 0, to = 0;
            if (readVariableSector(g, from, to)) {
                r.NWNDVARFROM = from;
                r.NWNDVARTO = to;
            }
        }
        if (!havePressure) {
            double v = 0;
            PressureUnit u = PressureUnit::None;
            if (readPressure(g, v, u)) {
                havePressure = true;
                r.QNH = v;
                r.NQNHUNIT = u;
            }
        }
        if (last)
            break;
    }
    return r;
}

int windKnots(int speed, WindUnit unit)
{
    if (speed < 0)
        return -1;
    switch (unit) {
    case WindUnit::MetresPerSecond: return int(std::lround(speed * 3600.0 / 1852.0));
    case WindUnit::KilometresPerHour: return int(std::lround(speed * 1000.0 / 1852.0));
    case WindUnit::Knots: return speed;
    case WindUnit::None: break;
    }
    return -1;
}

double qnhHectopascal(const oMetar& m)
{
    switch (m.NQNHUNIT) {
    case PressureUnit::Hectopascal: return m.QNH;
    case PressureUnit::InchesOfMercury: return m.QNH * 33.8639;
    case PressureUnit::None: break;
    }
    return 0;
}

} // namespace kelm
