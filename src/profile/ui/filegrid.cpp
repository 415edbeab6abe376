#include "profile/ui/filegrid.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "app/ui/windowchrome.h"
#include "app/wincolor.h"

namespace kelm {

namespace {

constexpr int kOpenWidth = 50;
constexpr int kRowHeight = 45;

// Rows alternate $555555 and $525252, the selected one $404040; white text.
class FileGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const bool odd = (index.row() + 1) % 2 == 1;
        p->fillRect(option.rect, winColor(selected ? 0x404040 : odd ? 0x555555 : 0x525252));
        p->setPen(Qt::white);
        if (index.column() == 0) {
            p->setFont(chrome::uiFont(12));
            p->drawText(option.rect.adjusted(8, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                        index.data().toString());
            return;
        }
        // The open mark: a folder with an arrow.
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF r(option.rect.center().x() - 11, option.rect.center().y() - 8, 22, 16);
        p->setBrush(QColor(0xE0, 0xB0, 0x40));
        p->setPen(Qt::NoPen);
        p->drawRoundedRect(r, 2, 2);
        p->setPen(QPen(Qt::white, 2));
        p->drawLine(QPointF(r.left() + 6, r.center().y()), QPointF(r.right() - 6, r.center().y()));
        p->drawLine(QPointF(r.right() - 10, r.center().y() - 4), QPointF(r.right() - 6, r.center().y()));
        p->drawLine(QPointF(r.right() - 10, r.center().y() + 4), QPointF(r.right() - 6, r.center().y()));
    }
};

} // namespace

FileGrid::FileGrid(QWidget* parent)
    : QTableWidget(0, 2, parent)
{
    setHorizontalHeaderLabels({QStringLiteral("NAME"), QStringLiteral("OPEN")});
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setFixedHeight(kRowHeight);
    horizontalHeader()->setFont(chrome::uiFont(11, true));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background: #303030; color: white; border: none; padding-left: 8px; }"));
    setItemDelegate(new FileGridDelegate(this));
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setShowGrid(false);
    setFrameShape(NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(ScrollPerItem);
    // A thin thumb on a 20-pixel track instead of a full scroll bar.
    verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: #464646; width: 20px; margin: 0; }"
        "QScrollBar::handle:vertical { background: #909090; min-height: 20px; margin: 0 7px; border-radius: 3px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    setStyleSheet(QStringLiteral("QTableWidget { background: #555555; }"));
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 1)
            openRow(row);
    });
}

void FileGrid::setFiles(const QStringList& paths)
{
    paths_ = paths;
    clearContents();
    setRowCount(int(paths.size()));
    for (int i = 0; i < paths.size(); ++i) {
        setItem(i, 0, new QTableWidgetItem(QFileInfo(paths[i]).completeBaseName()));
        setItem(i, 1, new QTableWidgetItem(QString()));
    }
}

void FileGrid::openRow(int fileRow)
{
    if (fileRow < 0 || fileRow >= paths_.size())
        return;
    emit openRequested(paths_[fileRow]);
    // Back to the name column, so that a second click on the same row opens again.
    setCurrentCell(fileRow, 0);
}

void FileGrid::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    const int scroll = verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0;
    setColumnWidth(1, kOpenWidth);
    setColumnWidth(0, qMax(50, width() - kOpenWidth - scroll - 2));
}

} // namespace kelm
