/*
 * Converts between 32-bit values and binary-digit text, the two directions undoing each other for
 * full 32-character strings.
 */
#include "geo/bitstring.h"

namespace kelm {

QString FINTTOBIN(quint32 value)
{
    QString t(32, QLatin1Char('0'));
    for (int i = 0; i < 32; ++i) {
        if (value & (quint32(1) << (31 - i)))
            t[i] = QLatin1Char('1');
    }
    return t;
}

qint32 FBINTOINT(QStringView text)
{
    quint32 v = 0;
    for (const QChar c : text) {
        if (c == u'1')
            v = (v << 1) | 1u;
        else if (c == u'0')
            v <<= 1;
        else
            return 0;
    }
    // With 32 digits, a leading 1 gives a negative result.
    return static_cast<qint32>(v);
}

} // namespace kelm
