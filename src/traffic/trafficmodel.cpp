/*
 * Presents the hub's traffic records as Qt table rows and gives a proxy the ordering for sorted
 * lists. The model stores only call signs: calls_ maps row to call sign and rowOf_ maps back, and
 * the hub's signals must change both together. Cell contents are not cached, so data() looks the
 * record up in the hub on each request. The proxy reads the same cells through SortRole.
 */
#include "traffic/trafficmodel.h"

#include <algorithm>
#include <cstring>

#include "traffic/traffichub.h"
#include "traffic/trafficstates.h"

namespace kelm {

// The hub is held by reference and read by data(), so it must outlive the model's use.
TrafficModel::TrafficModel(const TrafficHub& hub, QObject* parent)
    : QAbstractTableModel(parent)
    , hub_(hub)
{
    for (const oTraffic& t : hub.table()) {
        rowOf_.insert(t.CCALL, int(calls_.size()));
        calls_ << t.CCALL;
    }
    connect(&hub, &TrafficHub::added, this, &TrafficModel::add);
    connect(&hub, &TrafficHub::removed, this, &TrafficModel::drop);
    connect(&hub, &TrafficHub::cleared, this, &TrafficModel::dropAll);
    connect(&hub, &TrafficHub::changed, this, &TrafficModel::change);
    connect(&hub, &TrafficHub::refreshed, this, &TrafficModel::refreshed);
}

int TrafficModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(calls_.size());
}

int TrafficModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TrafficModel::callAt(int row) const
{
    return row >= 0 && row < calls_.size() ? calls_.at(row) : QString();
}

namespace {

QString situationText(const oTraffic& t)
{
    if (isDeparture(t))
        return QStringLiteral("Departure");
    if (isArrival(t))
        return QStringLiteral("Arrival");
    return QStringLiteral("Overflight");
}

} // namespace

QVariant TrafficModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= calls_.size() || (role != Qt::DisplayRole && role != SortRole))
        return {};
    // Looked up by call sign, not by position. A row whose record is no longer found shows blank
    // cells.
    const oTraffic* t = hub_.table().find(calls_.at(index.row()));
    if (!t)
        return {};
    const bool sort = role == SortRole;
    switch (index.column()) {
    case CallSign:
        return t->CCALL;
    case Type:
        return t->RFP.CAIRC;
    case Departure:
        return t->RFP.CDEP;
    case Arrival:
        return t->RFP.CARR;
    case Level:
        // The sort value stays a number: as bytes, "1000" would come before "350".
        return sort ? QVariant(t->RPOS.NALT) : QVariant(QString::number(t->RPOS.NALT));
    case Speed:
        return sort ? QVariant(t->RPOS.NSPD) : QVariant(QString::number(t->RPOS.NSPD));
    case Squawk:
        return t->RPOS.CSSR;
    case Owner:
        return t->RLBL.OWNBY;
    case Situation:
        return sort ? QVariant(t->NPSIT) : QVariant(situationText(*t));
    default:
        return {};
    }
}

QVariant TrafficModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Indexed by Column, so the names must follow the enum's order.
    static const char* const names[ColumnCount]
        = { "Call sign", "Type", "Departure", "Arrival", "Level", "Speed", "Squawk", "Owner", "Situation" };
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(names[section]) : QVariant();
}

void TrafficModel::add(const QString& call)
{
    // A second row for the same call sign would break the one-to-one match with rowOf_.
    if (rowOf_.contains(call))
        return;
    const int row = int(calls_.size());
    // Appending leaves the existing row numbers in rowOf_ valid.
    beginInsertRows({}, row, row);
    calls_ << call;
    rowOf_.insert(call, row);
    endInsertRows();
}

void TrafficModel::drop(const QString& call)
{
    const int row = rowOf(call);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    calls_.removeAt(row);
    rowOf_.remove(call);
    // Rows after the removed one move up: with A, B, C at 0, 1, 2, dropping B makes C row 1. This
    // comes before endRemoveRows(), when views may ask again.
    for (int i = row; i < calls_.size(); ++i)
        rowOf_[calls_.at(i)] = i;
    endRemoveRows();
}

void TrafficModel::dropAll()
{
    // With no rows the range below would be 0 to -1, which Qt does not accept.
    if (calls_.isEmpty())
        return;
    beginRemoveRows({}, 0, int(calls_.size()) - 1);
    calls_.clear();
    rowOf_.clear();
    endRemoveRows();
}

void TrafficModel::columnsChanged(int row, int first, int last)
{
    emit dataChanged(index(row, first), index(row, last), { Qt::DisplayRole, SortRole });
}

// The flags in what are tested separately, so one call may announce two column ranges, or none.
// The ranges rely on the order of Column.
void TrafficModel::change(const QString& call, quint32 what)
{
    const int row = rowOf(call);
    if (row < 0)
        return;
    // A report stays aside until the refresh pass shows it, except a new aircraft's first one.
    if (what & TrafficWhat::FlightPlan)
        columnsChanged(row, Type, Arrival);
    if (what & TrafficWhat::Owner)
        columnsChanged(row, Owner, Owner);
}

void TrafficModel::refreshed()
{
    // The pass promotes reports and works out situations: those columns, every row, at once.
    if (!calls_.isEmpty())
        emit dataChanged(index(0, Level), index(int(calls_.size()) - 1, Situation), { Qt::DisplayRole, SortRole });
}

TrafficSortModel::TrafficSortModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setSortRole(TrafficModel::SortRole);
    // Changed rows are re-sorted as dataChanged arrives, once sort() has chosen a column.
    setDynamicSortFilter(true);
}

namespace {

// Texts byte by byte (call signs as the network sends them: "KLM1" < "KLM10" < "KLM2" < "Klm").
int compareBytes(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    // Only the common length is compared; on a tie the shorter text goes first. "KLM1" and "KLM10"
    // agree over 4 bytes, then 4 < 5 gives -1.
    const int n = std::memcmp(x.constData(), y.constData(), std::size_t(std::min(x.size(), y.size())));
    if (n != 0)
        return n;
    return x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
}

} // namespace

bool TrafficSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QVariant l = left.data(sortRole()), r = right.data(sortRole());
    int c = 0;
    // A blank cell is not an Int, so such a pair is compared as text, the blank one as an empty
    // string.
    if (l.typeId() == QMetaType::Int && r.typeId() == QMetaType::Int)
        c = l.toInt() < r.toInt() ? -1 : l.toInt() > r.toInt() ? 1 : 0;
    else
        c = compareBytes(l.toString(), r.toString());
    if (c != 0)
        return c < 0;
    // Equal values keep a fixed order: by call sign.
    const QString lc = left.sibling(left.row(), TrafficModel::CallSign).data().toString();
    const QString rc = right.sibling(right.row(), TrafficModel::CallSign).data().toString();
    // Strictly less, so a row never precedes itself, as sorting requires.
    return compareBytes(lc, rc) < 0;
}

} // namespace kelm
