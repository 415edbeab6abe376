/*
 * Translates between colour values and their text forms through one table of names, searched from
 * the top in both directions. FTRCLR takes the sector file forms: it rewrites "#" texts as "$"
 * hexadecimal, adds up "%" triples itself and hands other texts to stringToColorDef, which tries
 * the names, then hexadecimal, then decimal. A text that no step can read ends as the caller's
 * fallback, which is kClNone for sector texts. Nothing here keeps state between calls.
 */
#include "sector/colortext.h"

#include <array>

namespace kelm {

namespace {

struct NamedColor {
    const char* name;
    ColorValue value;
};

// Written names first: a value is written with the first name that carries it.
constexpr std::array kNamedColors{
    NamedColor{"clBlack", 0x000000}, NamedColor{"clMaroon", 0x000080},
    NamedColor{"clGreen", 0x008000}, NamedColor{"clOlive", 0x008080},
    NamedColor{"clNavy", 0x800000}, NamedColor{"clPurple", 0x800080},
    NamedColor{"clTeal", 0x808000}, NamedColor{"clGray", 0x808080},
    NamedColor{"clSilver", 0xC0C0C0}, NamedColor{"clRed", 0x0000FF},
    NamedColor{"clLime", 0x00FF00}, NamedColor{"clYellow", 0x00FFFF},
    NamedColor{"clBlue", 0xFF0000}, NamedColor{"clFuchsia", 0xFF00FF},
    NamedColor{"clAqua", 0xFFFF00}, NamedColor{"clWhite", 0xFFFFFF},
    NamedColor{"clMoneyGreen", 0xC0DCC0}, NamedColor{"clSkyBlue", 0xF0CAA6},
    NamedColor{"clCream", 0xF0FBFF}, NamedColor{"clMedGray", 0xA4A0A0},
    NamedColor{"clNone", kClNone}, NamedColor{"clDefault", kClDefault},
    // Desktop system colours: the top bit and the system's colour index.
    NamedColor{"clScrollBar", 0x80000000}, NamedColor{"clBackground", 0x80000001},
    NamedColor{"clActiveCaption", 0x80000002}, NamedColor{"clInactiveCaption", 0x80000003},
    NamedColor{"clMenu", 0x80000004}, NamedColor{"clWindow", 0x80000005},
    NamedColor{"clWindowFrame", 0x80000006}, NamedColor{"clMenuText", 0x80000007},
    NamedColor{"clWindowText", 0x80000008}, NamedColor{"clCaptionText", 0x80000009},
    NamedColor{"clActiveBorder", 0x8000000A}, NamedColor{"clInactiveBorder", 0x8000000B},
    NamedColor{"clAppWorkspace", 0x8000000C}, NamedColor{"clHighlight", 0x8000000D},
    NamedColor{"clHighlightText", 0x8000000E}, NamedColor{"clBtnFace", 0x8000000F},
    NamedColor{"clBtnShadow", 0x80000010}, NamedColor{"clGrayText", 0x80000011},
    NamedColor{"clBtnText", 0x80000012}, NamedColor{"clInactiveCaptionText", 0x80000013},
    NamedColor{"clBtnHighlight", 0x80000014}, NamedColor{"cl3DDkShadow", 0x80000015},
    NamedColor{"cl3DLight", 0x80000016}, NamedColor{"clInfoText", 0x80000017},
    NamedColor{"clInfoBk", 0x80000018}, NamedColor{"clHotLight", 0x8000001A},
    NamedColor{"clGradientActiveCaption", 0x8000001B},
    NamedColor{"clGradientInactiveCaption", 0x8000001C},
    NamedColor{"clMenuHighlight", 0x8000001D}, NamedColor{"clMenuBar", 0x8000001E},
    NamedColor{"clForm", 0x8000001F},
    // Older aliases, accepted on reading only (their values carry a name above).
    NamedColor{"clColorDesktop", 0x80000001}, NamedColor{"cl3DFace", 0x8000000F},
    NamedColor{"cl3DShadow", 0x80000010}, NamedColor{"cl3DHiLight", 0x80000014},
    NamedColor{"clBtnHiLight", 0x80000014},
};

bool parseHex(QStringView digits, ColorValue& value)
{
    // More than eight digits would push the first ones out of the 32 bits, so such a text is
    // refused rather than shortened.
    if (digits.isEmpty() || digits.size() > 8)
        return false;
    ColorValue v = 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        int d;
        if (u >= '0' && u <= '9')
            d = u - '0';
        else if (u >= 'a' && u <= 'f')
            d = u - 'a' + 10;
        else if (u >= 'A' && u <= 'F')
            d = u - 'A' + 10;
        else
            return false;
        // Moves the earlier digits up four bits: "1F" gives 1, then 1 * 16 + 15 = 31.
        v = (v << 4) | ColorValue(d);
    }
    // Written after the last digit was accepted, so a failed parse leaves the caller's value as it
    // was.
    value = v;
    return true;
}

// A 32-bit signed decimal, as the colour type is a signed integer.
bool parseDecimal(QStringView text, ColorValue& value)
{
    bool ok = false;
    const qint32 v = text.toInt(&ok, 10);
    if (!ok)
        return false;
    // A negative number keeps its bit pattern: -2147483643 becomes 0x80000005, the value of
    // clWindow.
    value = ColorValue(v);
    return true;
}

// An unreadable component counts as 0, so "%255:x:0" still gives a colour, plain red, instead of
// kClNone.
qint32 decimalOrZero(QStringView text)
{
    bool ok = false;
    const qint32 v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

} // namespace

bool identToColor(QStringView text, ColorValue& value)
{
    for (const NamedColor& named : kNamedColors) {
        if (text.compare(QLatin1StringView(named.name), Qt::CaseInsensitive) == 0) {
            value = named.value;
            return true;
        }
    }
    return false;
}

QString colorToString(ColorValue value)
{
    // The first match wins, so the table order matters here: 0x8000000F is written as clBtnFace,
    // not as its later alias cl3DFace.
    for (const NamedColor& named : kNamedColors) {
        if (named.value == value)
            return QString::fromLatin1(named.name);
    }
    // Padded with zeros to eight digits: 0x123456 gives "$00123456", which stringToColorDef reads
    // back to the same value.
    return QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

ColorValue stringToColorDef(QStringView text, ColorValue fallback)
{
    ColorValue value = fallback;
    if (identToColor(text, value))
        return value;
    // The "$" settles the form: if the digits are bad, or there are none, the fallback is returned
    // and decimal is not tried.
    if (text.startsWith(QLatin1Char('$')))
        return parseHex(text.mid(1), value) ? value : fallback;
    return parseDecimal(text, value) ? value : fallback;
}

ColorValue FTRCLR(const QString& text)
{
    if (text.startsWith(QLatin1Char('#'))) {
        // "#RRGGBB" or "#AARRGGBB" (alpha dropped): rebuilt as $00BBGGRR.
        QString s;
        // The byte pairs are taken from the back, as red belongs in the low byte: "#FF8000"
        // becomes "$000080FF".
        if (text.size() == 7)
            s = QStringLiteral("$00") + text.mid(5, 2) + text.mid(3, 2) + text.mid(1, 2);
        else if (text.size() == 9)
            s = QStringLiteral("$00") + text.mid(7, 2) + text.mid(5, 2) + text.mid(3, 2);
        else
            return kClNone;
        return stringToColorDef(s, kClNone);
    }
    if (text.startsWith(QLatin1Char('%'))) {
        QString rest = text;
        rest.remove(QLatin1Char('%'));
        // Red is the first part: "%255:128:0" gives 255 + 256 * 128 + 0 = 33023, which is
        // 0x0080FF.
        const QStringList parts = rest.split(QLatin1Char(':'));
        if (parts.size() != 3)
            return kClNone;
        // Components are not masked here: an out-of-range part spills into the next byte.
        return ColorValue(decimalOrZero(parts[0])) + 256u * ColorValue(decimalOrZero(parts[1]))
            + 65536u * ColorValue(decimalOrZero(parts[2]));
    }
    return stringToColorDef(text, kClNone);
}

} // namespace kelm
