/*
 * Runs the network sign-on dialog from filling the fields to handing over the answers. ask() leads
 * through it: FormShow() copies the connection record into the controls, a nested event loop
 * waits, and finish(), reached from the buttons, Enter or closing the window, sets result_ and
 * ends the loop. On a yes, lblOpenMouseDown() then gathers the controls for PSETSIGNON; a
 * cancelled dialog skips that step and leaves the record alone. The server lists and the frequency
 * lookup must be set before ask(), because FormShow() picks from them. The toggles are plain flags
 * that showToggles() draws.
 */
#include "net/ui/tfconnect.h"

#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

#include "app/ui/screenplace.h"
#include "app/ui/windowchrome.h"
#include "app/wincolor.h"
#include "net/signonfields.h"

namespace kelm {

namespace {

// Refuses every character its predicate does not allow (typed or pasted) and optionally turns
// letters into capitals.
class CharsValidator : public QValidator {
public:
    // QLineEdit does not take ownership of a validator, so the field itself is passed as the
    // parent and deletes it.
    CharsValidator(std::function<bool(QChar)> allowed, bool upper, QObject* parent)
        : QValidator(parent)
        , allowed_(std::move(allowed))
        , upper_(upper)
    {
    }
    // Answers Acceptable or Invalid, never Intermediate: an empty field passes and can be cleared
    // while editing, and Enter still emits returnPressed. What the fields must hold is checked in
    // finish().
    State validate(QString& input, int&) const override
    {
        // Done before the check, on the caller's own string: typing "ab-1" puts "AB-1" into the
        // field.
        if (upper_)
            input = input.toUpper();
        for (const QChar c : std::as_const(input))
            if (!allowed_(c))
                return Invalid;
        return Acceptable;
    }

private:
    std::function<bool(QChar)> allowed_;
    bool upper_;
};

// Compares plain ASCII ranges, so "Ä" is refused, which QChar::isLetter() would let through.
bool callChar(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('_');
}

bool digitChar(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// ":" separates the fields of the network lines: no text that goes onto the network may hold one.
bool notColon(QChar c)
{
    // The view points at the parameter c and must not outlive this call.
    return !breaksFraming(QStringView(&c, 1));
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setFont(chrome::uiFont(9));
    return l;
}

// The object name is what findChild() finds the field by; text beyond maxLength is cut, whether
// typed, pasted or set.
QLineEdit* edit(const char* name, int maxLength, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    e->setFont(chrome::uiFont(10));
    e->setMinimumWidth(220);
    return e;
}

// The box keeps no state of its own: showToggles() writes "X" or nothing into it from the flag.
HoverLabel* toggleBox(const char* name, QWidget* parent)
{
    auto* t = new HoverLabel(QString(), parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setFixedSize(18, 18);
    t->setAlignment(Qt::AlignCenter);
    t->setFrameShape(QFrame::Box);
    t->setFont(chrome::uiFont(9, true));
    t->setCursor(Qt::PointingHandCursor);
    return t;
}

} // namespace

TfConnect::TfConnect(QWidget* parent)
    : ToolWindow(QStringLiteral("KELM Network Connect"), ToolWindow::Options::dialog(), parent)
{
    setObjectName(QStringLiteral("fConnect"));
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(16, 12, 16, 12);
    v->setSpacing(10);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    v->addLayout(grid);

    edCall_ = edit("edCall", kCallMax, body());
    edCall_->setValidator(new CharsValidator(callChar, true, edCall_));
    edVID_ = edit("edVID", kVidMax, body());
    edVID_->setValidator(new CharsValidator(digitChar, true, edVID_));
    edPassw_ = edit("edPassw", kPasswordMax, body());
    edPassw_->setEchoMode(QLineEdit::Password);
    edPassw_->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    edPassw_->setValidator(new CharsValidator(notColon, false, edPassw_));
    edRlNm_ = edit("edRlNm", kNameMax, body());
    edRlNm_->setValidator(new CharsValidator(notColon, false, edRlNm_));
    edPort_ = edit("edPort", kPortMax, body());
    // Only a starting text: FormShow() replaces it with the port of the record.
    edPort_->setText(QStringLiteral("6809"));
    cbTCP_ = new QComboBox(body());
    cbTCP_->setObjectName(QStringLiteral("cbTCP"));
    // Must come before lineEdit() is used below: a combo box that is not editable has none and
    // returns null.
    cbTCP_->setEditable(true);
    cbTCP_->setFont(chrome::uiFont(10));
    cbTCP_->lineEdit()->setMaxLength(255);
    // Keeps Enter from adding the typed address as an item; the items must stay in step with
    // servers_.
    cbTCP_->setInsertPolicy(QComboBox::NoInsert);
    cbVC_ = new QComboBox(body());
    cbVC_->setObjectName(QStringLiteral("cbVC"));
    cbVC_->setFont(chrome::uiFont(10));

    lblFreq_ = new QLabel(body());
    lblFreq_->setObjectName(QStringLiteral("lblFreq"));
    lblFreq_->setFont(chrome::uiFont(10, true));
    lblFreq_->setMinimumWidth(70);
    freqFrame_ = new QFrame(body());
    freqFrame_->setObjectName(QStringLiteral("frFreq"));
    freqFrame_->setFrameShape(QFrame::Box);
    auto* fl = new QHBoxLayout(freqFrame_);
    fl->setContentsMargins(6, 2, 6, 2);
    fl->addWidget(lblFreq_);

    // row++ stands at the last widget of a line, so caption and field share a row: Callsign is row
    // 0, Port row 5, and the toggles follow from row 6.
    int row = 0;
    grid->addWidget(caption(QStringLiteral("Callsign"), body()), row, 0);
    grid->addWidget(edCall_, row, 1);
    grid->addWidget(freqFrame_, row++, 2);
    grid->addWidget(caption(QStringLiteral("VID"), body()), row, 0);
    grid->addWidget(edVID_, row++, 1);
    grid->addWidget(caption(QStringLiteral("Password"), body()), row, 0);
    grid->addWidget(edPassw_, row++, 1);
    grid->addWidget(caption(QStringLiteral("Real Name"), body()), row, 0);
    grid->addWidget(edRlNm_, row++, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("Server"), body()), row, 0);
    grid->addWidget(cbTCP_, row++, 1);
    grid->addWidget(caption(QStringLiteral("Port"), body()), row, 0);
    grid->addWidget(edPort_, row++, 1);

    // Takes the member pointer by reference and fills it in. Box and text both get the click
    // handler, so either one toggles. The extra widget must exist already, as cbVC_ does.
    const auto toggleRow = [&](HoverLabel*& box, const char* name, const QString& text, auto onClick,
                               QWidget* extra) {
        box = toggleBox(name, body());
        auto* label = new HoverLabel(text, body());
        label->setFont(chrome::uiFont(9));
        label->setCursor(Qt::PointingHandCursor);
        auto* h = new QHBoxLayout;
        h->setSpacing(6);
        h->addWidget(box);
        h->addWidget(label);
        if (extra)
            h->addWidget(extra, 1);
        else
            h->addStretch(1);
        grid->addLayout(h, row++, 0, 1, 3);
        connect(box, &HoverLabel::clicked, this, onClick);
        connect(label, &HoverLabel::clicked, this, onClick);
    };
    toggleRow(lblVoice_, "lblVoice", QStringLiteral("Voice"), [this] { toggleVoice(); }, cbVC_);
    toggleRow(lblRemember_, "lblRemember", QStringLiteral("Remember VID/Password"), [this] { toggleRemember(); }, nullptr);
    toggleRow(lblHide_, "lblHide", QStringLiteral("Hide SUP/ADM rating (if applicable)"), [this] { toggleHide(); }, nullptr);

    lblProblem_ = new QLabel(body());
    lblProblem_->setObjectName(QStringLiteral("lblProblem"));
    lblProblem_->setWordWrap(true);
    lblProblem_->setFont(chrome::uiFont(9, true));
    lblProblem_->setStyleSheet(QStringLiteral("color: #ff6060"));
    lblProblem_->hide();
    v->addWidget(lblProblem_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    lblOpen_ = new FlatButton(QStringLiteral("CONNECT"), body());
    lblOpen_->setObjectName(QStringLiteral("lblOpen"));
    lblOpen_->setToolTip(QStringLiteral("Connect to the KELM Network."));
    lblCancel_ = new FlatButton(QStringLiteral("CANCEL"), body());
    lblCancel_->setObjectName(QStringLiteral("lblCancel"));
    lblCancel_->setToolTip(QStringLiteral("Cancel connection"));
    for (FlatButton* b : { lblOpen_, lblCancel_ }) {
        b->setMinimumWidth(110);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);

    connect(lblOpen_, &FlatButton::clicked, this, [this] { finish(true); });
    connect(lblCancel_, &FlatButton::clicked, this, [this] { finish(false); });
    connect(this, &ToolWindow::closedByUser, this, [this] { finish(false); });
    // setText() emits textChanged too, so a call sign set by code refreshes the frequency like a
    // typed one.
    connect(edCall_, &QLineEdit::textChanged, this, &TfConnect::updateFrequency);
    for (QWidget* w : { static_cast<QWidget*>(edCall_), static_cast<QWidget*>(edVID_),
             static_cast<QWidget*>(edPassw_), static_cast<QWidget*>(edRlNm_), static_cast<QWidget*>(edPort_),
             static_cast<QWidget*>(cbTCP_->lineEdit()) })
        w->installEventFilter(this);
    // Enter in any field connects, as the CONNECT button does.
    for (QLineEdit* e : { edCall_, edVID_, edPassw_, edRlNm_, edPort_, cbTCP_->lineEdit() })
        connect(e, &QLineEdit::returnPressed, this, [this] { finish(true); });
    // While ask() waits, the nested loop keeps timers and sockets running, but the user can reach
    // no other window of the program.
    setWindowModality(Qt::ApplicationModal);
    // Needs the three boxes and cbVC_, so it has to follow the toggle rows.
    showToggles();
}

// If the dialog is deleted while ask() waits, the loop must end, or ask() would never return. Its
// QPointer then tells it not to touch the members.
TfConnect::~TfConnect()
{
    if (loop_)
        loop_->exit(0);
}

// Only watches: the event goes on to the base class and the field still gets its focus.
bool TfConnect::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // The caret goes to the end of the text (after Qt's own select-all on focus).
        if (auto* e = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, e, [e] {
                e->deselect();
                e->end(false);
            });
    }
    return ToolWindow::eventFilter(watched, event);
}

// Items are added in list order, so an index in cbVC_ is also the index in voiceServers_;
// lblOpenMouseDown() passes both on together.
void TfConnect::setServerLists(const QList<oServer>& servers, const QList<oServer>& voiceServers)
{
    servers_ = servers;
    voiceServers_ = voiceServers;
    cbTCP_->clear();
    for (const oServer& s : servers_)
        cbTCP_->addItem(s.CADDR);
    cbVC_->clear();
    for (const oServer& s : voiceServers_)
        cbVC_->addItem(s.CADDR);
}

// Does not redraw anything: the new lookup shows with the next FormShow() or change of the call
// sign.
void TfConnect::setFrequencyLookup(std::function<QString(const QString&)> lookup, bool any)
{
    frequencyOf_ = std::move(lookup);
    anyFrequencies_ = any;
}

// Voice is not read from the record: LVOICES keeps its last state, but is switched off when there
// is no voice server.
void TfConnect::FormShow(const oConnection& con)
{
    LHIDESUP = con.LHDADM;
    LREMPASSW = con.REMEMB;
    edCall_->setText(con.CALLS.left(kCallMax));
    edVID_->setText(con.CVID.left(kVidMax));
    edPassw_->setText(con.CPASSW.left(kPasswordMax));
    edRlNm_->setText(con.CNAME.left(kNameMax));
    edPort_->setText(QString::number(con.PORT).left(kPortMax));
    if (voiceServers_.isEmpty())
        LVOICES = false;
    // Each showing picks servers at random: with 3 entries bounded() gives 0, 1 or 2. An empty
    // list has no index to pick, hence the tests.
    auto* rng = QRandomGenerator::global();
    if (!servers_.isEmpty())
        cbTCP_->setCurrentIndex(int(rng->bounded(servers_.size())));
    if (!voiceServers_.isEmpty())
        cbVC_->setCurrentIndex(int(rng->bounded(voiceServers_.size())));
    showToggles();
    freqFrame_->setVisible(anyFrequencies_);
    // Called outright because setText() emits no textChanged when the call sign is the same as
    // before, while the lookup may be a new one.
    updateFrequency();
}

// The flags are public; code that sets one directly sees no change on screen until this runs
// again.
void TfConnect::showToggles()
{
    lblRemember_->setText(LREMPASSW ? QStringLiteral("X") : QString());
    lblHide_->setText(LHIDESUP ? QStringLiteral("X") : QString());
    lblVoice_->setText(LVOICES ? QStringLiteral("X") : QString());
    cbVC_->setEnabled(LVOICES);
}

void TfConnect::toggleRemember()
{
    LREMPASSW = !LREMPASSW;
    showToggles();
}

void TfConnect::toggleHide()
{
    LHIDESUP = !LHIDESUP;
    showToggles();
}

// Voice cannot be switched on without a voice server. Switching it on with nothing selected takes
// the first entry, so the index handed on is not -1.
void TfConnect::toggleVoice()
{
    if (voiceServers_.isEmpty()) {
        LVOICES = false;
    } else {
        LVOICES = !LVOICES;
        if (LVOICES && cbVC_->currentIndex() < 0)
            cbVC_->setCurrentIndex(0);
    }
    showToggles();
}

// The lookup is tested first because calling an empty std::function throws.
void TfConnect::updateFrequency()
{
    lblFreq_->setText(anyFrequencies_ && frequencyOf_ ? frequencyOf_(edCall_->text()) : QString());
}

// Reads the controls as they stand, without checking them; finish() has done that by the time
// ask() calls this. The frequency comes from the label, which updateFrequency() keeps in step with
// the call sign.
void TfConnect::lblOpenMouseDown(oConnection& con)
{
    SignOnChoice c;
    c.callsign = edCall_->text();
    c.server = cbTCP_->currentText();
    c.servers = servers_;
    c.port = edPort_->text();
    c.voice = LVOICES;
    c.voiceIndex = cbVC_->currentIndex();
    c.voiceServers = voiceServers_;
    c.voiceServerText = cbVC_->currentText();
    c.vid = edVID_->text();
    c.password = edPassw_->text();
    c.name = edRlNm_->text();
    c.rememberPassword = LREMPASSW;
    c.hideSupervisor = LHIDESUP;
    c.positionFrequency = lblFreq_->text();
    PSETSIGNON(con, c);
}

bool TfConnect::ask(oConnection& con)
{
    // A set loop_ means the dialog is already waiting further up the stack; the second call
    // answers like a cancel.
    if (loop_)
        return false;
    FormShow(con);
    adjustSize();
    // Needs the size from adjustSize(): a parent 1000 wide at x 0 has its centre at 499, a dialog
    // 400 wide at 199, so its left edge goes to 300.
    if (QWidget* p = parentWidget(); p && p->isVisible())
        move(p->geometry().center() - rect().center());
    else
        centreOnScreen(this);
    // Cleared for each run, so a loop that ends without finish() counts as cancelled and not as
    // the previous answer.
    result_ = false;
    show();
    raise();
    activateWindow();
    edCall_->setFocus();

    QEventLoop loop;
    // The loop lives on this stack frame; the pointer lets finish() and the destructor end it and
    // must be cleared once exec() is back.
    loop_ = &loop;
    QPointer<TfConnect> self(this);
    loop.exec(QEventLoop::DialogExec);
    // The dialog was deleted while waiting: no member may be used from here on.
    if (!self)
        return false;
    loop_ = nullptr;
    hide();
    if (result_)
        lblOpenMouseDown(con);
    return result_;
}

// Cancelling skips the check, so bad text cannot keep the dialog open.
void TfConnect::finish(bool yes)
{
    // A profile can fill the boxes with what typing cannot: such a field is refused here.
    const QString problem = yes ? signOnFieldProblem(edCall_->text(), edVID_->text(), edPassw_->text(), edRlNm_->text())
                                : QString();
    lblProblem_->setText(problem);
    lblProblem_->setVisible(!problem.isEmpty());
    // A refused CONNECT leaves window and loop running, so the user can correct the field;
    // adjustSize() makes room for the message.
    if (!problem.isEmpty()) {
        adjustSize();
        return;
    }
    result_ = yes;
    hide();
    // There is no loop when the dialog was shown by other means than ask().
    if (loop_)
        loop_->exit(0);
}

} // namespace kelm
