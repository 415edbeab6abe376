/*
 * Fills a table from the list of measuring lines and turns clicks on the colour, visibility and
 * delete cells into edits of that list. The window works on the list by reference and keeps no
 * copy, so an edit takes effect at once; PSETQDM then refills the grid and linesChanged goes out.
 * A grid row number is used directly as the list index, so PSETQDM has to run after a change made
 * elsewhere before the two agree again.
 */
#include "radar/ui/tfqdmman.h"

#include <QColorDialog>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/ui/windowchrome.h"
#include "app/wincolor.h"
#include "sector/colorvalue.h"

namespace kelm {

namespace {
constexpr quint32 kRowA = 5592405;
constexpr quint32 kRowB = 5395026;
constexpr quint32 kRowSelected = 4210752;
constexpr quint32 kHiddenText = 0x404040;
} // namespace

TfQdmMan::TfQdmMan(QdmLines& lines, const TrafficTable& table, std::function<double()> nvar, QWidget* parent)
    : ToolWindow(QStringLiteral("QDM MANAGER"), Options{true, true, true, false, QSize(220, 120)}, parent)
    , lines_(lines)
    , table_(table)
    , nvar_(std::move(nvar))
{
    setObjectName(QStringLiteral("fQdmMan"));
    pickColour = [this](const QColor& current) { return QColorDialog::getColor(current, this); };
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(4, 2, 4, 4);
    grid_ = new QTableWidget(0, 6, body());
    grid_->setObjectName(QStringLiteral("sgQdm"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Track\nDist"), QStringLiteral("Time\nAlt"),
                                      QStringLiteral("Calls."), QStringLiteral("C"), QStringLiteral("V"),
                                      QStringLiteral("D")});
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(30);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setShowGrid(false);
    grid_->setFont(chrome::uiFont(9, true));
    // The call sign column takes the width the others leave; those use 50 + 50 + 3 * 22 = 166
    // pixels.
    grid_->horizontalHeader()->setSectionResizeMode(kColCalls, QHeaderView::Stretch);
    grid_->setColumnWidth(kColTrack, 50);
    grid_->setColumnWidth(kColTime, 50);
    for (int c : {kColColour, kColShown, kColDelete})
        grid_->setColumnWidth(c, 22);
    QPalette p = grid_->palette();
    p.setColor(QPalette::Base, winColor(kRowA));
    p.setColor(QPalette::AlternateBase, winColor(kRowB));
    p.setColor(QPalette::Highlight, winColor(kRowSelected));
    p.setColor(QPalette::Text, winColor(chrome::kLabelOn));
    p.setColor(QPalette::HighlightedText, winColor(chrome::kLabelOn));
    grid_->setPalette(p);
    grid_->setAlternatingRowColors(true);
    v->addWidget(grid_, 1);
    connect(grid_, &QTableWidget::cellClicked, this, &TfQdmMan::cellClicked);
    resize(300, 220);
}

void TfQdmMan::PSETQDM()
{
    QSignalBlocker block(grid_);
    // Without a variation source the read-outs are worked out with a variation of 0.
    const double nvar = nvar_ ? nvar_() : 0.0;
    // Shrinking drops the surplus rows with their items, while added rows start without items;
    // that is why the loop tests for null and creates them on demand.
    grid_->setRowCount(int(lines_.AQDMDATA.size()));
    for (int r = 0; r < lines_.AQDMDATA.size(); ++r) {
        oLinePath& l = lines_.AQDMDATA[r];
        const QdmReadout q = qdmReadout(l, table_, nvar);
        QString calls = l.CDESC;
        if (!l.CDESC2.trimmed().isEmpty())
            calls += QLatin1Char('\n') + l.CDESC2;
        const QString cells[6] = {q.bearingText + QLatin1Char('\n') + q.distanceText,
                                  l.CTM + QLatin1Char('\n') + l.CALT, calls, QStringLiteral("\u25A0"),
                                  l.LVIS ? QStringLiteral("\u25C9") : QStringLiteral("\u25CB"),
                                  QStringLiteral("\u2716")};
        for (int c = 0; c < 6; ++c) {
            QTableWidgetItem* item = grid_->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                grid_->setItem(r, c, item);
            }
            item->setText(cells[c]);
            item->setTextAlignment(Qt::AlignCenter);
            // The square keeps the line's own colour even when the line is hidden; the other cells
            // dim to kHiddenText.
            if (c == kColColour)
                item->setForeground(toQColor(l.CCLR));
            else
                item->setForeground(winColor(l.LVIS ? chrome::kLabelOn : kHiddenText));
            if (c == kColCalls && !l.CDESC2.trimmed().isEmpty())
                item->setFont(chrome::uiFont(9, false));
        }
    }
}

void TfQdmMan::cellClicked(int row, int col)
{
    // The row is checked against the list and not the grid, which can be out of step until the
    // next PSETQDM.
    if (row < 0 || row >= lines_.AQDMDATA.size())
        return;
    oLinePath& l = lines_.AQDMDATA[row];
    switch (col) {
    case kColColour: {
        const QColor c = pickColour ? pickColour(toQColor(l.CCLR)) : QColor();
        // A cancelled colour dialog returns an invalid colour, and so does an empty pickColour:
        // the line stays as it was and no signal goes out.
        if (!c.isValid())
            return;
        l.CCLR = fromQColor(c);
        break;
    }
    case kColShown:
        l.LVIS = !l.LVIS;
        break;
    case kColDelete:
        // The reference l must not be used after this removal. When the last line goes the window
        // hides, but the code still empties the grid and emits linesChanged.
        lines_.AQDMDATA.removeAt(row);
        if (lines_.AQDMDATA.isEmpty())
            hide();
        break;
    // The read-out columns change nothing, so they skip the refill and the signal.
    default:
        return;
    }
    PSETQDM();
    emit linesChanged();
}

} // namespace kelm
