#pragma once
// The ATC list (AATC) as an item model, one row per station in list order, updated by row from
// the owner's row-level signals: a "%" line changes one row, not the whole table. Views sort and
// filter it through a proxy (the ATC window's columns and hide flags).
#include <QAbstractTableModel>

#include "comms/commsrecords.h"

namespace kelm {

class CommsState;

class AtcListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Call, Freq, Rate, Name, Kind, Trans, Msg, Atis, ColumnCount };
    // The station's record of a row, for filters and actions.
    static constexpr int kStationRole = Qt::UserRole + 1;
    static constexpr int kFacilityRole = Qt::UserRole + 2;
    static constexpr int kVisibleRole = Qt::UserRole + 3;

    explicit AtcListModel(CommsState& state, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text of a cell as the window shows it.
    static QString cellText(const oATC& a, int column);

private:
    CommsState& state_;
    int rows_ = 0; // rows announced to views
};

} // namespace kelm
