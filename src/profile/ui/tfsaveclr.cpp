/*
 * Builds a small frameless modal dialog around one name field and keeps that name in upper case
 * and within 100 characters. setName fills the field, typed text is converted as it arrives, and
 * name() reads the result back. The buttons only accept or reject the dialog; nothing is saved
 * here.
 */
#include "profile/ui/tfsaveclr.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "app/ui/windowchrome.h"
#include "app/wincolor.h"

namespace kelm {

namespace {

// Keeps the caret after the text when the field is entered.
class CaretAtEnd : public QObject {
public:
    using QObject::QObject;
    // The cast below holds only because this filter is installed on a QLineEdit and on nothing
    // else.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            auto* edit = static_cast<QLineEdit*>(watched);
            // The field handles the focus event after this filter and may select its whole text,
            // so the caret is moved on the next turn of the event loop. With edit as context, the
            // call is dropped if the field is destroyed first.
            QTimer::singleShot(0, edit, [edit] { edit->deselect(); edit->end(false); });
        }
        return false;
    }
};

} // namespace

TfSaveClr::TfSaveClr(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("fSaveClr"));
    setWindowTitle(QStringLiteral("SAVE COLORSCHEME"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, winColor(chrome::kWindowBack));
    pal.setColor(QPalette::WindowText, winColor(chrome::kLabelOn));
    setPalette(pal);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 10);

    auto* strip = new QLabel(QStringLiteral("SAVE COLORSCHEME"), this);
    strip->setFixedHeight(chrome::kStripHeight);
    strip->setFont(chrome::uiFont(9, true));
    strip->setAutoFillBackground(true);
    strip->setContentsMargins(6, 0, 0, 0);
    QPalette sp = strip->palette();
    sp.setColor(QPalette::Window, winColor(chrome::kStripBack));
    strip->setPalette(sp);
    outer->addWidget(strip);
    auto* dragger = new WindowDragger(this);
    dragger->watch(strip);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(12, 8, 12, 8);
    auto* caption = new QLabel(QStringLiteral("Name"), this);
    caption->setFont(chrome::uiFont(10));
    row->addWidget(caption);
    edFile_ = new QLineEdit(this);
    edFile_->setObjectName(QStringLiteral("edFile"));
    edFile_->setMaxLength(100);
    edFile_->setMinimumWidth(260);
    edFile_->installEventFilter(new CaretAtEnd(edFile_));
    // textEdited is sent for the user's edits but not for setText, so the correction below does
    // not call this handler again.
    connect(edFile_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText moves the caret to the end. Typing b between A and C gives AbC with the
            // caret at 2, and it must be back at 2 once the text is ABC.
            const int pos = edFile_->cursorPosition();
            edFile_->setText(upper);
            edFile_->setCursorPosition(pos);
        }
    });
    row->addWidget(edFile_, 1);
    outer->addLayout(row);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 0);
    buttons->addStretch(1);
    auto* cancel = new FlatButton(QStringLiteral("CANCEL"), this);
    cancel->setObjectName(QStringLiteral("lblCancel"));
    auto* save = new FlatButton(QStringLiteral("SAVE"), this);
    save->setObjectName(QStringLiteral("lblSave"));
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    outer->addLayout(buttons);
    connect(cancel, &FlatButton::clicked, this, &QDialog::reject);
    connect(save, &FlatButton::clicked, this, &QDialog::accept);
}

void TfSaveClr::setName(const QString& name)
{
    // Upper case comes before the cut because it can lengthen a text: ß becomes SS.
    edFile_->setText(name.toUpper().left(100));
}

QString TfSaveClr::name() const
{
    return edFile_->text();
}

} // namespace kelm
