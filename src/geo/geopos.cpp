#include "geo/geopos.h"

#include <cmath>
#include <limits>

namespace kelm {

namespace {

// Whole degrees/minutes/seconds as zero-padded text. Values too large for an integer (only
// from nonsense input) are written as they come instead of overflowing a cast.
QString padded(double wholeValue, int width)
{
    const double v = std::fabs(wholeValue);
    const QString digits = v < 1e15 ? QString::number(static_cast<qlonglong>(v)) : QString::number(v, 'f', 0);
    return digits.rightJustified(width, QLatin1Char('0'));
}

struct Dms {
    double d, m, s, ms;
};

Dms splitDegrees(double x)
{
    Dms r;
    r.d = std::trunc(x);
    x = (x - r.d) * 60;
    r.m = std::trunc(x);
    x = (x - r.m) * 60;
    r.s = std::trunc(x);
    x = (x - r.s) * 1000;
    r.ms = x;
    return r;
}

QString dmsText(QChar hemisphere, const Dms& c)
{
    QString t;
    t.reserve(16);
    t += hemisphere;
    t += QLatin1Char(' ');
    t += padded(c.d, 3);
    t += QChar(0x00B0);
    t += QLatin1Char(' ');
    t += padded(c.m, 2);
    t += QLatin1String("' ");
    t += padded(c.s, 2);
    t += QLatin1Char('"');
    return t.left(kGeoTextMax);
}

template <class Ch>
bool isAsciiSpace(Ch c)
{
    return c == Ch(' ') || (c >= Ch('\t') && c <= Ch('\r'));
}

// A group of the coordinate text as a decimal integer: optional blanks around, an optional
// sign and at least one digit, within 32 bits. Anything else counts as 0. Ch is char16_t for
// texts and unsigned char for the bytes of a sector file (Latin-1: the same code units).
template <class Ch>
qint32 groupValue(const Ch* g, qsizetype n)
{
    qsizetype i = 0;
    while (i < n && isAsciiSpace(g[i]))
        ++i;
    while (n > i && isAsciiSpace(g[n - 1]))
        --n;
    bool negative = false;
    if (i < n && (g[i] == Ch('+') || g[i] == Ch('-'))) {
        negative = g[i] == Ch('-');
        ++i;
    }
    if (i >= n)
        return 0;
    qint64 v = 0;
    for (; i < n; ++i) {
        const Ch c = g[i];
        if (c < Ch('0') || c > Ch('9'))
            return 0;
        v = v * 10 + (c - Ch('0'));
        if (v > qint64(std::numeric_limits<qint32>::max()) + 1)
            return 0;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<qint32>::max())
        return 0;
    return static_cast<qint32>(v);
}

// Groups are taken only when the '.' that ends them is there; the thousandths are all that
// follows the third '.'.
template <class Ch>
double coordinateFrom(const Ch* text, qsizetype size, Ch positive, double* degrees, double* minutes,
                      double* seconds)
{
    qint32 group[4] = {0, 0, 0, 0};
    if (size > 0) {
        const Ch* rest = text + 1;
        const qsizetype n = size - 1;
        qsizetype start = 0;
        for (int k = 0; k < 3; ++k) {
            qsizetype dot = start;
            while (dot < n && rest[dot] != Ch('.'))
                ++dot;
            if (dot >= n)
                break;
            group[k] = groupValue(rest + start, dot - start);
            start = dot + 1;
            if (k == 2)
                group[3] = groupValue(rest + start, n - start);
        }
    }
    if (degrees)
        *degrees = group[0];
    if (minutes)
        *minutes = group[1];
    if (seconds)
        *seconds = group[2];
    const double v = group[0] + group[1] / 60.0 + group[2] / 3600.0 + group[3] / 3600000.0;
    const bool north = size > 0 && text[0] == positive;
    // + 0.0 turns the -0 of a text that is not a coordinate into a plain 0.
    return (north ? v : -v) + 0.0;
}

} // namespace

oGeoPos FGEOTOSTR(double NLAT, double NLON)
{
    oGeoPos r;
    r.LAT = NLAT;
    r.LON = NLON;
    const Dms la = splitDegrees(NLAT);
    const Dms lo = splitDegrees(NLON);
    r.CLATDEGR = la.d;
    r.CLATMIN = la.m;
    r.CLATSEC = la.s;
    r.CLATMS = std::fabs(la.ms);
    r.CLONDEGR = lo.d;
    r.CLONMIN = lo.m;
    r.CLONSEC = lo.s;
    r.CLONMS = std::fabs(lo.ms);
    r.CLAT = dmsText(NLAT < 0 ? QLatin1Char('S') : QLatin1Char('N'), la);
    r.CLON = dmsText(NLON < 0 ? QLatin1Char('W') : QLatin1Char('E'), lo);
    return r;
}

double coordinateFromText(QStringView text, QChar positive, double* degrees, double* minutes,
                          double* seconds)
{
    return coordinateFrom(text.utf16(), text.size(), char16_t(positive.unicode()), degrees, minutes, seconds);
}

double coordinateFromBytes(QByteArrayView text, char positive)
{
    return coordinateFrom(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                          static_cast<unsigned char>(positive), nullptr, nullptr, nullptr);
}

oGeoPos FSTRTOGEO(const QString& CLAT, const QString& CLON)
{
    oGeoPos r;
    r.LAT = coordinateFromText(CLAT, QLatin1Char('N'), &r.CLATDEGR, &r.CLATMIN, &r.CLATSEC);
    r.LON = coordinateFromText(CLON, QLatin1Char('E'), &r.CLONDEGR, &r.CLONMIN, &r.CLONSEC);
    r.CLAT = CLAT.size() > kGeoTextMax ? CLAT.left(kGeoTextMax) : CLAT;
    r.CLON = CLON.size() > kGeoTextMax ? CLON.left(kGeoTextMax) : CLON;
    return r;
}

} // namespace kelm
