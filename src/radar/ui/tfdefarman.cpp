/*
 * Shows the list of defined areas as a grid and edits that list in place, with no copy of its own.
 * A click on a cell changes the area of the same row, then PSETDATA rewrites the grid and
 * areasChanged tells the outside. Grid rows and list indexes must match, so PSETDATA has to be
 * called after the list changes elsewhere, and once before first use, as the constructor leaves
 * the grid empty.
 */
#include "radar/ui/tfdefarman.h"

#include <QColorDialog>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/ui/windowchrome.h"
#include "app/wincolor.h"

namespace kelm {

TfDefArMan::TfDefArMan(DefAreas& areas, QWidget* parent)
    : ToolWindow(QStringLiteral("DEFINED AREAS"), Options{true, true, true, false, QSize(200, 100)}, parent)
    , areas_(areas)
{
    setObjectName(QStringLiteral("fDefArMan"));
    // The colour dialog sits behind a public function member, so a caller can put another chooser
    // in its place.
    pickColour = [this](const QColor& current) { return QColorDialog::getColor(current, this); };
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(4, 2, 4, 4);
    grid_ = new QTableWidget(0, 5, body());
    grid_->setObjectName(QStringLiteral("sgDefAr"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("D"), QStringLiteral("ID"), QStringLiteral("C"),
                                      QStringLiteral("T"), QStringLiteral("A")});
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(22);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setShowGrid(false);
    grid_->setFont(chrome::uiFont(9, true));
    grid_->horizontalHeader()->setSectionResizeMode(kColId, QHeaderView::Stretch);
    for (int c : {kColDelete, kColColour, kColText, kColArea})
        grid_->setColumnWidth(c, 22);
    QPalette p = grid_->palette();
    p.setColor(QPalette::Base, winColor(5592405));
    p.setColor(QPalette::AlternateBase, winColor(5395026));
    p.setColor(QPalette::Highlight, winColor(4210752));
    p.setColor(QPalette::Text, winColor(chrome::kLabelOn));
    p.setColor(QPalette::HighlightedText, winColor(chrome::kLabelOn));
    grid_->setPalette(p);
    grid_->setAlternatingRowColors(true);
    v->addWidget(grid_, 1);
    connect(grid_, &QTableWidget::cellClicked, this, &TfDefArMan::cellClicked);
    resize(260, 200);
}

void TfDefArMan::PSETDATA()
{
    // Keeps the grid's own signals quiet while its rows and texts are rewritten.
    QSignalBlocker block(grid_);
    grid_->setRowCount(int(areas_.size()));
    for (int r = 0; r < areas_.size(); ++r) {
        const oDefArea& a = areas_.at(r);
        // The area switch stays blank for an area without LSQR, matching cellClicked, which
        // ignores a click there.
        const QString cells[5] = {QStringLiteral("\u2716"), a.CDESC, QStringLiteral("\u25A0"),
                                  a.LVIS ? QStringLiteral("\u25C9") : QStringLiteral("\u25CB"),
                                  a.LSQR ? (a.LVISD ? QStringLiteral("\u25C9") : QStringLiteral("\u25CB")) : QString()};
        for (int c = 0; c < 5; ++c) {
            // Items from an earlier fill are used again; only rows that are new to the grid need
            // them made.
            QTableWidgetItem* item = grid_->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                grid_->setItem(r, c, item);
            }
            item->setText(cells[c]);
            if (c != kColId)
                item->setTextAlignment(Qt::AlignCenter);
            // The square in the colour column is drawn in the area's own colour and so serves as
            // its swatch.
            item->setForeground(c == kColColour ? toQColor(a.CCLR) : winColor(chrome::kLabelOn));
        }
    }
}

void TfDefArMan::cellClicked(int row, int col)
{
    // The row comes from the grid, so it is checked against the list before it is used as an
    // index.
    if (row < 0 || row >= areas_.size())
        return;
    oDefArea& a = areas_[row];
    switch (col) {
    case kColDelete:
        // After the removal the reference a no longer stands for the clicked area and must not be
        // used in this branch.
        areas_.removeAt(row);
        if (areas_.isEmpty())
            hide();
        break;
    case kColColour: {
        const QColor c = pickColour ? pickColour(toQColor(a.CCLR)) : QColor();
        // An invalid colour means the dialog was cancelled, or no chooser is set; returning here
        // leaves the area as it was and sends no signal.
        if (!c.isValid())
            return;
        a.CCLR = fromQColor(c);
        break;
    }
    case kColText:
        a.LVIS = !a.LVIS;
        break;
    case kColArea:
        if (!a.LSQR)
            return;
        a.LVISD = !a.LVISD;
        break;
    default:
        return;
    }
    // Reached only when something changed. After the last area is deleted this still runs, so the
    // grid is emptied and listeners are told.
    PSETDATA();
    emit areasChanged();
}

} // namespace kelm
