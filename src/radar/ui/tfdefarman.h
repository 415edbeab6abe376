#pragma once
// The areas manager: one row per defined area with columns to delete it ("D"), its name ("ID"),
// its colour ("C"), and switches for its text ("T") and its rectangle ("A"). Deleting the last
// area closes the manager.
#include <functional>

#include "app/ui/toolwindow.h"
#include "radar/defareas.h"

class QColor;
class QTableWidget;

namespace kelm {

class TfDefArMan : public ToolWindow {
    Q_OBJECT
public:
    static constexpr int kColDelete = 0, kColId = 1, kColColour = 2, kColText = 3, kColArea = 4;

    explicit TfDefArMan(DefAreas& areas, QWidget* parent = nullptr);

    QTableWidget* grid() const { return grid_; }
    void PSETDATA();
    std::function<QColor(const QColor& current)> pickColour;

signals:
    void areasChanged();

private:
    void cellClicked(int row, int col);

    DefAreas& areas_;
    QTableWidget* grid_ = nullptr;
};

} // namespace kelm
