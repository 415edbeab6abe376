// Coordinate texts (FSTRTOGEO) and bit strings (FBINTOINT) from arbitrary bytes: no crash, and
// the same answer as a slow reading that splits the text the plain way.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include <QString>
#include <QStringList>

#include "geo/bitstring.h"
#include "geo/geopos.h"

namespace {

// Space and the characters from tab to carriage return only; a no-break space does not count.
bool asciiSpace(QChar c)
{
    return c == u' ' || (c.unicode() >= u'\t' && c.unicode() <= u'\r');
}

// Reads one group between dots as a signed decimal, or as 0 if anything in it does not fit. Outer
// spaces are dropped first, so " +07 " gives 7, while "1 2" gives 0.
qint64 slowGroup(const QString& g)
{
    qsizetype b = 0, e = g.size();
    while (b < e && asciiSpace(g[b]))
        ++b;
    while (e > b && asciiSpace(g[e - 1]))
        --e;
    const QString t = g.mid(b, e - b);
    qsizetype i = (t.startsWith(u'+') || t.startsWith(u'-')) ? 1 : 0;
    if (i >= t.size())
        return 0;
    for (qsizetype k = i; k < t.size(); ++k) {
        if (t[k] < u'0' || t[k] > u'9')
            return 0;
    }
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok)
        return 0;
    // Out of range means 0, not the nearest limit: 2147483647 stays, 2147483648 becomes 0.
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return 0;
    return v;
}

double slowCoordinate(const QString& text, QChar positive)
{
    qint64 g[4] = {0, 0, 0, 0};
    if (!text.isEmpty()) {
        const QStringList parts = text.mid(1).split(u'.');
        // Each of the first three groups counts only if a dot follows it, so "N052.30" is 52 and
        // the 30 is dropped.
        for (int k = 0; k < 3 && k + 1 < parts.size(); ++k)
            g[k] = slowGroup(parts[k]);
        // Everything after the third dot is one group; a further dot in it makes slowGroup return
        // 0.
        if (parts.size() >= 4)
            g[3] = slowGroup(parts.mid(3).join(u'.'));
    }
    const double v = double(g[0]) + double(g[1]) / 60.0 + double(g[2]) / 3600.0 + double(g[3]) / 3600000.0;
    const bool north = !text.isEmpty() && text.front() == positive;
    // Adding 0.0 turns a negative zero into a positive one.
    return (north ? v : -v) + 0.0;
}

// The mask keeps the last 32 digits, so 32 ones give -1 and longer texts lose their front. One
// character other than 0 or 1 makes the whole result 0.
qint32 slowBits(const QString& t)
{
    quint64 v = 0;
    for (QChar c : t) {
        if (c != u'0' && c != u'1')
            return 0;
        v = ((v << 1) | (c == u'1' ? 1 : 0)) & 0xFFFFFFFFull;
    }
    return static_cast<qint32>(static_cast<quint32>(v));
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString all = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // Without a line break the whole text serves as both latitude and longitude.
    const qsizetype cut = all.indexOf(u'\n');
    const QString lat = cut < 0 ? all : all.left(cut);
    const QString lon = cut < 0 ? all : all.mid(cut + 1);

    const kelm::oGeoPos g = kelm::FSTRTOGEO(lat, lon);
    check(std::isfinite(g.LAT) && std::isfinite(g.LON));
    check(g.LAT == slowCoordinate(lat, QLatin1Char('N')));
    check(g.LON == slowCoordinate(lon, QLatin1Char('E')));
    // The comparisons above cannot see this, as -0.0 == 0.0 holds.
    check(!(g.LAT == 0 && std::signbit(g.LAT)));
    check(g.CLAT == lat.left(kelm::kGeoTextMax) && g.CLON == lon.left(kelm::kGeoTextMax));

    const kelm::oGeoPos t = kelm::FGEOTOSTR(g.LAT, g.LON);
    check(t.CLAT.size() <= kelm::kGeoTextMax && t.CLON.size() <= kelm::kGeoTextMax);

    check(kelm::FBINTOINT(all) == slowBits(all));
    return 0;
}
