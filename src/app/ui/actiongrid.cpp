/*
 * Shows a list of texts with an icon cell beside each and turns a click on the icon into a signal
 * with the row number. setRows fills the table and keeps the texts, which activateRow uses for its
 * range check. Delegate paints the cells, so row colours, font and icons are set there and not by
 * the style sheets. A click travels from cellClicked through activateRow to actionRequested; a
 * direct call of activateRow takes the same path from there on.
 */
#include "app/ui/actiongrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "app/ui/windowchrome.h"
#include "app/wincolor.h"

namespace kelm {

namespace {

constexpr int kActionWidth = 50;
// Used for the header as well as the rows, so the header line is as tall as a row.
constexpr int kRowHeight = 45;

// Centres a 22 by 16 plate in the cell and draws an arrow on it whose two head strokes meet the
// shaft 6 pixels inside the right edge. Leaves pen and brush changed; the caller saves and
// restores the painter.
void drawOpenIcon(QPainter* p, const QRect& cell)
{
    const QRectF r(cell.center().x() - 11, cell.center().y() - 8, 22, 16);
    p->setBrush(QColor(0xE0, 0xB0, 0x40));
    p->setPen(Qt::NoPen);
    p->drawRoundedRect(r, 2, 2);
    p->setPen(QPen(Qt::white, 2));
    p->drawLine(QPointF(r.left() + 6, r.center().y()), QPointF(r.right() - 6, r.center().y()));
    p->drawLine(QPointF(r.right() - 10, r.center().y() - 4), QPointF(r.right() - 6, r.center().y()));
    p->drawLine(QPointF(r.right() - 10, r.center().y() + 4), QPointF(r.right() - 6, r.center().y()));
}

// A downward arrow over a white base line, placed relative to the cell's centre. Like drawOpenIcon
// it relies on the caller to restore the painter.
void drawDownloadIcon(QPainter* p, const QRect& cell)
{
    const QPointF c = cell.center();
    p->setPen(QPen(QColor(0x60, 0xC0, 0xF0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p->setBrush(Qt::NoBrush);
    p->drawLine(QPointF(c.x(), c.y() - 9), QPointF(c.x(), c.y() + 4));
    QPainterPath head;
    head.moveTo(c.x() - 6, c.y() - 2);
    head.lineTo(c.x(), c.y() + 4);
    head.lineTo(c.x() + 6, c.y() - 2);
    p->drawPath(head);
    p->setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p->drawLine(QPointF(c.x() - 9, c.y() + 9), QPointF(c.x() + 9, c.y() + 9));
}

// Rows alternate $555555 (odd) and $525252 (even), the selected one $404040; white text.
class Delegate : public QStyledItemDelegate {
public:
    Delegate(ActionGrid::Action action, QObject* parent)
        : QStyledItemDelegate(parent)
        , action_(action)
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        // Rows are counted from one here, so index 0 is odd and gets the lighter grey. Selection
        // takes precedence over both greys.
        const bool odd = (index.row() + 1) % 2 == 1;
        p->fillRect(option.rect, winColor(selected ? 4210752 : odd ? 5592405 : 5395026));
        if (index.column() == 0) {
            p->setPen(Qt::white);
            p->setFont(chrome::uiFont(12));
            p->drawText(option.rect.adjusted(8, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
            return;
        }
        // The painter is shared by the cells of the view, so antialiasing, pen and brush set for
        // the icon must not carry over into the next cell.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (action_ == ActionGrid::Action::Open)
            drawOpenIcon(p, option.rect);
        else
            drawDownloadIcon(p, option.rect);
        p->restore();
    }

private:
    ActionGrid::Action action_;
};

} // namespace

ActionGrid::ActionGrid(const QString& textHeader, const QString& actionHeader, Action action, QWidget* parent)
    : QTableWidget(0, 2, parent)
    , action_(action)
{
    setHorizontalHeaderLabels({textHeader, actionHeader});
    verticalHeader()->hide();
    // The hidden vertical header still determines the row height through its default section size.
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setFixedHeight(kRowHeight);
    horizontalHeader()->setFont(chrome::uiFont(11, true));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background: #303030; color: white; border: none; padding-left: 8px; }"));
    // setItemDelegate doesn't take ownership; the parent given here is what deletes the delegate
    // together with the grid.
    setItemDelegate(new Delegate(action, this));
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setShowGrid(false);
    setFrameShape(NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(ScrollPerItem);
    verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: #464646; width: 20px; margin: 0; }"
        "QScrollBar::handle:vertical { background: #909090; min-height: 20px; margin: 0 7px; border-radius: 3px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    setStyleSheet(QStringLiteral("QTableWidget { background: #555555; }"));
    // A click on the text just selects the row; the action needs the second column.
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 1)
            activateRow(row);
    });
}

// Replaces the whole list. texts_ and the row count change together, since activateRow checks its
// index against texts_. An empty list leaves no rows, and activateRow then ignores every index.
void ActionGrid::setRows(const QStringList& texts)
{
    texts_ = texts;
    clearContents();
    setRowCount(int(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        setItem(i, 0, new QTableWidgetItem(texts[i]));
        setItem(i, 1, new QTableWidgetItem(QString()));
    }
}

// Rows outside the list, such as -1 for "none", are ignored without a signal.
void ActionGrid::activateRow(int row)
{
    if (row < 0 || row >= texts_.size())
        return;
    // Back to the text column first, so that a second click on the same row acts again.
    setCurrentCell(row, 0);
    // Emitted last, so a slot may call setRows without upsetting anything this method still has to
    // do.
    emit actionRequested(row);
}

void ActionGrid::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    // The action column is 50 pixels, the text takes the rest less the scroll track.
    setColumnWidth(1, kActionWidth);
    // The viewport's width already excludes the scroll bar: 400 pixels leave 350 for the text. The
    // lower limit of 50 keeps the column from reaching zero or less in a very narrow grid.
    setColumnWidth(0, qMax(50, viewport()->width() - kActionWidth));
}

} // namespace kelm
