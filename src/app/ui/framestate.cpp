/*
 * Switches the window between maximised, normal and minimised with two independent flags and one
 * saved rectangle. Because minimising leaves maximized_ alone, restore knows which of the other
 * two states to return to. The note methods feed the user's moves and resizes back into the saved
 * bounds, and storeBounds signals just real changes.
 */
#include "app/ui/framestate.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kelm {

FrameState::FrameState(QWidget* window)
    : QObject(window)
    , window_(window)
{
}

// Falls back to the primary screen, then to a fixed rectangle when there is no screen at all.
QRect FrameState::screenArea() const
{
    QScreen* s = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

void FrameState::storeBounds(const QRect& bounds)
{
    if (bounds == saved_)
        return;
    saved_ = bounds;
    emit savedBoundsChanged(saved_);
}

void FrameState::setSavedBounds(const QRect& bounds)
{
    // Both sides must be at least 51 pixels; a smaller rectangle is dropped and the earlier bounds
    // stay.
    if (bounds.width() < 51 || bounds.height() < 51)
        return;
    storeBounds(bounds);
    if (!maximized_ && !minimized_)
        window_->setGeometry(saved_);
}

void FrameState::maximize()
{
    maximized_ = true;
    // While minimised just the flag changes; restore applies the geometry later.
    if (!minimized_)
        window_->setGeometry(screenArea());
    emit stateChanged();
}

void FrameState::showNormal()
{
    maximized_ = false;
    if (!minimized_)
        window_->setGeometry(saved_);
    emit stateChanged();
}

void FrameState::toggleMaximized()
{
    if (maximized_)
        showNormal();
    else
        maximize();
}

void FrameState::minimize(const QSize& barSize)
{
    if (minimized_)
        return;
    minimized_ = true;
    emit stateChanged(); // the window shows the bar before it shrinks to it
    window_->resize(barSize);
}

void FrameState::restore()
{
    if (!minimized_)
        return;
    minimized_ = false;
    emit stateChanged();
    window_->setGeometry(maximized_ ? screenArea() : saved_);
    window_->raise();
    window_->activateWindow();
}

void FrameState::beginDrag()
{
    // Must come before noteMoved, which ignores moves of a maximised window.
    if (maximized_ && !minimized_)
        showNormal();
}

void FrameState::noteMoved(const QPoint& topLeft)
{
    if (minimized_ || maximized_)
        return;
    storeBounds(QRect(topLeft, saved_.size()));
}

void FrameState::noteResized(const QSize& size)
{
    // Otherwise shrinking to the bar would overwrite the saved size.
    if (minimized_)
        return;
    if (maximized_) {
        // Pulling the grip of a maximised window makes it a normal one of that size.
        maximized_ = false;
        // Takes the window's present corner, as saved_ still holds the one from before maximising.
        // The flag is cleared first, so slots already see the normal state.
        storeBounds(QRect(window_->pos(), size));
        emit stateChanged();
        return;
    }
    storeBounds(QRect(saved_.topLeft(), size));
}

} // namespace kelm
