#include "app/ui/tfshowinfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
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
    // Prose wraps at a readable width; a line that cannot wrap (a file path) widens the box, up
    // to what the screen holds.
    const QScreen* screen = label->screen();
    const int screenMax = screen ? std::max(320, screen->availableGeometry().width() - 80) : 1200;
    int width = std::clamp(widest + 8, 320, 560);
    for (const QString& line : label->text().split(QLatin1Char('\n')))
        for (const QString& word : line.split(QLatin1Char(' ')))
            width = std::max(width, std::min(screenMax, fm.horizontalAdvance(word) + 8));
    label->setMinimumWidth(width);
    // A wrapped label's height follows its width: asked for here, the box is never cut short.
    label->setMinimumHeight(label->heightForWidth(width));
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
    // As big as its contents want (adjustSize would stop at two thirds of the screen and cut
    // the text), within the screen.
    QSize size = sizeHint().expandedTo(minimumSizeHint());
    if (const QScreen* s = screen())
        size = size.boundedTo(s->availableGeometry().size());
    resize(size);
    centreOnScreen(this);
    show();
    raise();
    repaint();
}

void TfShowInfo::withdraw(const QString& title)
{
    if (isVisible() && captionLabel()->text() == title)
        hide();
}

QString TfShowInfo::message() const
{
    return lblMessage_->text();
}

} // namespace kelm
