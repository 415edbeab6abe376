#pragma once
// The radar cursors of the preferences: numbers 5 to 12 are a cross in red, dark blue, green,
// lime, blue, yellow, white and black. The settings screen shows the same picture that the
// radar view then uses as its pointer.
#include <QColor>
#include <QCursor>
#include <QPixmap>

namespace kelm {

struct oPreferences;

inline constexpr int kFirstRadarCursor = 5;
inline constexpr int kLastRadarCursor = 12;

// The colour of cursor n (numbers outside 5..12 count as the nearest end).
QColor radarCursorColor(int n);
// The cursor's picture, size × size pixels on a transparent ground (or on back when given).
QPixmap radarCursorPicture(int n, int size = 25, const QColor& back = Qt::transparent);
// The cursor itself, its hot spot at the cross's centre.
QCursor radarCursor(int n);
// The pointer the radar view shows for these preferences: cursor NMOUSECURS when LMOUSECUR is
// on, else none at all (the program's own mouse cross may stand in for it).
QCursor radarCursorFor(const oPreferences& prefs);

} // namespace kelm
