/*
 * Presents the station list of CommsState as a table without copying it. Cells are read from the
 * live list on demand, while rows_ holds the number of rows already announced to the views. The
 * state changes its list first and signals afterwards, so the two counts can differ for a moment,
 * and the signal handlers bring rows_ back in step.
 */
#include "comms/atcmodel.h"

#include "comms/commfreq.h"
#include "comms/commsstate.h"

namespace kelm {

AtcListModel::AtcListModel(CommsState& state, QObject* parent)
    : QAbstractTableModel(parent)
    , state_(state)
    , rows_(int(state.AATC().size()))
{
    // The owner has changed its list when it signals; the model announces the same change.
    connect(&state_, &CommsState::atcInserted, this, [this](int row) {
        if (row != rows_) { // not an append: start over
            beginResetModel();
            rows_ = int(state_.AATC().size());
            endResetModel();
            return;
        }
        // Until this call returns, rowCount() must still give the old number, which rows_ does
        // although the list has grown. With 3 rows, an insert at 3 announces row 3 and then sets
        // the count to 4.
        beginInsertRows({}, row, row);
        rows_ = row + 1;
        endInsertRows();
    });
    connect(&state_, &CommsState::atcChanged, this, [this](int row) {
        if (row >= 0 && row < rows_)
            emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    });
    connect(&state_, &CommsState::atcReset, this, [this] {
        beginResetModel();
        rows_ = int(state_.AATC().size());
        endResetModel();
    });
}

int AtcListModel::rowCount(const QModelIndex& parent) const
{
    // The smaller count wins: rows not yet announced stay hidden, and after a removal no index
    // passes the end of the list before the reset arrives. Child indexes have no rows, as the
    // table is flat.
    return parent.isValid() ? 0 : std::min(rows_, int(state_.AATC().size()));
}

int AtcListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString AtcListModel::cellText(const oATC& a, int column)
{
    switch (column) {
    case Call: return a.CCALL;
    case Freq: return frequencyFromNetworkForm(a.CFREQ);
    case Rate: return a.CRATE;
    case Name: return a.CNM;
    // Glyphs every shipped font has (DejaVu Sans, and the common system fonts): geometric
    // shapes and dingbats, and plain letters for the ATIS.
    case Kind: return a.NFACI > 0 ? QStringLiteral("\u25C9") : QStringLiteral("\u25CB");
    case Trans: return a.LTRANS ? QStringLiteral("\u2714") : QStringLiteral("\u2716");
    case Msg: return QStringLiteral("\u2709");
    case Atis: return a.NFACI > 0 ? QStringLiteral("ATIS") : QString();
    default: return {};
    }
}

QVariant AtcListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    // The row check above against rowCount() keeps at() within the live list.
    const oATC& a = state_.AATC().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return cellText(a, index.column());
    case Qt::TextAlignmentRole:
        return index.column() >= Kind ? QVariant(Qt::AlignCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case kStationRole:
        return a.CCALL;
    case kFacilityRole:
        return a.NFACI;
    case kVisibleRole:
        // Stations with LVIS off are still rows here; the role lets a user of the model filter
        // them.
        return a.LVIS;
    default:
        return {};
    }
}

QVariant AtcListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    // Both arrays are indexed by column number, so their order must follow the column enumeration.
    // A null hint means no tooltip.
    static const char* const titles[ColumnCount] = { "Call", "Freq", "R", "Name", "C", "T", "M", "A" };
    static const char* const hints[ColumnCount] = { nullptr, nullptr, "R = Rating", nullptr, "C = Controlling",
        "T = In transfer list", "M = Open private message", "A = Request ATIS" };
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(titles[section]);
    if (role == Qt::ToolTipRole && hints[section])
        return QString::fromLatin1(hints[section]);
    return {};
}

} // namespace kelm
