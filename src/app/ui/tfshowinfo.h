#pragma once
// The shared information box: a caption, a message and "CLOSE". Never modal, stays on top,
// centred on the screen; a new message replaces the one shown.
#include "app/ui/toolwindow.h"

class QLabel;

namespace kelm {

class FlatButton;

class TfShowInfo : public ToolWindow {
    Q_OBJECT
public:
    explicit TfShowInfo(QWidget* parent = nullptr);

    void FSHOWMESSAGE(const QString& message, const QString& title);
    // Hides the box when it shows a message of this title.
    void withdraw(const QString& title);
    QString message() const;

private:
    QLabel* lblMessage_ = nullptr;
    FlatButton* btnClose_ = nullptr;
};

// Texts written for the box break lines with a carriage return; Qt labels break at line feeds.
QString displayLines(const QString& text);

// Widens a message label to its longest line (within sensible bounds) so that short messages
// are not wrapped and long ones wrap at a readable width.
void fitMessageWidth(QLabel* label);

} // namespace kelm
