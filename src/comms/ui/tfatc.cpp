/*
 * Shows the station list as a table and turns clicks in its columns into actions on the shared
 * CommsState. Data runs from the state through AtcListModel and AtcRowsProxy, which filters, sorts
 * and colours, into the table view. The buttons flip a hide flag and call PSETDATA, which copies
 * the flags to the proxy and filters again; the FIND text goes to the proxy directly and only
 * causes a repaint. A click runs the other way: the row gives a call sign, and the call sign finds
 * the station in the state.
 */
#include "comms/ui/tfatc.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include "app/ui/windowchrome.h"
#include "app/wincolor.h"
#include "comms/atcmodel.h"
#include "comms/commfreq.h"
#include "comms/commsstate.h"

namespace kelm {

namespace {

constexpr quint32 kRowA = 5395026;
constexpr quint32 kRowB = 5592405;
constexpr quint32 kRowFound = 8421504;
constexpr quint32 kNameText = 10526880;

} // namespace

// The listed stations: LVIS only, controllers or observers left out by the hide flags, sorted by
// call sign (plain character order); rows that contain the FIND text are highlighted.
class AtcRowsProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Setting either flag changes nothing by itself; refilter has to follow.
    bool hideControllers = false;
    bool hideObservers = false;
    // Must be upper case already, because data compares it with upper-cased cell text. Empty means
    // no highlighting.
    QString find;

    void refilter() { invalidateFilter(); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::BackgroundRole) {
            if (!find.isEmpty()) {
                // Whichever cell is being painted, the same three columns of its row are searched,
                // so a match in one colours the whole row.
                for (int c : { int(AtcListModel::Call), int(AtcListModel::Freq), int(AtcListModel::Name) })
                    if (QSortFilterProxyModel::data(index.siblingAtColumn(c), Qt::DisplayRole).toString().toUpper().contains(find))
                        return QBrush(winColor(kRowFound));
            }
            // No brush here lets the table's alternating row colours show through.
            return {};
        }
        if (role == Qt::ForegroundRole && index.column() == AtcListModel::Name)
            return QBrush(winColor(kNameText));
        return QSortFilterProxyModel::data(index, role);
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const QModelIndex i = sourceModel()->index(row, 0, parent);
        // Comes before the hide flags: a station that fails this stays out whatever the buttons
        // say.
        if (!i.data(AtcListModel::kVisibleRole).toBool())
            return false;
        // The same rule as in cellClicked: a facility above 0 is a controller, anything else
        // counts as an observer.
        const bool controller = i.data(AtcListModel::kFacilityRole).toInt() > 0;
        return controller ? !hideControllers : !hideObservers;
    }
    bool lessThan(const QModelIndex& a, const QModelIndex& b) const override
    {
        const QString x = a.data(AtcListModel::kStationRole).toString();
        const QString y = b.data(AtcListModel::kStationRole).toString();
        // Equal call signs fall back to their row in the source model, so their order is fixed.
        return x != y ? x < y : a.row() < b.row();
    }
};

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

    model_ = new AtcListModel(state_, this);
    rows_ = new AtcRowsProxy(this);
    rows_->setSourceModel(model_);
    rows_->setDynamicSortFilter(true);
    // A proxy sorts nothing until it is given a column. lessThan reads the station role, so column
    // 0 serves only to switch sorting on; the dynamic setting then keeps later changes in order.
    rows_->sort(0);
    sgATC_ = new QTableView(body());
    sgATC_->setObjectName(QStringLiteral("sgATC"));
    // Must precede the column settings below, as the header has no sections until a model is set.
    sgATC_->setModel(rows_);
    sgATC_->verticalHeader()->hide();
    sgATC_->verticalHeader()->setDefaultSectionSize(18);
    sgATC_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgATC_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgATC_->setSelectionMode(QAbstractItemView::SingleSelection);
    sgATC_->setShowGrid(false);
    sgATC_->setSortingEnabled(false); // always by call sign
    sgATC_->setFont(chrome::uiFont(8, true));
    sgATC_->horizontalHeader()->setSectionResizeMode(kColName, QHeaderView::Stretch);
    for (int c : { kColCall, kColFreq })
        sgATC_->setColumnWidth(c, 80);
    for (int c : { kColRate, kColKind, kColTrans, kColMsg, kColAtis })
        sgATC_->setColumnWidth(c, c == kColRate || c == kColAtis ? 36 : 24);
    QPalette p = sgATC_->palette();
    p.setColor(QPalette::Base, winColor(kRowA));
    p.setColor(QPalette::AlternateBase, winColor(kRowB));
    p.setColor(QPalette::Highlight, winColor(4210752));
    p.setColor(QPalette::Text, winColor(chrome::kLabelOn));
    p.setColor(QPalette::HighlightedText, winColor(chrome::kLabelOn));
    sgATC_->setPalette(p);
    sgATC_->setAlternatingRowColors(true);
    v->addWidget(sgATC_, 1);

    connect(sgATC_, &QTableView::clicked, this, [this](const QModelIndex& i) { cellClicked(i.row(), i.column()); });
    connect(edFind_, &QLineEdit::textChanged, this, [this] {
        rows_->find = edFind_->text().trimmed().toUpper();
        // FIND changes only the background and not which rows are listed, so a repaint is enough
        // and no refilter is needed.
        sgATC_->viewport()->update();
    });
    connect(btnAtc_, &QAbstractButton::clicked, this, [this] {
        LHATC = !LHATC;
        PSETDATA();
    });
    connect(btnObs_, &QAbstractButton::clicked, this, [this] {
        LHOBS = !LHOBS;
        PSETDATA();
    });
    resize(440, 300);
    PSETDATA();
}

// LHATC and LHOBS are public, so code that sets them from outside has to call this before the list
// and the button colours follow. The FIND text is not read here.
void TfATC::PSETDATA()
{
    btnAtc_->setLabelColor(winColor(LHATC ? chrome::kLabelOff : chrome::kLabelOn));
    btnObs_->setLabelColor(winColor(LHOBS ? chrome::kLabelOff : chrome::kLabelOn));
    rows_->hideControllers = LHATC;
    rows_->hideObservers = LHOBS;
    rows_->refilter();
}

QString TfATC::cellText(int row, int col) const
{
    // An index outside the list is invalid and gives an empty string.
    return rows_->index(row, col).data().toString();
}

int TfATC::listedRows() const
{
    return rows_->rowCount();
}

void TfATC::cellClicked(int row, int col)
{
    // The row is a position in the sorted, filtered view and does not match one in AATC, so the
    // station is looked up by call sign instead.
    const QString call = rows_->index(row, kColCall).data(AtcListModel::kStationRole).toString();
    if (call.isEmpty())
        return;
    const oATC* station = nullptr;
    for (const oATC& a : state_.AATC())
        if (a.CCALL == call)
            station = &a;
    if (!station)
        return;
    // Taken out before the switch: station is not used after this line, so the calls below are
    // free to change the list.
    const bool controller = station->NFACI > 0;
    switch (col) {
    case kColTrans:
        if (controller)
            state_.toggleTransfer(call); // its row follows through the model
        break;
    case kColMsg:
        // Open to controllers and observers alike, unlike the two actions that test controller.
        // The chat is opened first, so it is there when the receiver of chatRequested shows the
        // box.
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
    // Columns 4 to 7 hold no reading text: after a click there the current cell moves to the
    // frequency of the same row, even if the click had no effect.
    if (col >= kColKind)
        sgATC_->setCurrentIndex(rows_->index(row, kColFreq));
}

void TfATC::showEvent(QShowEvent* event)
{
    ToolWindow::showEvent(event);
    // Brings in flags that were changed while the window was hidden. The signal follows last, when
    // the rows are up to date.
    PSETDATA();
    emit visibleChanged(true);
}

void TfATC::hideEvent(QHideEvent* event)
{
    ToolWindow::hideEvent(event);
    emit visibleChanged(false);
}

} // namespace kelm
