#pragma once
// The add-area dialog: the new area's name ("ID") and its text lines; "SAVE" hands them on,
// "CANCEL" drops the rectangle. It opens at the mouse, kept within the screen, modal.
#include "app/ui/toolwindow.h"

class QLineEdit;
class QPlainTextEdit;

namespace kelm {

class FlatButton;

class TfDefAreaAdd : public ToolWindow {
    Q_OBJECT
public:
    explicit TfDefAreaAdd(QWidget* parent = nullptr);

    QLineEdit* EDAREA() const { return edArea_; }
    QPlainTextEdit* EDINFO() const { return edInfo_; }
    FlatButton* saveButton() const { return save_; }
    FlatButton* cancelButton() const { return cancel_; }

    // Opens at the global point with the given name and an empty text.
    void openAt(const QPoint& globalPos, const QString& name);

signals:
    void saved(const QString& name, const QString& text);
    void cancelled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edArea_ = nullptr;
    QPlainTextEdit* edInfo_ = nullptr;
    FlatButton* save_ = nullptr;
    FlatButton* cancel_ = nullptr;
};

} // namespace kelm
