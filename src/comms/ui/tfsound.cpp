/*
 * Builds a fixed-size settings window in which each sound cue has a two-position switch and a play
 * symbol. Moving a switch writes straight into the caller's oSndFl, with no separate apply step,
 * and refresh() then redraws all rows from that record. Row i belongs to entry i of rowCues()
 * throughout. The record and the SoundCues object are held by reference, so both must outlive the
 * window.
 */
#include "comms/ui/tfsound.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>

#include "app/ui/windowchrome.h"
#include "app/wincolor.h"
#include "comms/commsrecords.h"
#include "comms/soundcues.h"

namespace kelm {

namespace {

constexpr quint32 kBack = 4210752;
constexpr quint32 kHidden = 7368816;

void colour(QWidget* w, quint32 c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, winColor(c));
    w->setPalette(p);
}

} // namespace

// The order here is the order on screen. The window height is fixed in the constructor, so a
// longer list needs that size checked too.
const QList<int>& TfSound::rowCues()
{
    static const QList<int> cues { cue::ATC, cue::ALLERT, cue::RADOTH, cue::RADPRI, cue::HOAPPR, cue::HOREQ, cue::CHAT,
        cue::GUARD, cue::BROAD, cue::WALLOP, cue::INCBAY };
    return cues;
}

TfSound::TfSound(oSndFl& set, SoundCues& cues, QWidget* parent)
    : ToolWindow(QStringLiteral("SOUNDS"), Options::dialog(), parent)
    , set_(set)
    , cues_(cues)
{
    setObjectName(QStringLiteral("fSound"));
    body()->setAutoFillBackground(true);
    QPalette bp = body()->palette();
    bp.setColor(QPalette::Window, winColor(kBack));
    body()->setPalette(bp);
    auto* grid = new QGridLayout(body());
    grid->setContentsMargins(12, 8, 12, 8);
    grid->setVerticalSpacing(2);
    int r = 0;
    for (int c : rowCues()) {
        auto* caption = new QLabel(QString::fromLatin1(soundCaption(c)), body());
        caption->setFont(chrome::uiFont(8, true));
        colour(caption, chrome::kLabelOn);
        Row row;
        row.slider = new QSlider(Qt::Horizontal, body());
        // Two positions make the slider a switch: 0 is off, 1 is on.
        row.slider->setRange(0, 1);
        row.slider->setPageStep(1);
        row.slider->setFixedWidth(40);
        row.yesNo = new QLabel(body());
        row.yesNo->setFont(chrome::uiFont(8, true));
        row.yesNo->setFixedWidth(30);
        row.play = new HoverLabel(QStringLiteral("\u25B6"), body());
        row.play->setToolTip(QStringLiteral("Play"));
        grid->addWidget(caption, r, 0);
        grid->addWidget(row.slider, r, 1);
        grid->addWidget(row.yesNo, r, 2);
        grid->addWidget(row.play, r, 3);
        // The cue number is captured by value, so each slider keeps its own cue after the loop has
        // moved on.
        connect(row.slider, &QSlider::valueChanged, this, [this, c](int v) {
            if (oSndPl* e = soundEntry(set_, c)) {
                e->LPL = v == 1;
                refresh();
            }
        });
        connect(row.play, &HoverLabel::clicked, this, [this, c] { cues_.playFile(c); });
        rows_ << row;
        ++r;
    }
    grid->setColumnStretch(0, 1);
    setFixedSize(409, 340);
    refresh();
}

// Every cue in rowCues() needs an entry in set_, since the entry is read without a null check.
void TfSound::refresh()
{
    for (int i = 0; i < rows_.size(); ++i) {
        const oSndPl* e = soundEntry(set_, rowCues().at(i));
        const Row& row = rows_.at(i);
        // Without the blocker, setValue() would trigger the valueChanged handler, which writes the
        // record and calls refresh() again.
        QSignalBlocker block(row.slider);
        row.slider->setValue(e->LPL ? 1 : 0);
        row.yesNo->setText(e->LPL ? QStringLiteral("Yes") : QStringLiteral("No"));
        colour(row.yesNo, chrome::kLabelOn);
        // Normal and hover colour are the same, so the symbol does not light up under the pointer.
        row.play->setHoverColor(winColor(e->LISFL ? chrome::kLabelOn : kHidden), winColor(e->LISFL ? chrome::kLabelOn : kHidden));
        row.play->setEnabled(e->LISFL);
    }
}

void TfSound::showEvent(QShowEvent* event)
{
    ToolWindow::showEvent(event);
    // Must come before refresh(), which draws from the same record.
    PCHECKSNDFL(set_);
    refresh();
    // Centres the window on its parent. With the parent's centre at (500, 400) and a size of 409
    // by 340, the corner goes to (500 - 204, 400 - 169) = (296, 231).
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    emit visibleChanged(true);
}

void TfSound::hideEvent(QHideEvent* event)
{
    ToolWindow::hideEvent(event);
    emit visibleChanged(false);
}

} // namespace kelm
