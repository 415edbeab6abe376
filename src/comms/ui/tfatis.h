#pragma once
// The ATIS editor (fATIS): a modal window over the main window. It works on a copy RATIS of the
// station's ATIS record, shows the composed ATIS as it will read, and on SEND hands the copy to
// the ATIS owner, which publishes it under a new letter when that is due. CANCEL changes nothing.
#include <QDialog>

#include <functional>
#include <optional>

#include "profile/atis.h"

class QLabel;
class QLineEdit;

namespace kelm {

class AtisState;
class FlatButton;

class TfATIS : public QDialog {
    Q_OBJECT
public:
    // facility: the own facility (1 and 6 publish no aerodrome ATIS); altitudeUnit: the
    // preference NUNITH (1 metres).
    TfATIS(AtisState& atis, std::function<int()> facility, std::function<int()> altitudeUnit, QWidget* parent = nullptr);

    // Fills the window from the ATIS record and shows it modally, centred on its parent.
    int openEditor();

    const oATIS& RATIS() const { return ratis_; }
    QLabel* lblAtis() const { return lblAtis_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* field(const char* name, const QString& caption, int maxLength, bool upper, bool digits);
    FlatButton* box(const char* name, const QString& caption);
    void loadFromRecord();
    void fillControls();
    void fieldEdited(QLineEdit* edit);
    void toggle(FlatButton* b);
    void PSETATIS();
    void send();

    AtisState& atis_;
    std::function<int()> facility_;
    std::function<int()> altitudeUnit_;
    oATIS ratis_;
    // Whether the runway fields were typed in (true) or taken from the airport (false) since the
    // editor opened; unset when untouched.
    std::optional<bool> runwaysTyped_;
    QLineEdit* edStation_ = nullptr;
    QLineEdit* edPos_ = nullptr;
    QLineEdit* edTo_ = nullptr;
    QLineEdit* edLnd_ = nullptr;
    QLineEdit* edRmk_ = nullptr;
    QLineEdit* edTrL_ = nullptr;
    QLineEdit* edTrA_ = nullptr;
    FlatButton* boxActive_ = nullptr;
    FlatButton* boxTma_ = nullptr;
    FlatButton* boxTrL_ = nullptr;
    FlatButton* boxTrA_ = nullptr;
    QLabel* lblTaUnit_ = nullptr;
    QLabel* lblAtis_ = nullptr;
    QWidget* form_ = nullptr;
};

} // namespace kelm
