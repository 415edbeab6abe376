/*
 * Runs the airports window: an airport grid, a gate grid, a runway grid and a procedure grid,
 * drawn from the sector model and from AGATES. Selecting an airport sets airportIcao_, which makes
 * PSETRW() list its runways, and PSETRW() ends in PSETSIDSTAR(), which lists the procedures of the
 * current runway. The selection is kept as a code and a grid row and looked up in the model on
 * every use, so no model pointer is stored across a sector reload. Switch clicks change the model
 * first and redraw the cells from it, and mapChanged asks the radar to repaint. FRDGATES() has to
 * fill AGATES before PSETGATES() draws it.
 */
#include "sector/ui/tfairport.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/client.h"
#include "app/ui/menubar.h"
#include "app/ui/screenplace.h"
#include "app/ui/tfh.h"
#include "app/ui/windowchrome.h"
#include "app/wincolor.h"
#include "profile/ui/profilewindows.h"
#include "profile/ui/windowstates.h"

namespace kelm {

namespace {
// In hex the four colours are 0x555555, 0x525252, 0x808080 and 0x404040. Their three bytes are
// equal, so each is a grey whichever way round red and blue are read.
constexpr quint32 kRowOdd = 5592405;
constexpr quint32 kRowEven = 5395026;
constexpr quint32 kRowFound = 8421504;
constexpr quint32 kRowSelected = 4210752;
constexpr int kRowHeight = 28;
// Zoom values handed to centreOn(): a gate is shown at 40 times the value used for an airport
// (4000 against 100).
constexpr double kAirportZoom = 100;
constexpr double kGateZoom = 4000;
const QString kOn = QStringLiteral("\u25C9");
const QString kOff = QStringLiteral("\u25CB");
const QString kZoom = QStringLiteral("\u2295");

QString onOff(bool on)
{
    return on ? kOn : kOff;
}

// Creates the item on first use and reuses it afterwards, so a font or background set on it
// survives a refill. Alignment is only ever set, not reset: a column has to be centred on all its
// calls or on none.
void setCell(QTableWidget* g, int row, int col, const QString& text, bool centred = false)
{
    QTableWidgetItem* item = g->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        g->setItem(row, col, item);
    }
    item->setText(text);
    if (centred)
        item->setTextAlignment(Qt::AlignCenter);
}

// A cell that has no item yet, or a row outside the grid, reads as an empty string.
QString cellText(const QTableWidget* g, int row, int col)
{
    const QTableWidgetItem* item = g->item(row, col);
    return item ? item->text() : QString();
}

} // namespace

// Builds the grids first, then the bottom row of buttons, then the connections, and works out the
// minimum width last, because that sum needs the final column widths and button captions.
TfAirport::TfAirport(Client& client, QWidget* parent)
    : ToolWindow(QStringLiteral("AIRPORTS"), Options{true, true, true, true, QSize(300, 200)}, parent)
    , client_(client)
{
    setObjectName(QStringLiteral("fAirport"));
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(4, 2, 4, 4);
    v->setSpacing(3);
    lblMetar_ = new QLabel(body());
    lblMetar_->setObjectName(QStringLiteral("lblMetar"));
    lblMetar_->setFont(chrome::uiFont(9, true));
    lblMetar_->setWordWrap(true);
    lblMetar_->setTextFormat(Qt::PlainText); // a METAR is text from the network, never markup
    v->addWidget(lblMetar_);

    sgAirp_ = makeGrid({QStringLiteral("ICAO"), QStringLiteral("QNH"), QStringLiteral("WIND"), QStringLiteral("C"),
                        QStringLiteral("R"), QStringLiteral("Z"), QStringLiteral("V"), QStringLiteral("M")});
    sgAirp_->setObjectName(QStringLiteral("sgAirp"));
    sgGates_ = makeGrid({QStringLiteral("T"), QStringLiteral("ID"), QStringLiteral("CALL"), QString()});
    sgGates_->setObjectName(QStringLiteral("sgGates"));
    // The header item exists because makeGrid() has set the labels; without them this would be a
    // null pointer.
    sgGates_->horizontalHeaderItem(kGtType)->setToolTip(QStringLiteral("T = Type (Light Medium  Heavy)"));
    // Both left-hand grids sit in one layout and only one is visible at a time. The GATES button
    // swaps them, and the start state matches LGATES = false.
    sgGates_->hide();
    sgRW_ = makeGrid({QStringLiteral("RWY"), QStringLiteral("CRS"), QStringLiteral("P"), QStringLiteral("D"),
                      QStringLiteral("A")});
    sgRW_->setObjectName(QStringLiteral("sgRW"));
    sgRW_->setToolTip(QStringLiteral("P = Adviced active runway\nD = Departure\nA = Arrival"));
    sgSidStar_ = makeGrid({QString(), QStringLiteral("ID"), QStringLiteral("L"), QStringLiteral("R")});
    sgSidStar_->setObjectName(QStringLiteral("sgSidStar"));
    sgSidStar_->setToolTip(
        QStringLiteral("R = Set route visible\nL = Route labels visible\nDouble click to fill WP (waypoint)"));
    // These five columns hold one symbol each and take 5 x 22 = 110 pixels together. The wind
    // column stretches over what is left.
    for (int c : {kApCtrl, kApAuto, kApZoom, kApVfr, kApMva})
        sgAirp_->setColumnWidth(c, 22);
    sgAirp_->setColumnWidth(kApIcao, 70);
    sgAirp_->horizontalHeader()->setSectionResizeMode(kApWind, QHeaderView::Stretch);
    for (int c : {kRwPref, kRwDep, kRwArr})
        sgRW_->setColumnWidth(c, 22);
    sgRW_->horizontalHeader()->setSectionResizeMode(kRwCrs, QHeaderView::Stretch);
    sgSidStar_->setColumnWidth(kPrKind, 22);
    sgSidStar_->setColumnWidth(kPrLabels, 22);
    sgSidStar_->setColumnWidth(kPrRoute, 22);
    sgSidStar_->horizontalHeader()->setSectionResizeMode(kPrName, QHeaderView::Stretch);
    sgGates_->setColumnWidth(kGtType, 22);
    sgGates_->setColumnWidth(kGtId, 60);
    sgGates_->setColumnWidth(kGtZoom, 22);
    sgGates_->horizontalHeader()->setSectionResizeMode(kGtCall, QHeaderView::Stretch);

    auto* left = new QWidget(body());
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(sgAirp_);
    lv->addWidget(sgGates_);
    auto* right = new QSplitter(Qt::Vertical, body());
    right->addWidget(sgRW_);
    right->addWidget(sgSidStar_);
    auto* split = new QSplitter(Qt::Horizontal, body());
    split->addWidget(left);
    split->addWidget(right);
    // Left and right share extra width 3 to 2, so the left side gets three fifths. The factor 5 /
    // 3 in the minimum width below rests on these two numbers.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    v->addWidget(split, 1);

    auto* bottom = new QHBoxLayout;
    auto* findLabel = new QLabel(QStringLiteral("FIND"), body());
    findLabel->setFont(chrome::uiFont(8, true));
    edFind_ = new QLineEdit(body());
    edFind_->setObjectName(QStringLiteral("edFndIcao"));
    edFind_->setMaxLength(4);
    edFind_->setFixedWidth(60);
    bottom->addWidget(findLabel);
    bottom->addWidget(edFind_);
    bottom->addStretch(1);
    // The caption doubles as the object name, and button() finds the button by it. A caption
    // changed here must also be changed in the lambdas that look it up, since they use the result
    // without a null check.
    auto addButton = [&](const QString& caption, const QString& hint, auto action) {
        auto* b = new FlatButton(caption, body());
        b->setObjectName(caption);
        b->setToolTip(hint);
        // A caption is never cut: the window keeps the width its buttons need.
        b->setMinimumWidth(b->sizeHint().width());
        bottom->addWidget(b);
        buttons_.append(b);
        connect(b, &QAbstractButton::clicked, this, action);
        return b;
    };
    // The three CONTROLL buttons redraw switches only. With HIDE UNCO on, rows that have just lost
    // control therefore stay listed until PSETDATA() runs again.
    addButton(QStringLiteral("CONTROLL ALL"), QStringLiteral("Control ALL AIRPORTS"), [this] {
        controlAll(client_.sector().RSECTOR, true);
        refreshSwitches();
    });
    addButton(QStringLiteral("CONTROLL NONE"), QStringLiteral("Control NO AIRPORTS "), [this] {
        controlAll(client_.sector().RSECTOR, false);
        refreshSwitches();
    });
    addButton(QStringLiteral("CONTROLL FOUND"), QStringLiteral("Control FOUND AIRPORTS"), [this] {
        controlFound(client_.sector().RSECTOR, edFind_->text());
        refreshSwitches();
    });
    addButton(QStringLiteral("GATES"), QString(), [this] {
        // Gates are read only when the list is switched on, for the airport selected at that
        // moment. Switching off empties AGATES, which also stops the gatesRefreshed hook from
        // redrawing.
        LGATES = !LGATES;
        button(QStringLiteral("GATES"))->setLabelColor(winColor(LGATES ? chrome::kLabelOn : chrome::kLabelOff));
        sgAirp_->setVisible(!LGATES);
        sgGates_->setVisible(LGATES);
        if (LGATES) {
            FRDGATES();
            PSETGATES();
        } else {
            AGATES.clear();
        }
    })->setLabelColor(winColor(chrome::kLabelOff));
    addButton(QStringLiteral("HIDE UNCO"), QStringLiteral("Hide UNCONTROLLED airports"), [this] {
        LHDUNCO = !LHDUNCO;
        button(QStringLiteral("HIDE UNCO"))->setLabelColor(winColor(LHDUNCO ? chrome::kLabelOn : chrome::kLabelOff));
        // The filter changes which rows exist, so the whole list is built again; refreshSwitches()
        // would not add or remove any.
        PSETDATA();
    })->setLabelColor(winColor(chrome::kLabelOff));
    v->addLayout(bottom);

    connect(sgAirp_, &QTableWidget::cellClicked, this, &TfAirport::airportClicked);
    connect(sgAirp_, &QTableWidget::itemSelectionChanged, this, &TfAirport::airportSelected);
    connect(sgRW_, &QTableWidget::cellClicked, this, &TfAirport::runwayClicked);
    connect(sgRW_, &QTableWidget::itemSelectionChanged, this, &TfAirport::PSETSIDSTAR);
    connect(sgSidStar_, &QTableWidget::cellClicked, this, &TfAirport::procedureClicked);
    // The procedure name and the runway together make the waypoint text. Nothing happens while
    // waypointChosen is unset or no runway is selected.
    connect(sgSidStar_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        const oRunWay* rw = selectedRunway();
        if (rw && waypointChosen && row >= 0)
            waypointChosen(procedureWaypointText(cellText(sgSidStar_, row, kPrName), rw->ID));
    });
    connect(sgGates_, &QTableWidget::cellClicked, this, &TfAirport::gateClicked);
    connect(sgGates_, &QTableWidget::cellDoubleClicked, this, &TfAirport::gateDoubleClicked);
    // Searches compare case, so typed text is turned into capitals first. setText() does not emit
    // textEdited, so this does not call itself, but it moves the cursor to the end; the saved
    // position keeps typing in the middle of a code working.
    connect(edFind_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = edFind_->cursorPosition();
            edFind_->setText(t.toUpper());
            edFind_->setCursorPosition(pos);
        }
        findChanged();
    });
    // Entering FIND selects what it holds, so a new code is typed over the old one.
    edFind_->installEventFilter(this);
    // Never narrower than its contents: the buttons' captions and a whole wind ("270/15G25KT")
    // beside the airport switches, with the runway side taking its share of the splitter.
    const QFontMetrics fm(sgAirp_->font());
    // Adds up what the airport grid needs: frame, scroll bar and columns. The wind column is
    // measured by a sample text plus 16 pixels, because a stretched column's current width says
    // nothing about its need.
    int airports = sgAirp_->frameWidth() * 2 + sgAirp_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < sgAirp_->columnCount(); ++c)
        airports += c == kApWind ? fm.horizontalAdvance(QStringLiteral("270/15G25KT")) + 16 : sgAirp_->columnWidth(c);
    // Scales the left side's need up to the whole splitter: with 360 pixels for the airports, 360
    // * 5 / 3 = 600, of which the left three fifths are 360 again. The handle and the 4 + 4 pixels
    // of margin come on top.
    const int contents = airports * 5 / 3 + split->handleWidth() + v->contentsMargins().left() + v->contentsMargins().right();
    // The widest of three needs wins: the grids, the button row with its 8 pixels of margin, and
    // the layout's own minimum. The window then opens 670 wide, or wider if the minimum is larger.
    setMinimumWidth(std::max({contents, bottom->minimumSize().width() + 8, minimumSizeHint().width()}));
    resize(std::max(670, minimumWidth()), 540);
}

bool TfAirport::eventFilter(QObject* watched, QEvent* event)
{
    // The selection waits for the next event loop pass, because a mouse press that follows the
    // focus change would place the cursor and drop it again. The event itself still goes on to the
    // base class.
    if (watched == edFind_ && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, edFind_, [e = edFind_] { e->selectAll(); });
    return ToolWindow::eventFilter(watched, event);
}

// A hidden window skips the work, since showEvent() fills the airport list anyway. PSETRW() is
// called as well because PSETDATA() leaves the runway grid alone when the same airport is still
// listed, though its runways may be new.
void TfAirport::sectorReloaded()
{
    if (!isVisible())
        return;
    PSETDATA();
    PSETRW();
    // The gates belong to the sector: read again from the new one.
    if (LGATES) {
        FRDGATES();
        PSETGATES();
    }
}

// Creates the window hidden as a child of the main window, which owns it, and ties it to the menu,
// radar, weather, sector loader and traffic.
TfAirport* TfAirport::install(TfH& window, MenuBar& menu)
{
    Client& c = window.client();
    auto* w = new TfAirport(c, &window);
    w->hide();
    // The first function toggles the window and raises it when it has just been shown; the second
    // tells the menu whether it is open.
    menu.setAction(menutag::Airports, [w] { w->setVisible(!w->isVisible()); if (w->isVisible()) w->raise(); },
                   [w] { return w->isVisible(); });
    connect(w, &TfAirport::visibleChanged, &menu, &MenuBar::refreshLabels);
    connect(w, &TfAirport::mapChanged, &c.view(), &RadarViewState::requestRadarRepaint);
    connect(&c.weather(), &WeatherState::metarsChecked, w, [w] {
        if (w->isVisible()) {
            w->PSETDATA();
            w->PSETRW();
        }
    });
    connect(&c.sector().sectorLoader(), &SectorLoader::stagePublished, w, &TfAirport::sectorReloaded);
    // The refresh pass marks the gates the aircraft on the ground stand on.
    c.traffic().env.hooks.clearGates = [w] { clearGates(w->AGATES); };
    // The hooks hold a plain pointer to the window and work on its AGATES directly, so they may
    // run only while the window exists. Redrawing is left to gatesRefreshed, once per pass instead
    // of once per aircraft.
    c.traffic().env.hooks.occupyGates = [w](const oGeoPos& pos, const QString& call) { occupyGates(w->AGATES, pos, call); };
    c.traffic().env.hooks.gatesRefreshed = [w] {
        if (!w->AGATES.isEmpty() && w->isVisible())
            w->PSETGATES();
    };
    // Shown or hidden, placed and faded as the profile says, and remembered when it is saved.
    if (ProfileWindows* pw = window.profileWindows())
        pw->windowStates()->bind(w, &oPreferences::SCAIRP);
    return w;
}

// Common set-up of the four grids: no editing, and one whole row selected at a time, which the
// row-based lookups such as selectedRunway() count on. Grids start without rows; the PSET methods
// set the number.
QTableWidget* TfAirport::makeGrid(const QStringList& headers)
{
    auto* g = new QTableWidget(0, int(headers.size()), body());
    g->setHorizontalHeaderLabels(headers);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(kRowHeight);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setShowGrid(false);
    g->setFont(chrome::uiFont(11, true));
    QPalette p = g->palette();
    p.setColor(QPalette::Base, winColor(kRowOdd));
    p.setColor(QPalette::AlternateBase, winColor(kRowEven));
    p.setColor(QPalette::Highlight, winColor(kRowSelected));
    p.setColor(QPalette::Text, winColor(chrome::kLabelOn));
    p.setColor(QPalette::HighlightedText, winColor(chrome::kLabelOn));
    g->setPalette(p);
    g->setAlternatingRowColors(true);
    return g;
}

// Compares the whole caption, case included, and gives null when no button has it.
FlatButton* TfAirport::button(const QString& caption) const
{
    for (FlatButton* b : buttons_)
        if (b->objectName() == caption)
            return b;
    return nullptr;
}

// Searches the model anew on each call. The pointer reaches into the sector's own list, so use it
// at once and do not keep it over anything that changes that list.
oAirport* TfAirport::selectedAirport()
{
    if (airportIcao_.isEmpty())
        return nullptr;
    oAirport* found = nullptr;
    for (oAirport& a : client_.sector().RSECTOR.AAIRP)
        if (a.ICAO == airportIcao_)
            found = &a; // the last of that code
    return found;
}

// Runway rows are drawn in the order of ARW, so the grid row is the index. The upper bound covers
// a grid that still shows more rows than the airport now has.
oRunWay* TfAirport::selectedRunway()
{
    oAirport* a = selectedAirport();
    const int row = sgRW_->currentRow();
    if (!a || row < 0 || row >= a->ARW.size())
        return nullptr;
    return &a->ARW[row];
}

// Refills the airport list and tries to keep the selected airport, even when its row number has
// changed. Signals are blocked meanwhile, so that half-filled rows do not set off
// airportSelected().
void TfAirport::PSETDATA()
{
    // These are indexes into AAIRP, not airports: with hiding on, grid row 0 may be airport 5, so
    // a grid row must not be used as an index into AAIRP.
    const QList<int> rows = listedAirports(client_.sector().RSECTOR, LHDUNCO);
    const QString keep = airportIcao_;
    {
        QSignalBlocker block(sgAirp_);
        sgAirp_->setRowCount(int(rows.size()));
        int reselect = -1;
        for (int r = 0; r < rows.size(); ++r) {
            const oAirport& a = client_.sector().RSECTOR.AAIRP.at(rows.at(r));
            setCell(sgAirp_, r, kApIcao, a.ICAO);
            setCell(sgAirp_, r, kApQnh, qnhText(a.RMETAR.QNH));
            setCell(sgAirp_, r, kApWind, a.RMETAR.WND);
            setCell(sgAirp_, r, kApCtrl, onOff(a.LCTRL), true);
            setCell(sgAirp_, r, kApAuto, onOff(a.LAUTRW), true);
            setCell(sgAirp_, r, kApZoom, kZoom, true);
            // LVFR decides whether there is a switch at all and LVFRC whether it is on; without
            // the first the cell is blank. LMRV and LMRVC work the same way for the last column.
            setCell(sgAirp_, r, kApVfr, a.LVFR ? onOff(a.LVFRC) : QString(), true);
            setCell(sgAirp_, r, kApMva, a.LMRV ? onOff(a.LMRVC) : QString(), true);
            if (a.ICAO == keep)
                reselect = r;
        }
        if (reselect >= 0)
            sgAirp_->selectRow(reselect);
        else
            sgAirp_->clearSelection();
    }
    // If the earlier airport is no longer listed, the code is cleared and airportSelected() called
    // by hand, since its signal was blocked. That empties the METAR line, the runways and the
    // procedures too.
    if (sgAirp_->currentRow() < 0 || cellText(sgAirp_, sgAirp_->currentRow(), kApIcao) != airportIcao_) {
        airportIcao_.clear();
        airportSelected();
    }
    // Items are reused for other airports when the list shifts, so the marks of the FIND text have
    // to be worked out again.
    recolourAirports();
}

void TfAirport::refreshSwitches()
{
    // The rows listed stay as they are; only their switches show the new state.
    for (int r = 0; r < sgAirp_->rowCount(); ++r) {
        const QString icao = cellText(sgAirp_, r, kApIcao);
        const oAirport* a = nullptr;
        // The loop runs on after a match so that the last airport of a code wins, as in
        // selectedAirport(). Both must agree, or a click would change one entry while the row
        // shows another.
        for (const oAirport& x : client_.sector().RSECTOR.AAIRP)
            if (x.ICAO == icao)
                a = &x;
        if (!a)
            continue;
        setCell(sgAirp_, r, kApCtrl, onOff(a->LCTRL), true);
        setCell(sgAirp_, r, kApAuto, onOff(a->LAUTRW), true);
        setCell(sgAirp_, r, kApVfr, a->LVFR ? onOff(a->LVFRC) : QString(), true);
        setCell(sgAirp_, r, kApMva, a->LMRV ? onOff(a->LMRVC) : QString(), true);
    }
}

void TfAirport::airportSelected()
{
    const int row = sgAirp_->currentRow();
    // clearSelection() leaves the current cell in place, so a current row alone does not prove a
    // selection; the selected items are checked too.
    const QString icao = row >= 0 && !sgAirp_->selectedItems().isEmpty() ? cellText(sgAirp_, row, kApIcao) : QString();
    // The same airport again needs no work, which keeps the current runway and its procedures. An
    // empty code is let through, because that is how PSETDATA() gets the dependent views cleared.
    if (icao == airportIcao_ && !icao.isEmpty())
        return;
    airportIcao_ = icao;
    runwayId_.clear();
    const oAirport* a = selectedAirport();
    lblMetar_->setText(a ? a->RMETAR.TOTLINE : QString());
    if (a)
        sgAirp_->setToolTip(a->CNAME + QStringLiteral("\nC = Controlled\nR = Auto set active runway(s)\n"
                                                      "Z = Zoom in to the airport\nV = VFR\nM = MRVA"));
    PSETRW();
}

// Signals are blocked while rows change, so PSETSIDSTAR() is called at the end instead of being
// triggered by the selection. Without an airport the grid gets no rows and the procedures empty
// with it.
void TfAirport::PSETRW()
{
    QSignalBlocker block(sgRW_);
    const oAirport* a = selectedAirport();
    sgRW_->setRowCount(a ? int(a->ARW.size()) : 0);
    if (a) {
        for (int r = 0; r < a->ARW.size(); ++r) {
            const oRunWay& w = a->ARW.at(r);
            setCell(sgRW_, r, kRwId, w.ID);
            // The course is rounded and padded to three digits: 87.4 becomes 087 and 359.6 becomes
            // 360.
            setCell(sgRW_, r, kRwCrs, QStringLiteral("%1").arg(qRound(w.CRS), 3, 10, QLatin1Char('0')));
            setCell(sgRW_, r, kRwPref, onOff(w.LPREF), true);
            setCell(sgRW_, r, kRwDep, onOff(w.LDEP), true);
            setCell(sgRW_, r, kRwArr, onOff(w.LARR), true);
        }
    }
    PSETSIDSTAR();
}

// Builds the procedure rows from the current runway; with no airport or no runway the list is
// empty. It runs on a runway selection, after PSETRW() and after a procedure switch.
void TfAirport::PSETSIDSTAR()
{
    QSignalBlocker block(sgSidStar_);
    const oAirport* a = selectedAirport();
    const oRunWay* w = selectedRunway();
    runwayId_ = w ? w->ID : QString();
    procedures_ = (a && w) ? proceduresFor(client_.sector().RSECTOR, a->ICAO, w->ID) : QList<ProcedureRow>();
    sgSidStar_->setRowCount(int(procedures_.size()));
    for (int r = 0; r < procedures_.size(); ++r) {
        const ProcedureRow& pr = procedures_.at(r);
        // A row's index counts within ASTAR or ASID depending on its star flag, so the same number
        // can mean two different procedures. The down arrow marks a STAR, the up arrow a SID.
        const oStarSid& p = pr.star ? client_.sector().RSECTOR.ASTAR.at(pr.index) : client_.sector().RSECTOR.ASID.at(pr.index);
        setCell(sgSidStar_, r, kPrKind, pr.star ? QStringLiteral("\u2193") : QStringLiteral("\u2191"), true);
        setCell(sgSidStar_, r, kPrName, p.CNM);
        setCell(sgSidStar_, r, kPrLabels, onOff(p.LVISL), true);
        setCell(sgSidStar_, r, kPrRoute, onOff(p.LVIS), true);
    }
}

// Replaces AGATES completely, so occupancy marked in the old list is gone. Without a selected
// airport the list is empty, and the result is still true.
bool TfAirport::FRDGATES()
{
    const oAirport* a = selectedAirport();
    AGATES = a ? readGates(client_.sector().RSECTOR, a->ICAO) : QList<oGates>();
    return true;
}

void TfAirport::PSETGATES()
{
    QSignalBlocker block(sgGates_);
    sgGates_->setRowCount(int(AGATES.size()));
    for (int r = 0; r < AGATES.size(); ++r) {
        const oGates& g = AGATES.at(r);
        setCell(sgGates_, r, kGtType, g.CTYPE, true);
        setCell(sgGates_, r, kGtId, g.CID);
        setCell(sgGates_, r, kGtCall, g.CCALL);
        setCell(sgGates_, r, kGtZoom, kZoom, true);
        // The item is there because setCell() has just made it.
        sgGates_->item(r, kGtType)->setFont(chrome::uiFont(9, true));
    }
}

// The view takes an offset from the map centre, so the sign turns round: a point 10 units above
// kMapCentre in x gives an offset of -10, and the centre itself gives 0.
void TfAirport::centreOn(double x, double y, double zoom)
{
    // The point comes to the middle of the radar view at that zoom.
    client_.view().RVIEW.setView(kMapCentre - x, kMapCentre - y, zoom);
    emit mapChanged();
}

void TfAirport::airportClicked(int row, int col)
{
    if (client_.sector().RSECTOR.AAIRP.isEmpty() || row < 0)
        return;
    // Brings airportIcao_ in line with the clicked row before the airport is looked up; if the
    // selection signal has already done so, this returns at once.
    airportSelected();
    oAirport* a = selectedAirport();
    if (!a)
        return;
    switch (col) {
    case kApCtrl:
        toggleAirportSwitch(*a, AirportSwitch::Controlled);
        break;
    case kApAuto:
        toggleAirportSwitch(*a, AirportSwitch::AutoRunways);
        break;
    case kApZoom:
        centreOn(a->X, a->Y, kAirportZoom);
        return;
    case kApVfr:
        // A false result means that nothing was switched, so neither the cells nor the radar are
        // redrawn.
        if (!toggleAirportSwitch(*a, AirportSwitch::Vfr))
            return;
        emit mapChanged();
        break;
    case kApMva:
        if (!toggleAirportSwitch(*a, AirportSwitch::Mva))
            return;
        emit mapChanged();
        break;
    default:
        return;
    }
    // A row switched off while only controlled airports are listed goes at once.
    if (col == kApCtrl && !a->LCTRL && LHDUNCO) {
        // Clearing the code first stops PSETDATA() from looking for the row that is about to
        // vanish, and makes it reset the runways and procedures as well.
        airportIcao_.clear();
        PSETDATA();
    } else {
        refreshSwitches();
    }
}

// Only the departure and arrival columns react; the advised mark is display only. Both cells are
// redrawn from the runway after a toggle, so they show the model whatever the toggle changed.
void TfAirport::runwayClicked(int row, int col)
{
    oRunWay* w = selectedRunway();
    if (!w || row < 0 || (col != kRwDep && col != kRwArr))
        return;
    toggleRunwayMark(*w, col == kRwDep ? RunwayMark::Departure : RunwayMark::Arrival);
    setCell(sgRW_, row, kRwDep, onOff(w->LDEP), true);
    setCell(sgRW_, row, kRwArr, onOff(w->LARR), true);
    emit mapChanged();
}

void TfAirport::procedureClicked(int row, int col)
{
    const oAirport* a = selectedAirport();
    if (!a || row < 0 || row >= procedures_.size() || (col != kPrLabels && col != kPrRoute))
        return;
    // The procedure is switched by airport code and name, not by its index. The rebuild that
    // follows redraws the switches from the model, and the row is then selected again.
    const QString name = cellText(sgSidStar_, row, kPrName);
    if (col == kPrLabels)
        toggleProcedureLabels(client_.sector().RSECTOR, a->ICAO, name);
    else
        toggleProcedureRoute(client_.sector().RSECTOR, a->ICAO, name);
    PSETSIDSTAR();
    sgSidStar_->selectRow(row);
    emit mapChanged();
}

void TfAirport::gateClicked(int row, int col)
{
    if (col != kGtZoom || row < 0 || row >= AGATES.size())
        return;
    centreOn(AGATES.at(row).X, AGATES.at(row).Y, kGateZoom);
}

void TfAirport::gateDoubleClicked(int row, int col)
{
    if (col != kGtCall || row < 0 || row >= AGATES.size())
        return;
    // The callsign is trimmed and cut to kGateIdMax characters before the traffic is searched; a
    // gate without an aircraft gives an empty one and is ignored.
    const QString call = AGATES.at(row).CCALL.trimmed().left(kGateIdMax);
    if (call.isEmpty())
        return;
    client_.traffic().select(call);
    emit mapChanged();
}

// Selects the first row containing the text anywhere, so HA finds EHAM, and searches gates or
// airports depending on which grid is shown. An empty text leaves the selection alone but still
// clears the marks.
void TfAirport::findChanged()
{
    const QString text = edFind_->text();
    if (!text.isEmpty()) {
        if (LGATES) {
            for (int r = 0; r < AGATES.size(); ++r)
                if (AGATES.at(r).CID.contains(text)) {
                    sgGates_->selectRow(r);
                    break;
                }
        } else {
            for (int r = 0; r < sgAirp_->rowCount(); ++r)
                if (cellText(sgAirp_, r, kApIcao).contains(text)) {
                    sgAirp_->selectRow(r);
                    break;
                }
        }
    }
    recolourAirports();
}

void TfAirport::recolourAirports()
{
    const QString text = edFind_->text();
    for (int r = 0; r < sgAirp_->rowCount(); ++r) {
        const bool found = !text.isEmpty() && cellText(sgAirp_, r, kApIcao).contains(text);
        for (int c = 0; c < sgAirp_->columnCount(); ++c)
            if (QTableWidgetItem* item = sgAirp_->item(r, c))
                item->setBackground(found ? QBrush(winColor(kRowFound)) : QBrush());
    }
}

void TfAirport::showEvent(QShowEvent* event)
{
    // Each showing starts without a selected airport: with the code empty, PSETDATA() finds no row
    // to keep and clears the other views. visibleChanged comes last, once the lists are filled.
    airportIcao_.clear();
    runwayId_.clear();
    const oScreenSet& s = client_.profile().RCPREF.SCAIRP;
    if (s.WIDTH > 0 && s.HEIGHT > 0 && !isVisible())
        setGeometry(placedOnScreens(QRect(s.LEFT, s.TOP, s.WIDTH, s.HEIGHT), minimumSize()));
    PSETDATA();
    ToolWindow::showEvent(event);
    emit visibleChanged(true);
}

void TfAirport::hideEvent(QHideEvent* event)
{
    ToolWindow::hideEvent(event);
    // A reference, so position and size go straight into the profile's preferences. They are
    // written on every hide, and geometry() leaves out the window frame.
    oScreenSet& s = client_.profile().RCPREF.SCAIRP;
    const QRect g = geometry();
    s.LEFT = g.left();
    s.TOP = g.top();
    s.WIDTH = g.width();
    s.HEIGHT = g.height();
    emit visibleChanged(false);
}

} // namespace kelm
