/*
 * Edits a working copy of the ATIS record in a modal dialog and gives it back only on SEND.
 * openEditor loads the copy, ratis_, and runs the dialog. Typing reaches the copy through
 * fieldEdited and box clicks through toggle, and both finish in PSETATIS, which composes the
 * preview anew. SEND passes the copy to the shared AtisState and closes the dialog; CANCEL just
 * closes it, and the next openEditor overwrites whatever was left in the copy.
 */
#include "comms/ui/tfatis.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/ui/windowchrome.h"
#include "app/wincolor.h"
#include "comms/atiscompose.h"
#include "comms/atisstate.h"

namespace kelm {

namespace {
// Field sizes of the record: what a field stores is cut to these.
constexpr int kIcao = 4, kPos = 128, kRunways = 20, kRemarks = 100, kTransition = 7;
} // namespace

// Both callbacks may be empty; each use tests them first. They are asked again when needed, so no
// facility or unit is stored here.
TfATIS::TfATIS(AtisState& atis, std::function<int()> facility, std::function<int()> altitudeUnit, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , atis_(atis)
    , facility_(std::move(facility))
    , altitudeUnit_(std::move(altitudeUnit))
{
    setObjectName(QStringLiteral("fATIS"));
    setWindowTitle(QStringLiteral("ATIS"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, winColor(chrome::kWindowBack));
    pal.setColor(QPalette::WindowText, winColor(chrome::kLabelOn));
    setPalette(pal);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 10);
    auto* strip = new QLabel(QStringLiteral("ATIS"), this);
    strip->setFixedHeight(chrome::kStripHeight);
    strip->setFont(chrome::uiFont(9, true));
    strip->setAutoFillBackground(true);
    strip->setContentsMargins(6, 0, 0, 0);
    QPalette sp = strip->palette();
    sp.setColor(QPalette::Window, winColor(chrome::kStripBack));
    strip->setPalette(sp);
    outer->addWidget(strip);
    (new WindowDragger(this))->watch(strip);

    // Has to exist before the first call of caption, box or field, which all make their widgets
    // children of it.
    form_ = new QWidget(this);
    auto* grid = new QGridLayout(form_);
    grid->setContentsMargins(12, 8, 12, 8);
    outer->addWidget(form_);

    int row = 0;
    // Captures row by reference so that each call moves on to the next grid line. It must not
    // outlive the constructor.
    auto addRow = [&](QWidget* label, QWidget* control, QWidget* extra = nullptr) {
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    auto caption = [this](const QString& text) {
        auto* l = new QLabel(text, form_);
        l->setFont(chrome::uiFont(10));
        return l;
    };

    boxActive_ = box("lblActive", QStringLiteral("ATIS Active"));
    addRow(caption(QStringLiteral("ATIS Active")), boxActive_);
    // A "TMA ATIS" box ticked when the ATIS is *not* an aerodrome one read the wrong way round:
    // the box says what a tick gives.
    boxTma_ = box("lblTma", QStringLiteral("Aerodrome ATIS (runways, letter)"));
    addRow(caption(QStringLiteral("Aerodrome ATIS (runways, letter)")), boxTma_);
    // Typing stops at 70 characters, below the 128 that fieldEdited would cut to. The transition
    // fields are likewise narrower here, at 4 and 5 characters against 7.
    edPos_ = field("edPos", QStringLiteral("ATC Position"), 70, false, false);
    addRow(caption(QStringLiteral("ATC Position")), edPos_);
    edStation_ = field("edStation", QStringLiteral("METAR station"), kIcao, true, false);
    addRow(caption(QStringLiteral("METAR station")), edStation_);
    edTo_ = field("edTo", QStringLiteral("Take-off"), kRunways, true, false);
    addRow(caption(QStringLiteral("Take-off")), edTo_);
    edLnd_ = field("edLnd", QStringLiteral("Landing"), kRunways, true, false);
    addRow(caption(QStringLiteral("Landing")), edLnd_);
    boxTrL_ = box("lblTrL", QStringLiteral("Transition Level"));
    edTrL_ = field("edTrL", QStringLiteral("Transition Level"), 4, false, true);
    auto* trl = new QWidget(form_);
    auto* trlRow = new QHBoxLayout(trl);
    trlRow->setContentsMargins(0, 0, 0, 0);
    trlRow->addWidget(boxTrL_);
    trlRow->addWidget(caption(QStringLiteral("FL")));
    trlRow->addWidget(edTrL_, 1);
    addRow(caption(QStringLiteral("Transition Level")), trl);
    boxTrA_ = box("lblTrA", QStringLiteral("Transition Altitude"));
    edTrA_ = field("edTrA", QStringLiteral("Transition Altitude"), 5, false, true);
    lblTaUnit_ = caption(QStringLiteral("ft"));
    lblTaUnit_->setObjectName(QStringLiteral("lblTaUnit"));
    auto* tra = new QWidget(form_);
    auto* traRow = new QHBoxLayout(tra);
    traRow->setContentsMargins(0, 0, 0, 0);
    traRow->addWidget(boxTrA_);
    traRow->addWidget(edTrA_, 1);
    traRow->addWidget(lblTaUnit_);
    addRow(caption(QStringLiteral("Transition Altitude")), tra);
    edRmk_ = field("edRmk", QStringLiteral("Remarks"), kRemarks, true, false);
    addRow(caption(QStringLiteral("Remarks")), edRmk_);

    lblAtis_ = new QLabel(this);
    lblAtis_->setObjectName(QStringLiteral("lblAtis"));
    // The preview holds the METAR as downloaded: never read as rich text.
    lblAtis_->setTextFormat(Qt::PlainText);
    lblAtis_->setWordWrap(true);
    lblAtis_->setMinimumSize(420, 110);
    lblAtis_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblAtis_->setFont(chrome::uiFont(9));
    lblAtis_->setContentsMargins(12, 4, 12, 4);
    outer->addWidget(lblAtis_);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 0);
    buttons->addStretch(1);
    auto* cancel = new FlatButton(QStringLiteral("CANCEL"), this);
    cancel->setObjectName(QStringLiteral("lblCancel"));
    auto* sendButton = new FlatButton(QStringLiteral("SEND"), this);
    sendButton->setObjectName(QStringLiteral("lblSend"));
    buttons->addWidget(cancel);
    buttons->addWidget(sendButton);
    outer->addLayout(buttons);
    connect(cancel, &FlatButton::clicked, this, &QDialog::reject);
    connect(sendButton, &FlatButton::clicked, this, &TfATIS::send);
}

QLineEdit* TfATIS::field(const char* name, const QString& caption, int maxLength, bool upper, bool digits)
{
    auto* e = new QLineEdit(form_);
    e->setObjectName(QLatin1String(name));
    e->setAccessibleName(caption);
    e->setMaxLength(maxLength);
    e->setMinimumWidth(digits ? 60 : 220);
    // The pattern also accepts an empty field, so a value can be deleted.
    if (digits)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    // textEdited reports typing only. The setText calls here and in fillControls do not trigger
    // it, so filling the fields from the record cannot come back as an edit.
    connect(e, &QLineEdit::textEdited, this, [this, e, upper](const QString& text) {
        // ":" separates protocol fields: a typed one is dropped.
        QString t = text;
        t.remove(QLatin1Char(':'));
        if (upper)
            t = t.toUpper();
        if (t != text) {
            // setText puts the cursor at the end, so its place is worked out first. Typing ":"
            // after "EDD" gives a length of 4 and a cursor at 4; the cleaned text has 3, so the
            // cursor goes back to 3.
            const int pos = e->cursorPosition() - int(text.size() - t.size());
            e->setText(t);
            e->setCursorPosition(qMax(0, pos));
        }
        // Runs after the clean-up, because fieldEdited reads the text from the field again.
        fieldEdited(e);
    });
    return e;
}

// The tick is only the button's text, "X" or a blank. The state itself is in ratis_, and
// fillControls draws it.
FlatButton* TfATIS::box(const char* name, const QString& caption)
{
    auto* b = new FlatButton(QStringLiteral(" "), form_);
    b->setObjectName(QLatin1String(name));
    b->setAccessibleName(caption);
    b->setFixedSize(24, 22);
    connect(b, &FlatButton::clicked, this, [this, b] { toggle(b); });
    return b;
}

int TfATIS::openEditor()
{
    // Comes before adjustSize so that the size is worked out with the preview text in place.
    loadFromRecord();
    if (QWidget* p = parentWidget()) {
        adjustSize();
        // Centres the dialog on its parent. With the parent's centre at (800, 500) and a dialog of
        // 440 by 400, whose own centre is (219, 199), the corner goes to (581, 301).
        move(p->mapToGlobal(p->rect().center()) - rect().center());
    }
    return exec();
}

void TfATIS::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    edStation_->setFocus();
}

void TfATIS::loadFromRecord()
{
    ratis_ = atis_.RAT();
    // Unset means that neither the station nor a runway has been edited since loading. Later it is
    // false after a station edit and true after a runway edit; the last one counts.
    runwaysTyped_.reset();
    // Only unit 1 gives metres; any other value, or no callback, gives feet.
    lblTaUnit_->setText(altitudeUnit_ && altitudeUnit_() == 1 ? QStringLiteral("mtr") : QStringLiteral("ft"));
    // Clears the flag in the copy only, so the shared record is unchanged unless SEND follows. It
    // must run before fillControls, or the box would show the old tick.
    if (facility_ && facilityWithoutTma(facility_()))
        ratis_.LTMA = false;
    fillControls();
    PSETATIS();
}

void TfATIS::fillControls()
{
    // A stored text longer than the field allows appears cut, but ratis_ keeps the full text until
    // that field is edited.
    edStation_->setText(ratis_.CICAO);
    edPos_->setText(ratis_.CPOS);
    edTo_->setText(ratis_.CTO);
    edLnd_->setText(ratis_.CLND);
    edRmk_->setText(ratis_.CRMK);
    edTrL_->setText(ratis_.NTRNSL);
    edTrA_->setText(ratis_.NTRNSA);
    auto mark = [](FlatButton* b, bool on) { b->setText(on ? QStringLiteral("X") : QStringLiteral(" ")); };
    mark(boxActive_, ratis_.LATIS);
    mark(boxTma_, ratis_.LTMA);
    mark(boxTrL_, ratis_.LTRL);
    mark(boxTrA_, ratis_.LTRALT);
}

void TfATIS::fieldEdited(QLineEdit* e)
{
    const QString t = e->text();
    if (e == edStation_) {
        // This call works on the copy and can change its runways, so both runway fields are read
        // back from it.
        atis_.takeStation(ratis_, t.left(kIcao));
        edTo_->setText(ratis_.CTO);
        edLnd_->setText(ratis_.CLND);
        // Overrides an earlier true: after a typed runway and then a new station, the runways no
        // longer count as typed.
        runwaysTyped_ = false;
    } else if (e == edPos_) {
        ratis_.CPOS = t.left(kPos);
    } else if (e == edTo_) {
        ratis_.CTO = t.left(kRunways);
        runwaysTyped_ = true;
    } else if (e == edLnd_) {
        ratis_.CLND = t.left(kRunways);
        runwaysTyped_ = true;
    } else if (e == edRmk_) {
        ratis_.CRMK = t.left(kRemarks);
    } else if (e == edTrL_) {
        ratis_.NTRNSL = t.left(kTransition);
    } else if (e == edTrA_) {
        ratis_.NTRNSA = t.left(kTransition);
    }
    PSETATIS();
}

void TfATIS::toggle(FlatButton* b)
{
    if (b == boxActive_) {
        ratis_.LATIS = !ratis_.LATIS;
    } else if (b == boxTma_) {
        // The same test as on loading, so a click cannot bring back the flag cleared there.
        // Nothing has changed at this point, so no redraw is needed.
        if (facility_ && facilityWithoutTma(facility_()))
            return;
        ratis_.LTMA = !ratis_.LTMA;
    } else if (b == boxTrL_) {
        ratis_.LTRL = !ratis_.LTRL;
    } else if (b == boxTrA_) {
        ratis_.LTRALT = !ratis_.LTRALT;
    }
    // Rewrites the text fields as well. No typing is lost, since fieldEdited has stored each edit
    // in ratis_ already.
    fillControls();
    PSETATIS();
}

void TfATIS::PSETATIS()
{
    // The preview shows what SEND publishes: under the next letter when SEND gives one.
    oATIS shown = ratis_;
    // The new letter goes into shown only; ratis_ keeps its own, which is the input for the next
    // preview.
    shown.CATISI = atis_.letterAfterSend(ratis_);
    // The qualifier is needed: a plain PSETATIS would find this method and not the free function.
    QString text = kelm::PSETATIS(shown, QDateTime::currentDateTimeUtc());
    // CREC is the one field taken back from shown, so the copy handed over by SEND carries the
    // text last previewed.
    ratis_.CREC = shown.CREC;
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lblAtis_->setText(text);
}

void TfATIS::send()
{
    // Must come before accept, which ends exec: when openEditor returns, the edit has already been
    // handed over.
    atis_.applyEdited(ratis_, runwaysTyped_);
    accept();
}

} // namespace kelm
