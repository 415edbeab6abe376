#include "app/ui/tfshowinfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ui/screenplace.h"
#include "app/ui/windowchrome.h"

namespace kelm {

QString displayLines(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void fitMessageWidth(QLabel* label)
{
    const QFontMetrics fm(label->font());
    int widest = 0;
    for (const QString& line : label->text().split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    label->setMinimumWidth(std::clamp(widest + 8, 320, 560));
}

TfShowInfo::TfShowInfo(QWidget* parent)
    : ToolWindow(QStringLiteral("INFO"), ToolWindow::Options::dialog(), parent)
{
    setObjectName(QStringLiteral("fShowInfo"));
    captionLabel()->setObjectName(QStringLiteral("lblCaption"));
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(16, 14, 16, 12);
    v->setSpacing(14);
    lblMessage_ = new QLabel(body());
    lblMessage_->setObjectName(QStringLiteral("lblMessage"));
    lblMessage_->setFont(chrome::uiFont(10));
    lblMessage_->setWordWrap(true);
    lblMessage_->setTextFormat(Qt::PlainText);
    lblMessage_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblMessage_->setMinimumWidth(320);
    v->addWidget(lblMessage_, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    btnClose_ = new FlatButton(QStringLiteral("CLOSE"), body());
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    btnClose_->setMinimumWidth(96);
    connect(btnClose_, &FlatButton::clicked, this, &QWidget::hide);
    row->addWidget(btnClose_);
    v->addLayout(row);
    setWindowModality(Qt::NonModal);
}

void TfShowInfo::FSHOWMESSAGE(const QString& message, const QString& title)
{
    setCaption(title);
    lblMessage_->setText(displayLines(message));
    fitMessageWidth(lblMessage_);
    adjustSize();
    centreOnScreen(this);
    show();
    raise();
    repaint();
}

QString TfShowInfo::message() const
{
    return lblMessage_->text();
}

} // namespace kelm
