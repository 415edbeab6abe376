/*
 * Asks a yes/no question and blocks the caller in a local event loop while the rest of the program
 * keeps handling events. Each way of answering ends in answer(), which stores the result and stops
 * that loop. loop_ is set only while a question is open, and so also serves as the busy flag.
 */
#include "app/ui/tfyesno.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "app/ui/screenplace.h"
#include "app/ui/tfshowinfo.h"
#include "app/ui/windowchrome.h"

namespace kelm {

TfYesNo::TfYesNo(QWidget* parent)
    : ToolWindow(QString(), ToolWindow::Options::dialog(), parent)
{
    setObjectName(QStringLiteral("fYesNo"));
    captionLabel()->setObjectName(QStringLiteral("lblCaption"));
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(16, 14, 16, 12);
    v->setSpacing(14);
    lblMessage_ = new QLabel(body());
    lblMessage_->setObjectName(QStringLiteral("lblMessage"));
    lblMessage_->setFont(chrome::uiFont(10));
    lblMessage_->setWordWrap(true);
    lblMessage_->setTextFormat(Qt::PlainText);
    lblMessage_->setMinimumWidth(320);
    v->addWidget(lblMessage_, 1);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    btnYes_ = new FlatButton(QStringLiteral("YES"), body());
    btnYes_->setObjectName(QStringLiteral("btnYes"));
    btnNo_ = new FlatButton(QStringLiteral("NO"), body());
    btnNo_->setObjectName(QStringLiteral("btnNo"));
    for (FlatButton* b : {btnYes_, btnNo_}) {
        b->setMinimumWidth(96);
        row->addWidget(b);
    }
    v->addLayout(row);
    connect(btnYes_, &FlatButton::clicked, this, [this] { answer(true); });
    connect(btnNo_, &FlatButton::clicked, this, [this] { answer(false); });
    // Without this the "X" would only hide the box, and ask() would go on waiting.
    connect(this, &ToolWindow::closedByUser, this, [this] { answer(false); });
    setWindowModality(Qt::ApplicationModal);
}

TfYesNo::~TfYesNo()
{
    // Releases an ask() still waiting when the box is destroyed.
    if (loop_)
        loop_->exit(0);
}

bool TfYesNo::ask(const QString& title, const QString& message)
{
    if (loop_)
        return false; // one question at a time; a second caller gets "no"
    setCaption(title);
    lblMessage_->setText(displayLines(message));
    fitMessageWidth(lblMessage_);
    adjustSize();
    centreOnScreen(this);
    // If the loop ends without an answer, the result is "no".
    result_ = false;
    show();
    raise();
    activateWindow();
    btnNo_->setFocus();

    QEventLoop loop;
    loop_ = &loop;
    // The box can be destroyed while the loop runs. self is then null, and ask() must return
    // without touching a member.
    QPointer<TfYesNo> self(this);
    loop.exec(QEventLoop::DialogExec);
    if (!self)
        return false;
    // The loop lives on this stack frame, so the pointer must be cleared before returning.
    loop_ = nullptr;
    hide();
    return result_;
}

QString TfYesNo::message() const
{
    return lblMessage_->text();
}

void TfYesNo::answer(bool yes)
{
    result_ = yes;
    hide();
    if (loop_)
        loop_->exit(0);
}

} // namespace kelm
