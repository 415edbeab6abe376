#pragma once
// The shared yes/no question: caption, question, "YES" and "NO". Asked modally; callers act
// only on "yes". Closing it by its "X" answers "no".
#include "app/ui/toolwindow.h"

class QEventLoop;
class QLabel;

namespace kelm {

class FlatButton;

class TfYesNo : public ToolWindow {
    Q_OBJECT
public:
    explicit TfYesNo(QWidget* parent = nullptr);
    ~TfYesNo() override;

    // Shows the question and waits for the answer; true for "YES".
    bool ask(const QString& title, const QString& message);
    QString message() const;

private:
    void answer(bool yes);

    QLabel* lblMessage_ = nullptr;
    FlatButton* btnYes_ = nullptr;
    FlatButton* btnNo_ = nullptr;
    QEventLoop* loop_ = nullptr;
    bool result_ = false;
};

} // namespace kelm
