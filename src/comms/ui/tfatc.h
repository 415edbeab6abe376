#pragma once
// The ATC window: the stations of the ATC list sorted by call sign, with their frequency,
// rating and name; columns to mark transfer partners, open a private chat and request an ATIS;
// FIND highlights, "ATC" and "OBS" hide controllers or observers. The table is a view over the
// ATC list's item model (through a sorting, filtering proxy): a "%" line updates its row only.
#include "app/ui/toolwindow.h"

class QLineEdit;
class QTableView;

namespace kelm {

class AtcListModel;
class AtcRowsProxy;
class CommsState;
class FlatButton;

class TfATC : public ToolWindow {
    Q_OBJECT
public:
    static constexpr int kColCall = 0, kColFreq = 1, kColRate = 2, kColName = 3, kColKind = 4, kColTrans = 5,
                         kColMsg = 6, kColAtis = 7;

    explicit TfATC(CommsState& state, QWidget* parent = nullptr);

    QTableView* sgATC() const { return sgATC_; }
    // The text shown in a cell of the view (row as listed, after sorting and filtering).
    QString cellText(int row, int col) const;
    int listedRows() const;
    QLineEdit* find() const { return edFind_; }
    FlatButton* atcButton() const { return btnAtc_; }
    FlatButton* obsButton() const { return btnObs_; }
    bool LHATC = false; // hide controllers
    bool LHOBS = false; // hide observers

    // Applies the hide flags and the FIND text (the rows themselves follow the list by row).
    void PSETDATA();

signals:
    void visibleChanged(bool shown);
    // Column "M": the private conversation with that station is to be shown.
    void chatRequested(const QString& call);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void cellClicked(int row, int col);

    CommsState& state_;
    AtcListModel* model_ = nullptr;
    AtcRowsProxy* rows_ = nullptr;
    QTableView* sgATC_ = nullptr;
    QLineEdit* edFind_ = nullptr;
    FlatButton* btnAtc_ = nullptr;
    FlatButton* btnObs_ = nullptr;
};

} // namespace kelm
