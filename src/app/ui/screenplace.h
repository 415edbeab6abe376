#pragma once
// Placing windows on the screen.
class QWidget;

namespace kelm {

// Centres a window on the available area of its screen (the primary one before it is shown).
void centreOnScreen(QWidget* window);

} // namespace kelm
