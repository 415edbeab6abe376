#include "comms/ui/paneview.h"

#include <QContextMenuEvent>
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
    const bool atEnd = bar->value() >= bar->maximum() - 2;
    if (h.resets() != resets_ || h.firstSerial() > shownUpTo_) {
        resets_ = h.resets();
        setPlainText(h.lines().join(QLatin1Char('\n')));
        shownUpTo_ = h.nextSerial();
    } else if (h.nextSerial() > shownUpTo_) {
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
    // One line per step.
    const int steps = event->angleDelta().y() / 120;
    verticalScrollBar()->setValue(verticalScrollBar()->value() - steps);
    event->accept();
}

} // namespace kelm
