#pragma once
// The ATC window: the stations of the ATC list sorted by call sign, with their frequency,
// rating and name; columns to mark transfer partners, open a private chat and request an ATIS;
// FIND highlights, "ATC" and "OBS" hide controllers or observers.
#include "app/ui/toolwindow.h"

class QLineEdit;
class QTableWidget;

namespace kelm {

class CommsState;
class FlatButton;

class TfATC : public ToolWindow {
    Q_OBJECT
public:
    static constexpr int kColCall = 0, kColFreq = 1, kColRate = 2, kColName = 3, kColKind = 4, kColTrans = 5,
                         kColMsg = 6, kColAtis = 7;

    explicit TfATC(CommsState& state, QWidget* parent = nullptr);

    QTableWidget* sgATC() const { return sgATC_; }
    QLineEdit* find() const { return edFind_; }
    FlatButton* atcButton() const { return btnAtc_; }
    FlatButton* obsButton() const { return btnObs_; }
    bool LHATC = false; // hide controllers
    bool LHOBS = false; // hide observers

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
    void recolour();

    CommsState& state_;
    QTableWidget* sgATC_ = nullptr;
    QLineEdit* edFind_ = nullptr;
    FlatButton* btnAtc_ = nullptr;
    FlatButton* btnObs_ = nullptr;
};

} // namespace kelm
