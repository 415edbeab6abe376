/*
 * Shows a borderless box with a fixed heading and a changeable message while something long is
 * running. It has no buttons, so the code that shows it must also hide it. Each show fits the box
 * to its text and centres it again.
 */
#include "app/ui/tfwait.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/ui/screenplace.h"
#include "app/ui/windowchrome.h"
#include "app/wincolor.h"

namespace kelm {

TfWait::TfWait(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fWait"));
    setWindowTitle(QStringLiteral("One moment please."));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, winColor(chrome::kStripBack));
    pal.setColor(QPalette::WindowText, winColor(chrome::kLabelOn));
    setPalette(pal);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 16, 24, 18);
    v->setSpacing(6);
    lblHead_ = new QLabel(QStringLiteral("One moment please."), this);
    lblHead_->setObjectName(QStringLiteral("lblHead"));
    lblHead_->setFont(chrome::uiFont(12, true));
    lblHead_->setAlignment(Qt::AlignCenter);
    lblMessage_ = new QLabel(defaultMessage(), this);
    lblMessage_->setObjectName(QStringLiteral("lblMessage"));
    lblMessage_->setFont(chrome::uiFont(10));
    lblMessage_->setAlignment(Qt::AlignCenter);
    QPalette mp = lblMessage_->palette();
    mp.setColor(QPalette::WindowText, winColor(chrome::kLabelShown));
    lblMessage_->setPalette(mp);
    v->addWidget(lblHead_);
    v->addWidget(lblMessage_);
    setMinimumWidth(300);
}

// Resizes the box for the new text but does not centre it again; that happens at the next show.
void TfWait::setMessage(const QString& message)
{
    lblMessage_->setText(message);
    adjustSize();
}

QString TfWait::message() const
{
    return lblMessage_->text();
}

// The size must be settled before centring, because the centred position depends on it.
void TfWait::showEvent(QShowEvent* event)
{
    adjustSize();
    centreOnScreen(this);
    QWidget::showEvent(event);
    raise();
}

void TfWait::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setPen(winColor(chrome::kLabelOff));
    // A one-pixel outline extends one pixel past the rectangle's width and height: a box 300 wide
    // needs 299 here to keep its right edge visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace kelm
