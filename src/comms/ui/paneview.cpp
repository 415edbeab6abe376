/*
 * Shows a history of lines as plain text and keeps up with it by serial number. follow compares
 * the history's reset count and serials with what was last shown, then refills or appends.
 * Presses, the context menu and pointer entry go out as signals.
 */
#include "comms/ui/paneview.h"

#include <QContextMenuEvent>
#include <QEnterEvent>

#include <algorithm>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/ui/windowchrome.h"
#include "app/wincolor.h"
#include "comms/panehistory.h"

namespace kelm {

PaneView::PaneView(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setMaximumBlockCount(int(PaneHistory::kMaxLines));
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setFont(chrome::uiFont(9));
    setFrameShape(QFrame::NoFrame);
    QPalette p = palette();
    p.setColor(QPalette::Base, winColor(0x202020));
    p.setColor(QPalette::Text, winColor(chrome::kLabelOn));
    setPalette(p);
}

void PaneView::follow(const PaneHistory& h)
{
    QScrollBar* bar = verticalScrollBar();
    // Read before the text changes, since new lines move the maximum. A reader who has scrolled up
    // is left in place.
    const bool atEnd = bar->value() >= bar->maximum() - 2;
    if (h.resets() != resets_ || h.firstSerial() > shownUpTo_) {
        resets_ = h.resets();
        setPlainText(h.lines().join(QLatin1Char('\n')));
        shownUpTo_ = h.nextSerial();
    } else if (h.nextSerial() > shownUpTo_) {
        // Not negative after the test above. First serial 100, shown up to 130, next 133: from is
        // 30 and three lines are appended.
        const qsizetype from = qsizetype(shownUpTo_ - h.firstSerial());
        appendPlainText(h.lines().mid(from).join(QLatin1Char('\n')));
        shownUpTo_ = h.nextSerial();
    }
    if (atEnd)
        bar->setValue(bar->maximum());
}

void PaneView::mousePressEvent(QMouseEvent* event)
{
    emit clicked();
    QPlainTextEdit::mousePressEvent(event);
}

void PaneView::contextMenuEvent(QContextMenuEvent* event)
{
    emit clearRequested(event->globalPos());
}

void PaneView::wheelEvent(QWheelEvent* event)
{
    // One line per wheel step (120 eighths of a degree). Touchpads send pixel deltas, or angle
    // deltas far smaller than a step: the parts add up instead of being lost.
    double lines = 0;
    if (!event->pixelDelta().isNull()) {
        const int lineHeight = std::max(1, fontMetrics().lineSpacing());
        lines = double(event->pixelDelta().y()) / lineHeight;
    } else {
        lines = event->angleDelta().y() / 120.0;
    }
    // Two deltas of 60 add 0.5 each: the first scrolls nothing, the second one line up.
    wheelLines_ += lines;
    const int whole = int(wheelLines_); // towards zero: the rest stays for the next event
    wheelLines_ -= whole;
    if (whole != 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - whole);
    event->accept();
}

void PaneView::enterEvent(QEnterEvent* event)
{
    QPlainTextEdit::enterEvent(event);
    emit pointerEntered();
}

} // namespace kelm
