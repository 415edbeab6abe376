/*
 * Asks for the name and text of a new area and hands both on through a signal; it keeps nothing
 * itself. openAt fills in the proposed name, empties the text and places the window near the
 * mouse. From there SAVE ends in saved, while CANCEL and closing the window by hand both end in
 * cancelled. The text is kept free of ";" in two places: the event filter drops the typed key, and
 * the textChanged handler cleans what arrives another way.
 */
#include "radar/ui/tfdefareaadd.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "app/ui/windowchrome.h"
#include "radar/defareas.h"

namespace kelm {

TfDefAreaAdd::TfDefAreaAdd(QWidget* parent)
    : ToolWindow(QStringLiteral("ADD AREA"), Options::dialog(), parent)
{
    setObjectName(QStringLiteral("fDefAreaAdd"));
    setWindowModality(Qt::ApplicationModal);
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(6, 4, 6, 6);
    auto* row = new QHBoxLayout;
    auto* id = new QLabel(QStringLiteral("ID"), body());
    id->setFont(chrome::uiFont(9, true));
    edArea_ = new QLineEdit(body());
    edArea_->setObjectName(QStringLiteral("EDAREA"));
    edArea_->setMaxLength(kAreaNameMax);
    row->addWidget(id);
    row->addWidget(edArea_, 1);
    v->addLayout(row);
    edInfo_ = new QPlainTextEdit(body());
    edInfo_->setObjectName(QStringLiteral("EDINFO"));
    edInfo_->installEventFilter(this);
    // A ";" ends a stored line: none comes in, typed or pasted.
    connect(edInfo_, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = edInfo_->toPlainText();
        if (t.contains(QLatin1Char(';'))) {
            // The editor's signals are held while its text is replaced; otherwise setPlainText
            // would run this handler again from inside itself.
            QSignalBlocker block(edInfo_);
            QString clean = t;
            clean.remove(QLatin1Char(';'));
            edInfo_->setPlainText(clean);
            // Replacing the whole text sends the cursor back to the start, so it is put at the end
            // for typing to go on.
            edInfo_->moveCursor(QTextCursor::End);
        }
    });
    v->addWidget(edInfo_, 1);
    auto* buttons = new QHBoxLayout;
    cancel_ = new FlatButton(QStringLiteral("CANCEL"), body());
    save_ = new FlatButton(QStringLiteral("SAVE"), body());
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    v->addLayout(buttons);
    connect(save_, &QAbstractButton::clicked, this, [this] {
        hide();
        emit saved(edArea_->text().left(kAreaNameMax), edInfo_->toPlainText());
    });
    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        hide();
        emit cancelled();
    });
    connect(this, &ToolWindow::closedByUser, this, &TfDefAreaAdd::cancelled);
    resize(260, 200);
}

void TfDefAreaAdd::openAt(const QPoint& globalPos, const QString& name)
{
    edArea_->setText(name.left(kAreaNameMax));
    edInfo_->clear();
    QRect r(globalPos, size());
    // Kept within the screen: moved up and left as needed.
    QScreen* screen = QGuiApplication::screenAt(globalPos);
    // screenAt gives null for a point that lies on no screen.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect s = screen->availableGeometry();
        // With the bottom edge at 1079, a 200 high window opened at y 1000 would end at 1199; it
        // is moved up to start at 880.
        if (r.bottom() > s.bottom())
            r.moveBottom(s.bottom());
        if (r.right() > s.right())
            r.moveRight(s.right());
        // Top and left are checked last, so a window larger than the screen still shows its title
        // and left edge.
        if (r.top() < s.top())
            r.moveTop(s.top());
        if (r.left() < s.left())
            r.moveLeft(s.left());
    }
    move(r.topLeft());
    show();
    raise();
    activateWindow();
    edInfo_->setFocus();
}

bool TfDefAreaAdd::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the key press before the editor sees it. Pasted text does not come
    // as a ";" key press, so it is left to the textChanged handler.
    if (watched == edInfo_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->text() == QStringLiteral(";"))
        return true;
    return ToolWindow::eventFilter(watched, event);
}

} // namespace kelm
