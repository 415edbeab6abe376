/*
 * Paints the cross pointers into a pixmap and wraps them as cursors. radarCursorFor decides
 * between a blank pointer and a numbered one, radarCursor sets the hot spot, and
 * radarCursorPicture draws the cross in the colour radarCursorColor gives.
 */
#include "radar/radarcursor.h"

#include <QPainter>

#include <algorithm>

#include "profile/preferences.h"

namespace kelm {

QColor radarCursorColor(int n)
{
    // After the clamp, 12 is the one number left for the default branch, so 40 gives black and 0
    // gives red.
    switch (std::clamp(n, kFirstRadarCursor, kLastRadarCursor)) {
    case 5: return QColor(255, 0, 0);
    case 6: return QColor(0, 0, 139);
    case 7: return QColor(0, 128, 0);
    case 8: return QColor(0, 255, 0);
    case 9: return QColor(0, 0, 255);
    case 10: return QColor(255, 255, 0);
    case 11: return QColor(255, 255, 255);
    default: return QColor(0, 0, 0);
    }
}

QPixmap radarCursorPicture(int n, int size, const QColor& back)
{
    size = std::clamp(size, 9, 64);
    QPixmap pm(size, size);
    pm.fill(back);
    const QColor c = radarCursorColor(n);
    // A thin edge of the opposite lightness keeps the cross visible on any map colour.
    const QColor edge = c.lightness() > 110 ? QColor(0, 0, 0, 170) : QColor(255, 255, 255, 170);
    // At size 25, m is 12 and gap is 2: the upper arm covers rows 1 to 9 and the lower one rows 15
    // to 23.
    const int m = size / 2;
    const int gap = std::max(2, size / 10); // the centre stays open: the point itself shows
    QPainter p(&pm);
    auto arms = [&](const QColor& colour, int grow) {
        p.fillRect(m - 1 - grow, 1 - grow, 2 + 2 * grow, m - gap - 1 + 2 * grow, colour);
        p.fillRect(m - 1 - grow, m + gap + 1 - grow, 2 + 2 * grow, size - m - gap - 2 + 2 * grow, colour);
        p.fillRect(1 - grow, m - 1 - grow, m - gap - 1 + 2 * grow, 2 + 2 * grow, colour);
        p.fillRect(m + gap + 1 - grow, m - 1 - grow, size - m - gap - 2 + 2 * grow, 2 + 2 * grow, colour);
    };
    // The edge goes first, one pixel larger on every side; the coloured arms then cover all but
    // its rim.
    arms(edge, 1);
    arms(c, 0);
    p.fillRect(m - 1, m - 1, 2, 2, c); // the hot spot
    return pm;
}

QCursor radarCursor(int n)
{
    const QPixmap pm = radarCursorPicture(n);
    return QCursor(pm, pm.width() / 2, pm.height() / 2);
}

QCursor radarCursorFor(const oPreferences& prefs)
{
    if (!prefs.LMOUSECUR)
        return QCursor(Qt::BlankCursor);
    return radarCursor(prefs.NMOUSECURS);
}

} // namespace kelm
