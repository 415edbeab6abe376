#pragma once
// The flight plan window "FLIGHT PLAN": the filed plan of the selected aircraft, read-only, on
// the shared tool-window chrome (stays on top, dragged by its strip, "X" hides it, transparency
// slider). PSETFP fills it; it is filled again whenever it is shown.
#include <QHash>

#include "app/ui/toolwindow.h"

class QLineEdit;
class QPlainTextEdit;
class QShowEvent;

namespace kelm {

class Client;

class TfFlPl : public ToolWindow {
    Q_OBJECT
public:
    explicit TfFlPl(Client& client, QWidget* parent = nullptr);

    // Fills the fields from the selected aircraft (the last one in table order).
    void PSETFP();
    // The text shown for a caption (tests).
    QString fieldText(const QString& caption) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Client& client_;
    QHash<QString, QLineEdit*> lines_;
    QHash<QString, QPlainTextEdit*> boxes_;
};

} // namespace kelm
