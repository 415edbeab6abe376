/*
 * Lists the navaids of one type from the sector and switches their visibility flags directly in
 * the sector's data. openFor picks the type and fills the grid; the clicks and buttons then change
 * flags and end in changed, which redraws the flag column and emits selectionChanged. Grid row i
 * stands for entry i of the list for type_, and both the toggling and the search rely on that. The
 * sector is held by reference, so it must outlive the window, and a new sector needs a new fill.
 */
#include "radar/ui/tffilter.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/ui/windowchrome.h"
#include "app/wincolor.h"

namespace kelm {

namespace {
constexpr int kFindMax = 10;
const QString kOn = QStringLiteral("\u25C9");
const QString kOff = QStringLiteral("\u25CB");
} // namespace

TfFilter::TfFilter(oSector& sector, QWidget* parent)
    : ToolWindow(QStringLiteral("FILTER"), Options{true, true, true, false, QSize(220, 200)}, parent)
    , sector_(sector)
{
    setObjectName(QStringLiteral("fFilter"));
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(4, 2, 4, 4);
    v->setSpacing(3);
    auto* top = new QHBoxLayout;
    auto* findLabel = new QLabel(QStringLiteral("FIND"), body());
    findLabel->setFont(chrome::uiFont(8, true));
    edFind_ = new QLineEdit(body());
    edFind_->setObjectName(QStringLiteral("edFind"));
    edFind_->setMaxLength(kFindMax);
    top->addWidget(findLabel);
    top->addWidget(edFind_, 1);
    v->addLayout(top);

    grid_ = new QTableWidget(0, 3, body());
    grid_->setObjectName(QStringLiteral("sgFilter"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("FREQ"), QString()});
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(18);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setShowGrid(false);
    grid_->setFont(chrome::uiFont(8, true));
    grid_->horizontalHeader()->setSectionResizeMode(kColId, QHeaderView::Stretch);
    grid_->setColumnWidth(kColFreq, 70);
    grid_->setColumnWidth(kColShown, 24);
    QPalette p = grid_->palette();
    p.setColor(QPalette::Base, winColor(5592405));
    p.setColor(QPalette::AlternateBase, winColor(5395026));
    p.setColor(QPalette::Highlight, winColor(4210752));
    p.setColor(QPalette::Text, winColor(chrome::kLabelOn));
    p.setColor(QPalette::HighlightedText, winColor(chrome::kLabelOn));
    grid_->setPalette(p);
    grid_->setAlternatingRowColors(true);
    v->addWidget(grid_, 1);

    // Builds one button, adds it to the row and ties it to its action. The caption doubles as the
    // object name, which is what button() searches by, so captions must stay unique. The button is
    // returned for further setup, such as a tooltip.
    auto addButton = [this](QLayout* row, const QString& caption, auto action) {
        auto* b = new FlatButton(caption, body());
        b->setObjectName(caption);
        row->addWidget(b);
        buttons_.append(b);
        connect(b, &QAbstractButton::clicked, this, action);
        return b;
    };
    auto* all = new QHBoxLayout;
    addButton(all, QStringLiteral("SELECT ALL"), [this] {
        // Acts on the type shown at the time of the click, since type_ is read through this and
        // not captured by value.
        selectAllNavaids(sector_, type_, true);
        changed();
    })->setToolTip(QStringLiteral("SELECT ALL"));
    addButton(all, QStringLiteral("SELECT NONE"), [this] {
        selectAllNavaids(sector_, type_, false);
        changed();
    });
    v->addLayout(all);
    // The three group buttons share one parent widget, so openFor can show or hide them together.
    fixButtons_ = new QWidget(body());
    auto* fixes = new QHBoxLayout(fixButtons_);
    fixes->setContentsMargins(0, 0, 0, 0);
    addButton(fixes, QStringLiteral("Show Terminal"), [this] {
        toggleFixGroup(sector_, FixGroup::Terminal);
        changed();
    });
    addButton(fixes, QStringLiteral("Show / Hide Enroute"), [this] {
        toggleFixGroup(sector_, FixGroup::Enroute);
        changed();
    });
    addButton(fixes, QStringLiteral("Show / Hide boundary"), [this] {
        toggleFixGroup(sector_, FixGroup::Boundary);
        changed();
    });
    v->addWidget(fixButtons_);

    connect(grid_, &QTableWidget::cellClicked, this, &TfFilter::cellClicked);
    // textEdited fires for the user's edits only, so neither setText below nor the clear in
    // openFor comes back into this handler.
    connect(edFind_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText moves the cursor to the end; its place is saved and restored so that typing
            // in the middle of the text goes on there.
            const int pos = edFind_->cursorPosition();
            edFind_->setText(upper);
            edFind_->setCursorPosition(pos);
        }
        // The index found in the list is also the grid row. A negative result means no match, and
        // the earlier selection then stays.
        const qsizetype row = findNavaid(navaidList(sector_, type_), upper);
        if (row >= 0) {
            grid_->selectRow(int(row));
            grid_->scrollToItem(grid_->item(int(row), kColId));
        }
    });
    resize(300, 420);
}

// Looks a button up by its exact caption and gives null when there is none, so the caller has to
// check.
FlatButton* TfFilter::button(const QString& caption) const
{
    for (FlatButton* b : buttons_)
        if (b->objectName() == caption)
            return b;
    return nullptr;
}

void TfFilter::openFor(NavaidType type)
{
    // The type is set first because PSETDATA reads it to choose the list.
    type_ = type;
    setCaption(navaidSelectionCaption(type));
    fixButtons_->setVisible(type == NavaidType::Fix);
    edFind_->clear();
    PSETDATA();
    show();
    raise();
}

void TfFilter::PSETDATA()
{
    const LinePathArray& list = navaidList(sector_, type_);
    QSignalBlocker block(grid_);
    // Painting is held during the fill, so a long list is drawn once and not cell by cell. It must
    // be switched on again at the end, or the grid would stay frozen.
    grid_->setUpdatesEnabled(false);
    grid_->setRowCount(int(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Fixes have no frequency to show, so their middle cell is left empty.
        const QString cells[3] = {list[i].CDESC, type_ == NavaidType::Fix ? QString() : list.extra(i).FREQ,
                                  list[i].LVIS ? kOn : kOff};
        for (int c = 0; c < 3; ++c) {
            QTableWidgetItem* item = grid_->item(int(i), c);
            if (!item) {
                item = new QTableWidgetItem;
                grid_->setItem(int(i), c, item);
            }
            item->setText(cells[c]);
            if (c == kColShown)
                item->setTextAlignment(Qt::AlignCenter);
        }
    }
    grid_->setUpdatesEnabled(true);
}

// Rewrites only the flag column. Names and frequencies do not change with a toggle, so the full
// fill is not needed.
void TfFilter::refreshFlags()
{
    const LinePathArray& list = navaidList(sector_, type_);
    // The smaller of the two counts is used, so neither the list nor the grid is read past its end
    // if they differ in length.
    const int rows = std::min(int(list.size()), grid_->rowCount());
    for (int i = 0; i < rows; ++i)
        if (QTableWidgetItem* item = grid_->item(i, kColShown))
            item->setText(list[i].LVIS ? kOn : kOff);
}

void TfFilter::cellClicked(int row, int col)
{
    // Clicks on the name or frequency only select the row; the flag column alone toggles.
    if (col != kColShown)
        return;
    // The repaint and the signal follow only when toggleNavaid reports true.
    if (toggleNavaid(sector_, type_, row))
        changed();
}

void TfFilter::changed()
{
    // The flags are redrawn before the signal goes out, so listeners find the grid already up to
    // date.
    refreshFlags();
    emit selectionChanged();
}

} // namespace kelm
