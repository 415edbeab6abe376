#pragma once
// The traffic table as an item model, for the lists of the traffic manager: a row per aircraft
// in the table's order, kept up to date from the traffic hub's row signals (a row comes, goes or
// changes; a refresh pass changes the columns it moves, all rows at once) and never rebuilt.
// TrafficSortModel sorts it; call signs sort byte by byte, as the network sends them.
#include <QAbstractTableModel>
#include <QHash>
#include <QSortFilterProxyModel>
#include <QStringList>

namespace kelm {

class TrafficHub;

class TrafficModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CallSign, Type, Departure, Arrival, Level, Speed, Squawk, Owner, Situation, ColumnCount };
    // The value to sort by (numbers as numbers, texts as their bytes), beside DisplayRole's text.
    static constexpr int SortRole = Qt::UserRole;

    explicit TrafficModel(const TrafficHub& hub, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The call sign of a row; empty when there is none.
    QString callAt(int row) const;
    // The row of a call sign; -1 when it is not listed.
    int rowOf(const QString& call) const { return rowOf_.value(call, -1); }

private:
    void add(const QString& call);
    void drop(const QString& call);
    void dropAll();
    void change(const QString& call, quint32 what);
    void refreshed();
    void columnsChanged(int row, int first, int last);

    const TrafficHub& hub_;
    QStringList calls_;          // the rows, in the table's order
    QHash<QString, int> rowOf_;  // call sign -> row
};

class TrafficSortModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TrafficSortModel(QObject* parent = nullptr);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

} // namespace kelm
