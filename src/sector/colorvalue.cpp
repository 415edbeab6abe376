/*
 * Converts between stored colour values and Qt's colours. toQColor sorts out the two special
 * values first, then the system colours, and only then takes the three bytes apart, since the
 * special values would otherwise be painted as ordinary colours. fromQColor yields plain values or
 * kClNone, so a system colour that goes through both comes back as the palette's colour of that
 * moment.
 */
#include "sector/colorvalue.h"

#include <QGuiApplication>
#include <QPalette>

namespace kelm {

namespace {

// System colour index (the low byte of a value with the top bit set) to a palette colour.
QColor systemColor(int index, const QColor& fallback)
{
    // The palette belongs to the GUI application, so a program without one gets the fallback.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return fallback;
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case 1: case 12: return pal.color(QPalette::Window);          // desktop, workspace
    case 2: case 13: case 29: return pal.color(QPalette::Highlight);
    case 4: case 15: case 30: case 31: return pal.color(QPalette::Button);
    case 5: return pal.color(QPalette::Base);
    case 7: case 8: case 9: case 18: return pal.color(QPalette::Text);
    case 14: return pal.color(QPalette::HighlightedText);
    case 16: case 21: return pal.color(QPalette::Dark);
    case 17: case 19: return pal.color(QPalette::Disabled, QPalette::Text);
    case 20: case 22: return pal.color(QPalette::Light);
    case 23: return pal.color(QPalette::ToolTipText);
    case 24: return pal.color(QPalette::ToolTipBase);
    case 26: return pal.color(QPalette::Link);
    default: return pal.color(QPalette::Mid);
    }
}

} // namespace

QColor toQColor(ColorValue value, const QColor& fallback)
{
    if (value == kClNone)
        return QColor(Qt::transparent);
    if (value == kClDefault)
        return fallback;
    if (value & kSystemColorBit)
        return systemColor(int(value & 0xFF), fallback);
    // 0x0080FF gives red 255, green 128 and blue 0.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

ColorValue fromQColor(const QColor& color)
{
    if (!color.isValid() || color.alpha() == 0)
        return kClNone;
    const QColor rgb = color.toRgb();
    return rgbToColor(rgb.red(), rgb.green(), rgb.blue());
}

} // namespace kelm
