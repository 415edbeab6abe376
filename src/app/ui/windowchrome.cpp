/*
 * Mouse handling and painting for the borderless windows. HoverLabel and FlatButton keep their own
 * hover and press state and draw from it, while WindowDragger and ResizeGrip turn pointer movement
 * into a new position or size for the window they were given. WindowDragger sees the mouse only
 * through an event filter, so it does nothing until watch() has been called for a widget. Both
 * movers work in global coordinates, because positions relative to a widget shift as that widget
 * moves along with its window.
 */
#include "app/ui/windowchrome.h"

#include <QEnterEvent>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>

#include "app/wincolor.h"

namespace kelm {

QFont chrome::uiFont(int pointSize, bool bold)
{
    // The forms name "Segoe UI Semibold"; use it where installed, else the system's sans.
    static const QString family = [] {
        // Runs once, on the first call, because the result is kept in a static. That first call
        // needs an existing QGuiApplication, as QFontDatabase does. The order of the list is the
        // order of preference.
        const QStringList wanted{QStringLiteral("Segoe UI Semibold"), QStringLiteral("Segoe UI"),
                                 QStringLiteral("DejaVu Sans")};
        const QStringList have = QFontDatabase::families();
        for (const QString& f : wanted)
            if (have.contains(f))
                return f;
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    QFont f(family, pointSize);
    f.setBold(bold);
    return f;
}

HoverLabel::HoverLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
}

void HoverLabel::setHoverColor(const QColor& normal, const QColor& hover)
{
    normal_ = normal;
    hover_ = hover;
    // Until this is set, applyHover() leaves the palette alone, so a label without colours of its
    // own keeps the inherited ones.
    hasColors_ = true;
    applyHover(false);
}

void HoverLabel::applyHover(bool hover)
{
    if (hasColors_) {
        QPalette p = palette();
        p.setColor(QPalette::WindowText, hover ? hover_ : normal_);
        setPalette(p);
    }
    if (hoverBold_) {
        QFont f = font();
        f.setBold(hover);
        setFont(f);
    }
}

void HoverLabel::enterEvent(QEnterEvent* event)
{
    applyHover(true);
    QLabel::enterEvent(event);
}

void HoverLabel::leaveEvent(QEvent* event)
{
    applyHover(false);
    QLabel::leaveEvent(event);
}

void HoverLabel::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    // Accepted so that the press does not travel on to the parent, where a watched title strip
    // would start a drag.
    event->accept();
}

void HoverLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // The widget that took the press also receives the release, wherever the pointer is by then.
    // Letting go outside the label therefore cancels the click.
    const bool inside = rect().contains(event->position().toPoint());
    if (pressed_ && inside && event->button() == Qt::LeftButton)
        emit clicked();
    pressed_ = false;
    event->accept();
}

WindowDragger::WindowDragger(QWidget* window)
    : QObject(window)
    , window_(window)
{
}

void WindowDragger::watch(QWidget* handle)
{
    handle->installEventFilter(this);
}

// Returning true consumes the event, so a watched widget does not get left presses, the moves and
// the release of a drag, or double clicks. Other events go on to it.
bool WindowDragger::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton)
            break;
        // Offset of the pointer from the window's top-left corner, in global coordinates.
        pressGlobal_ = me->globalPosition().toPoint();
        const QPoint offset = pressGlobal_ - window_->frameGeometry().topLeft();
        move_ = {true, offset.x(), offset.y()};
        started_ = false;
        emit pressed();
        return true;
    }
    case QEvent::MouseMove: {
        if (!move_.LMOVE)
            break;
        auto* me = static_cast<QMouseEvent*>(event);
        if (!started_) {
            started_ = true;
            emit dragStarted();
            // A dragStarted() handler may just have changed the geometry, so the offset is taken
            // again from the original press point. If that point is now outside the window, the
            // middle is used: a press at x 1500 on a window that is now 800 wide with its left
            // edge at 100 gives 1400, which becomes 400.
            QPoint offset = pressGlobal_ - window_->frameGeometry().topLeft();
            if (offset.x() < 0 || offset.x() >= window_->width())
                offset.setX(window_->width() / 2);
            if (offset.y() < 0 || offset.y() >= window_->height())
                offset.setY(window_->height() / 2);
            move_.X = offset.x();
            move_.Y = offset.y();
        }
        // With the pointer at (500, 300) and a stored offset of (40, 10), the window goes to (460,
        // 290).
        const QPoint topLeft = me->globalPosition().toPoint() - QPoint(move_.X, move_.Y);
        window_->move(topLeft);
        emit moved(topLeft);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (move_.LMOVE) {
            move_.LMOVE = false;
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        return true; // a double click on a title strip does nothing unless a window says so
    default:
        break;
    }
    Q_UNUSED(watched);
    return false;
}

ResizeGrip::ResizeGrip(QWidget* window, QWidget* parent)
    : QWidget(parent)
    , window_(window)
{
    setCursor(Qt::SizeFDiagCursor);
}

bool ResizeGrip::resizeBy(const QPoint& delta)
{
    const int w = window_->width() + delta.x();
    const int h = window_->height() + delta.y();
    // One side below its minimum refuses the whole step, the other side included: at 60 wide, a
    // delta of -10 gives 50, under the default 51, so the height stays as well.
    if (w < minimum_.width() || h < minimum_.height())
        return false;
    if (w == window_->width() && h == window_->height())
        return false;
    window_->resize(w, h);
    // Reads the size back from the window, since its own size limits may have altered the
    // requested one.
    emit resized(window_->size());
    return true;
}

void ResizeGrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(winColor(chrome::kLabelOff));
    // Parallel diagonals across the bottom-right corner, 4 pixels apart. Ends that fall outside
    // the widget are clipped.
    for (int i = 4; i < width() + height(); i += 4)
        p.drawLine(width(), height() - i, width() - i, height());
}

void ResizeGrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    last_ = event->globalPosition().toPoint();
    move_.LMOVE = true;
}

void ResizeGrip::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint now = event->globalPosition().toPoint();
    const QPoint delta = now - last_;
    last_ = now;
    if (move_.LMOVE)
        resizeBy(delta);
}

void ResizeGrip::mouseReleaseEvent(QMouseEvent*)
{
    move_.LMOVE = false;
}

FlatButton::FlatButton(const QString& text, QWidget* parent)
    : QAbstractButton(parent)
    , fill_(winColor(5395026))
    , label_(winColor(chrome::kLabelOn))
{
    setText(text);
    setFont(chrome::uiFont(10, true));
    setCursor(Qt::PointingHandCursor);
}

QSize FlatButton::sizeHint() const
{
    const QFontMetrics fm(font());
    // The text is drawn centred, so the extra leaves 12 pixels at each side and 6 above and below.
    return {fm.horizontalAdvance(text()) + 24, fm.height() + 12};
}

void FlatButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = fill_;
    // Tested before hover, because a button being pressed is normally also under the pointer.
    if (isDown())
        fill = fill.darker(120);
    else if (hover_)
        fill = fill.lighter(120);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // The half-pixel inset keeps the antialiased edge inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.setPen(isEnabled() ? label_ : winColor(chrome::kLabelOff));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

void FlatButton::enterEvent(QEnterEvent* event)
{
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void FlatButton::leaveEvent(QEvent* event)
{
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace kelm
