#pragma once
// The navaid selection: the VORs, NDBs or fixes of the loaded sector with their frequency and a
// switch each, a FIND box, "SELECT ALL" / "SELECT NONE", and for fixes the terminal, en-route
// and boundary groups. Every change shows on the radar at once.
#include "app/ui/toolwindow.h"
#include "sector/navaidselection.h"

class QLineEdit;
class QTableWidget;

namespace kelm {

class FlatButton;

class TfFilter : public ToolWindow {
    Q_OBJECT
public:
    static constexpr int kColId = 0, kColFreq = 1, kColShown = 2;

    explicit TfFilter(oSector& sector, QWidget* parent = nullptr);

    // Fills the list of one type and shows the window.
    void openFor(NavaidType type);
    NavaidType type() const { return type_; }

    QTableWidget* grid() const { return grid_; }
    QLineEdit* find() const { return edFind_; }
    FlatButton* button(const QString& caption) const;

signals:
    // A flag changed: the map repaints.
    void selectionChanged();

private:
    void PSETDATA();
    void refreshFlags();
    void cellClicked(int row, int col);
    void changed();

    oSector& sector_;
    NavaidType type_ = NavaidType::Vor;
    QTableWidget* grid_ = nullptr;
    QLineEdit* edFind_ = nullptr;
    QList<FlatButton*> buttons_;
    QWidget* fixButtons_ = nullptr;
};

} // namespace kelm
