#pragma once
// Placing windows on the screen.
#include <QRect>
#include <QSize>

class QWidget;

namespace kelm {

// A saved window rectangle moved (and if need be shrunk) onto `area`, at least `minimum` large.
QRect placedOnArea(const QRect& saved, const QRect& area, const QSize& minimum);
// The same onto the available area of the screen that holds the rectangle's centre (the nearest
// screen, else the primary one): a profile from another desk, or sizes beyond any screen (a
// 20,000-pixel window is a gigabyte-large backing store), never make a window unreachable or huge.
QRect placedOnScreens(const QRect& saved, const QSize& minimum);

// Centres a window on the available area of its screen (the primary one before it is shown).
void centreOnScreen(QWidget* window);

} // namespace kelm
