/*
 * Draws the zoom or area rectangle and the mouse cross straight onto the radar's painter. Both
 * functions project map-unit points through the view, return early when there is nothing to show,
 * and save and restore the painter, so later drawing is unaffected.
 */
#include "radar/pointerpainter.h"

#include <QPainter>
#include <cmath>

#include "radar/segmentclip.h"

namespace kelm {

void paintZoomSquare(QPainter& p, const ViewTransform& view, const oLinePath& square, bool defineArea,
                     const oColorScheme& colors, const QFont& font)
{
    if (!square.LVIS)
        return;
    const QPointF a = view.toScreen(square.FRX, square.FRY);
    const QPointF b = view.toScreen(square.TOX, square.TOY);
    // Qt cannot draw from infinite or undefined coordinates, so such a corner drops the rectangle
    // and its label.
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
        return;
    const QColor c = toQColor(defineArea ? colors.CL_DEFA : colors.CL_QDM);
    if (!c.isValid())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(c, 1));
    p.setBrush(defineArea ? QBrush(c, Qt::DiagCrossPattern) : QBrush(Qt::NoBrush));
    // Keep the rectangle's numbers near the view; its visible edges stay where they are.
    const QRectF guard = view.viewRect().adjusted(-10, -10, 10, 10);
    // normalized allows the drag to run in any direction. Cut edges land 10 pixels outside the
    // view, out of sight.
    p.drawRect(QRectF(a, b).normalized().intersected(guard));
    p.setFont(font);
    // drawText takes the baseline, so adding the ascent puts the text's top at the first corner.
    p.drawText(QPointF(std::round(a.x()), std::round(a.y()) + QFontMetricsF(font).ascent()),
               defineArea ? QStringLiteral("AREA") : QStringLiteral("Zoom"));
    p.restore();
}

void paintMouseCross(QPainter& p, const ViewTransform& view, const oLinePath& at, int style, ColorValue colour)
{
    const QColor c = toQColor(colour);
    if (!at.LVIS || !c.isValid())
        return;
    const QPointF m = view.toScreen(at.FRX, at.FRY);
    // The margin equals the arm length: farther out, no arm reaches the view.
    if (!view.viewRect().adjusted(-16, -16, 16, 16).contains(m))
        return;
    const double x = m.x(), y = m.y();
    QLineF lines[12] = {{x, y - 16, x, y - 3}, {x, y + 3, x, y + 16}, {x - 16, y, x - 3, y}, {x + 3, y, x + 16, y}};
    // Styles accumulate: 4, 8 or 12 lines. Style 2 fills the array, so any addition needs a larger
    // one.
    int n = 4;
    if (style >= 1) {
        lines[n++] = {x - 3, y - 3, x + 3, y - 3};
        lines[n++] = {x + 3, y - 3, x + 3, y + 3};
        lines[n++] = {x + 3, y + 3, x - 3, y + 3};
        lines[n++] = {x - 3, y + 3, x - 3, y - 3};
    }
    if (style >= 2) {
        lines[n++] = {x - 3, y - 3, x - 6, y - 6};
        lines[n++] = {x + 3, y - 3, x + 6, y - 6};
        lines[n++] = {x + 3, y + 3, x + 6, y + 6};
        lines[n++] = {x - 3, y + 3, x - 6, y + 6};
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(c, 1));
    p.drawLines(lines, n);
    p.restore();
}

} // namespace kelm
