#pragma once
// Text forms of colours: the identifiers ("clRed", "clNone", system colours), "$" hexadecimal and
// decimal numbers, and the colour texts of sector files ("#RRGGBB", "#AARRGGBB", "%R:G:B").
#include <QString>
#include <QStringView>

#include "sector/colorvalue.h"

namespace kelm {

// Identifier of a named colour (case-insensitive); false when `text` names none.
bool identToColor(QStringView text, ColorValue& value);

// The identifier when `value` is a named colour, else "$" + 8 upper-case hexadecimal digits.
QString colorToString(ColorValue value);

// An identifier or an integer (decimal, or "$" hexadecimal); any other text gives `fallback`.
ColorValue stringToColorDef(QStringView text, ColorValue fallback);

// Colour text of a sector file to a colour; unreadable text gives kClNone.
ColorValue FTRCLR(const QString& text);

} // namespace kelm
