#pragma once
// A colour as profiles, colour files and sector files hold it: a 32-bit value laid out $00BBGGRR
// (red in the low byte). Two special values: "no colour" and "the default colour"; values with
// the top bit set name a system colour of the desktop (kept for files that use them).
#include <QColor>
#include <QtGlobal>

namespace kelm {

using ColorValue = quint32;

inline constexpr ColorValue kClNone = 0x1FFFFFFFu;    // "clNone": nothing is drawn
inline constexpr ColorValue kClDefault = 0x20000000u; // "clDefault"
inline constexpr ColorValue kSystemColorBit = 0x80000000u;

inline constexpr ColorValue rgbToColor(int r, int g, int b)
{
    return ColorValue(r & 0xFF) | (ColorValue(g & 0xFF) << 8) | (ColorValue(b & 0xFF) << 16);
}

// The colour to paint with. kClNone gives transparent (drawing with it shows nothing), kClDefault
// gives `fallback`; system colours come from the application palette.
QColor toQColor(ColorValue value, const QColor& fallback = QColor(Qt::gray));

// The value of a QColor (alpha is dropped); invalid or fully transparent gives kClNone.
ColorValue fromQColor(const QColor& color);

} // namespace kelm
