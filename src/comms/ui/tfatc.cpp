#include "comms/ui/tfatc.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/ui/windowchrome.h"
#include "app/wincolor.h"
#include "comms/atclist.h"
#include "comms/commfreq.h"
#include "comms/commsstate.h"

namespace kelm {

namespace {

constexpr quint32 kRowA = 5395026;
constexpr quint32 kRowB = 5592405;
constexpr quint32 kRowFound = 8421504;
constexpr quint32 kNameText = 10526880;

} // namespace

TfATC::TfATC(CommsState& state, QWidget* parent)
    : ToolWindow(QStringLiteral("ATC"), Options { true, true, true, false, QSize(300, 150) }, parent)
    , state_(state)
{
    setObjectName(QStringLiteral("fATC"));
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(4, 2, 4, 4);
    v->setSpacing(3);

    auto* top = new QHBoxLayout;
    auto* findLabel = new QLabel(QStringLiteral("FIND"), body());
    findLabel->setFont(chrome::uiFont(8, true));
    QPalette fp = findLabel->palette();
    fp.setColor(QPalette::WindowText, winColor(chrome::kLabelOn));
    findLabel->setPalette(fp);
    edFind_ = new QLineEdit(body());
    edFind_->setObjectName(QStringLiteral("edFind"));
    edFind_->setMaxLength(20);
    btnAtc_ = new FlatButton(QStringLiteral("ATC"), body());
    btnAtc_->setObjectName(QStringLiteral("btnATC"));
    btnObs_ = new FlatButton(QStringLiteral("OBS"), body());
    btnObs_->setObjectName(QStringLiteral("btnOBS"));
    top->addWidget(findLabel);
    top->addWidget(edFind_, 1);
    top->addWidget(btnAtc_);
    top->addWidget(btnObs_);
    v->addLayout(top);

    sgATC_ = new QTableWidget(0, 8, body());
    sgATC_->setObjectName(QStringLiteral("sgATC"));
    sgATC_->setHorizontalHeaderLabels({ QStringLiteral("Call"), QStringLiteral("Freq"), QStringLiteral("R"),
        QStringLiteral("Name"), QStringLiteral("C"), QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("A") });
    const char* const hints[8] = { nullptr, nullptr, "R = Rating", nullptr, "C = Controlling", "T = In transfer list",
        "M = Open private message", "A = Request ATIS" };
    for (int c = 0; c < 8; ++c)
        if (hints[c])
            sgATC_->horizontalHeaderItem(c)->setToolTip(QLatin1String(hints[c]));
    sgATC_->verticalHeader()->hide();
    sgATC_->verticalHeader()->setDefaultSectionSize(18);
    sgATC_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgATC_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgATC_->setSelectionMode(QAbstractItemView::SingleSelection);
    sgATC_->setShowGrid(false);
    sgATC_->setFont(chrome::uiFont(8, true));
    sgATC_->horizontalHeader()->setSectionResizeMode(kColName, QHeaderView::Stretch);
    for (int c : { kColCall, kColFreq })
        sgATC_->setColumnWidth(c, 80);
    for (int c : { kColRate, kColKind, kColTrans, kColMsg, kColAtis })
        sgATC_->setColumnWidth(c, c == kColRate ? 36 : 24);
    QPalette p = sgATC_->palette();
    p.setColor(QPalette::Base, winColor(kRowA));
    p.setColor(QPalette::AlternateBase, winColor(kRowB));
    p.setColor(QPalette::Highlight, winColor(4210752));
    p.setColor(QPalette::Text, winColor(chrome::kLabelOn));
    p.setColor(QPalette::HighlightedText, winColor(chrome::kLabelOn));
    sgATC_->setPalette(p);
    sgATC_->setAlternatingRowColors(true);
    v->addWidget(sgATC_, 1);

    connect(sgATC_, &QTableWidget::cellClicked, this, &TfATC::cellClicked);
    connect(edFind_, &QLineEdit::textChanged, this, &TfATC::recolour);
    connect(btnAtc_, &QAbstractButton::clicked, this, [this] {
        LHATC = !LHATC;
        PSETDATA();
    });
    connect(btnObs_, &QAbstractButton::clicked, this, [this] {
        LHOBS = !LHOBS;
        PSETDATA();
    });
    connect(&state_, &CommsState::atcListChanged, this, [this] {
        if (isVisible())
            PSETDATA();
    });
    resize(440, 300);
    PSETDATA();
}

void TfATC::PSETDATA()
{
    btnAtc_->setLabelColor(winColor(LHATC ? chrome::kLabelOff : chrome::kLabelOn));
    btnObs_->setLabelColor(winColor(LHOBS ? chrome::kLabelOff : chrome::kLabelOn));
    const QString selected = sgATC_->currentRow() >= 0 && sgATC_->item(sgATC_->currentRow(), kColCall)
        ? sgATC_->item(sgATC_->currentRow(), kColCall)->text()
        : QString();
    const QList<oATC> rows = atcListRows(state_.AATC(), LHATC, LHOBS);
    QSignalBlocker block(sgATC_);
    sgATC_->setRowCount(int(rows.size()));
    int reselect = -1;
    for (int r = 0; r < rows.size(); ++r) {
        const oATC& a = rows.at(r);
        const QString cells[8] = { a.CCALL, frequencyFromNetworkForm(a.CFREQ), a.CRATE, a.CNM,
            a.NFACI > 0 ? QStringLiteral("\u25C9") : QStringLiteral("\u25CB"),
            a.LTRANS ? QStringLiteral("\u2714") : QStringLiteral("\u2716"), QStringLiteral("\u2709"),
            a.NFACI > 0 ? QStringLiteral("\u24B6") : QString() };
        for (int c = 0; c < 8; ++c) {
            QTableWidgetItem* item = sgATC_->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                sgATC_->setItem(r, c, item);
            }
            item->setText(cells[c]);
            if (c >= kColKind)
                item->setTextAlignment(Qt::AlignCenter);
            if (c == kColName)
                item->setForeground(winColor(kNameText));
        }
        if (a.CCALL == selected)
            reselect = r;
    }
    if (reselect >= 0)
        sgATC_->selectRow(reselect);
    recolour();
}

void TfATC::recolour()
{
    const QString find = edFind_->text().trimmed().toUpper();
    for (int r = 0; r < sgATC_->rowCount(); ++r) {
        bool hit = false;
        if (!find.isEmpty())
            for (int c : { kColCall, kColFreq, kColName })
                if (QTableWidgetItem* i = sgATC_->item(r, c); i && i->text().toUpper().contains(find))
                    hit = true;
        for (int c = 0; c < sgATC_->columnCount(); ++c)
            if (QTableWidgetItem* i = sgATC_->item(r, c))
                i->setBackground(hit ? QBrush(winColor(kRowFound)) : QBrush());
    }
}

void TfATC::cellClicked(int row, int col)
{
    QTableWidgetItem* callItem = sgATC_->item(row, kColCall);
    if (!callItem)
        return;
    const QString call = callItem->text();
    const oATC* station = nullptr;
    for (const oATC& a : state_.AATC())
        if (a.CCALL == call)
            station = &a;
    if (!station)
        return;
    const bool controller = station->NFACI > 0;
    switch (col) {
    case kColTrans:
        if (controller)
            state_.toggleTransfer(call); // refills through atcListChanged
        break;
    case kColMsg:
        state_.openChat(call);
        emit chatRequested(call);
        break;
    case kColAtis:
        if (controller)
            state_.requestAtis(call);
        break;
    default:
        break;
    }
    if (col >= kColKind)
        sgATC_->setCurrentCell(row, kColFreq);
}

void TfATC::showEvent(QShowEvent* event)
{
    ToolWindow::showEvent(event);
    PSETDATA();
    emit visibleChanged(true);
}

void TfATC::hideEvent(QHideEvent* event)
{
    ToolWindow::hideEvent(event);
    emit visibleChanged(false);
}

} // namespace kelm
