/*
 * Draws a flat button from stored state and reports the mouse as signals that carry the button's
 * tag. The setters store a value and call update(), and paintEvent then draws fill, caption and
 * marker from the fields. Press and release work together through down_, so that `pressed` is
 * emitted on release and not when the button goes down.
 */
#include "app/ui/barbutton.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "app/ui/windowchrome.h"

namespace kelm {

namespace {
QFont barFont(int pixels)
{
    QFont f = chrome::uiFont(10, true);
    // The pixel size replaces the size given to uiFont; Qt refuses sizes of zero or less, hence
    // the minimum of 1.
    f.setPixelSize(std::max(1, pixels));
    return f;
}
} // namespace

BarButton::BarButton(int tag, const QString& caption, int fontPixels, QWidget* parent)
    : QWidget(parent)
    , tag_(tag)
    , caption_(caption)
    , font_(barFont(fontPixels))
    , fill_(Qt::darkGray)
    , hoverFill_(Qt::gray)
    , label_(Qt::white)
{
    // Built from the first caption and left alone by setCaption, so a search by object name keeps
    // working after the caption changes.
    setObjectName(QStringLiteral("lbl%1").arg(caption));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void BarButton::setCaption(const QString& caption)
{
    if (caption_ == caption)
        return;
    caption_ = caption;
    update();
}

void BarButton::setFills(const QColor& normal, const QColor& hover)
{
    fill_ = normal;
    hoverFill_ = hover;
    update();
}

void BarButton::setLabelColor(const QColor& c)
{
    if (label_ == c)
        return;
    label_ = c;
    update();
}

void BarButton::setUnderline(bool on)
{
    if (underline_ == on)
        return;
    underline_ = on;
    update();
}

void BarButton::setMarker(const QString& text, int fontPixels, const QColor& colour)
{
    marker_ = text;
    markerFont_ = barFont(fontPixels);
    markerColour_ = colour;
    update();
}

// Room for the caption plus 14 by 4 pixels: a text of 30 by 12 gives 44 by 16. The marker is not
// counted.
QSize BarButton::sizeHint() const
{
    const QFontMetrics fm(font_);
    return {fm.horizontalAdvance(caption_) + 14, fm.height() + 4};
}

QRect BarButton::markerRect() const
{
    if (marker_.isEmpty())
        return {};
    const QFontMetrics fm(markerFont_);
    return QRect(4, 0, fm.horizontalAdvance(marker_) + 4, height());
}

void BarButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), hover_ ? hoverFill_ : fill_);
    QFont f = font_;
    // Set on a copy, so font_ stays plain for sizeHint.
    f.setUnderline(underline_);
    p.setFont(f);
    p.setPen(label_);
    p.drawText(rect(), Qt::AlignCenter, caption_);
    if (!marker_.isEmpty()) {
        p.setFont(markerFont_);
        p.setPen(markerColour_);
        p.drawText(markerRect(), Qt::AlignLeft | Qt::AlignVCenter, marker_);
    }
}

void BarButton::enterEvent(QEnterEvent* event)
{
    hover_ = true;
    update();
    emit entered(tag_);
    QWidget::enterEvent(event);
}

void BarButton::leaveEvent(QEvent* event)
{
    hover_ = false;
    update();
    emit left(tag_);
    QWidget::leaveEvent(event);
}

void BarButton::mousePressEvent(QMouseEvent* event)
{
    // Assigned, not just set: pressing another button while the left one is held cancels the
    // click.
    down_ = event->button() == Qt::LeftButton;
    event->accept();
}

void BarButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Dragging off the button before letting go cancels the press, because the release point must
    // lie inside.
    const bool click = down_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    down_ = false;
    if (!click)
        return;
    // down_ is already cleared, so a slot that opens a modal window leaves the button at rest.
    emit pressed(tag_);
}

} // namespace kelm
