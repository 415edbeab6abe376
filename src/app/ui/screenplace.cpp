/*
 * Fits window rectangles onto a screen. placedOnScreens chooses the screen and leaves the fitting
 * to placedOnArea, which settles the size first and the position after it; centreOnScreen moves an
 * existing window.
 */
#include "app/ui/screenplace.h"

#include <QGuiApplication>

#include <algorithm>
#include <climits>

#include <QScreen>
#include <QWidget>

namespace kelm {

// For example, a saved 2500 x 600 at (3000, 100) on a 1920 x 1040 area at the origin becomes 1920
// x 600 at (0, 100).
QRect placedOnArea(const QRect& saved, const QRect& area, const QSize& minimum)
{
    if (area.isEmpty())
        return saved;
    // The minimum is capped at the area's size, because std::clamp needs its lower bound not to
    // exceed the upper.
    const int minW = std::min(std::max(1, minimum.width()), area.width());
    const int minH = std::min(std::max(1, minimum.height()), area.height());
    const int w = std::clamp(saved.width(), minW, area.width());
    const int h = std::clamp(saved.height(), minH, area.height());
    // right() is the last pixel inside the area, hence the + 1.
    const int x = std::clamp(saved.x(), area.left(), area.right() + 1 - w);
    const int y = std::clamp(saved.y(), area.top(), area.bottom() + 1 - h);
    return {x, y, w, h};
}

QRect placedOnScreens(const QRect& saved, const QSize& minimum)
{
    // Summed in 64 bits, so extreme saved values can't overflow an int.
    const QPoint centre(int(std::clamp<qint64>(qint64(saved.x()) + saved.width() / 2, INT_MIN / 2, INT_MAX / 2)),
        int(std::clamp<qint64>(qint64(saved.y()) + saved.height() / 2, INT_MIN / 2, INT_MAX / 2)));
    QScreen* screen = QGuiApplication::screenAt(centre);
    if (!screen) {
        qint64 best = -1;
        for (QScreen* s : QGuiApplication::screens()) {
            const QRect g = s->availableGeometry();
            // Zero while the centre lies within the screen's span; for a span of 0 to 1919 and a
            // centre at 2100 it is 181.
            const qint64 dx = std::max<qint64>({0, qint64(g.left()) - centre.x(), qint64(centre.x()) - g.right()});
            const qint64 dy = std::max<qint64>({0, qint64(g.top()) - centre.y(), qint64(centre.y()) - g.bottom()});
            const qint64 d = dx * dx + dy * dy;
            if (best < 0 || d < best) {
                best = d;
                screen = s;
            }
        }
    }
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? placedOnArea(saved, screen->availableGeometry(), minimum) : saved;
}

void centreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // move() positions the frame, so the frame's size is what gets centred.
    QRect r = window->frameGeometry();
    r.moveCenter(area.center());
    window->move(r.topLeft());
}

} // namespace kelm
