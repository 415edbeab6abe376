#pragma once
// Colour values as the files and forms store them: 32-bit $00BBGGRR (red in the low byte),
// with $1FFFFFFF meaning "no colour".
#include <QColor>
#include <QtGlobal>

namespace kelm {

constexpr quint32 kNoColor = 0x1FFFFFFF;

inline QColor winColor(quint32 bgr)
{
    if (bgr == kNoColor)
        return QColor(Qt::transparent);
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

inline quint32 toWinColor(const QColor& c)
{
    if (!c.isValid() || c.alpha() == 0)
        return kNoColor;
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

} // namespace kelm
