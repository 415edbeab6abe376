#pragma once
// The QDM manager: one row per measuring line of the list with its bearing and distance, time
// and altitude difference, the call signs at its ends, and columns to recolour, hide and
// delete it. Deleting the last line closes the manager.
#include <functional>

#include "app/ui/toolwindow.h"
#include "radar/qdmlines.h"

class QColor;
class QTableWidget;

namespace kelm {

class TfQdmMan : public ToolWindow {
    Q_OBJECT
public:
    static constexpr int kColTrack = 0, kColTime = 1, kColCalls = 2, kColColour = 3, kColShown = 4, kColDelete = 5;

    // nvar: the loaded sector's variation (the read-outs are magnetic).
    TfQdmMan(QdmLines& lines, const TrafficTable& table, std::function<double()> nvar, QWidget* parent = nullptr);

    QTableWidget* grid() const { return grid_; }
    // Refills the rows from the lines (PSETQDM).
    void PSETQDM();
    // Picks a colour for column "C" (the colour dialog; tests put in their own).
    std::function<QColor(const QColor& current)> pickColour;

signals:
    // A line changed: the radar repaints.
    void linesChanged();

private:
    void cellClicked(int row, int col);

    QdmLines& lines_;
    const TrafficTable& table_;
    std::function<double()> nvar_;
    QTableWidget* grid_ = nullptr;
};

} // namespace kelm
