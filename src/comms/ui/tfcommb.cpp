/*
 * Keeps a tabbed message window in step with CommsState and turns clicks and typed lines into
 * calls on it. Pane, unread and conversation changes only set dirty flags and start a short timer,
 * whose flush() redraws everything marked; tab and frequency changes are drawn at once. A tab's
 * number is also the index of its label, its pane, its dirty flag and its stack page, so the four
 * must stay aligned. Showing the window forces a full refresh and starts the blinking, hiding it
 * stops the blinking.
 */
#include "comms/ui/tfcommb.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/ui/windowchrome.h"
#include "app/wincolor.h"
#include "comms/commsstate.h"
#include "comms/ui/paneview.h"

namespace kelm {

namespace {

constexpr quint32 kRowA = 5395026;
constexpr quint32 kRowB = 5592405;
constexpr quint32 kRowSelected = 2697513;
// Shared by the selected tab label and the message line, so both have the same background.
constexpr quint32 kTabSelectedBack = 3158064;

void setTextColor(QWidget* w, quint32 color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, winColor(color));
    p.setColor(QPalette::Text, winColor(color));
    w->setPalette(p);
}

} // namespace

TfCommB::TfCommB(CommsState& state, std::function<bool(const QString&, const QString&)> confirm, QWidget* parent)
    : ToolWindow(QStringLiteral("COMMUNICATION"), Options { true, true, true, false, QSize(320, 160) }, parent)
    , state_(state)
    , confirm_(std::move(confirm))
{
    setObjectName(QStringLiteral("fCommB"));
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(4, 2, 4, 4);
    v->setSpacing(2);

    auto* tabRow = new QHBoxLayout;
    tabRow->setSpacing(2);
    // Listed in tab number order, like paneNames below: entry t names the label that selects pane
    // t.
    static const char* const names[commtab::Count] = { "lblCom1", "lblCom2", "lblCom3", "lblGuard", "lblATC",
        "lblBroad", "lblMSG", "lblPrivate" };
    for (int t = 0; t < commtab::Count; ++t) {
        auto* l = new QLabel(body());
        l->setObjectName(QLatin1String(names[t]));
        l->setAlignment(Qt::AlignCenter);
        l->setTextFormat(Qt::PlainText);
        l->setFont(chrome::uiFont(8, true));
        // Without this the Window colour that refreshLabels() sets for the selected tab would not
        // be painted.
        l->setAutoFillBackground(true);
        l->setMinimumWidth(40);
        l->setCursor(Qt::PointingHandCursor);
        // A QLabel has no click signal, so presses on the tabs are picked up in eventFilter().
        l->installEventFilter(this);
        tabs_[size_t(t)] = l;
        tabRow->addWidget(l, 1);
    }
    v->addLayout(tabRow);

    stack_ = new QStackedWidget(body());
    static const char* const paneNames[commtab::Count] = { "memFreq1", "memFreq2", "memFreq3", "memGuard", "memATC",
        "memBroad", "memMsg", "memPriv" };
    for (int t = 0; t < commtab::Count; ++t) {
        auto* p = new PaneView(body());
        p->setObjectName(QLatin1String(paneNames[t]));
        panes_[size_t(t)] = p;
        connect(p, &PaneView::clicked, this, [this, t] { state_.markRead(t); });
        // Moving the pointer into the COM1 pane counts as reading it.
        if (t == commtab::Com1)
            connect(p, &PaneView::pointerEntered, this, [this] { state_.markRead(commtab::Com1); });
        connect(p, &PaneView::clearRequested, this, &TfCommB::showClearPanel);
        // The private pane is left out here because it shares its page with the conversation list.
        if (t != commtab::Private)
            stack_->addWidget(p);
    }
    // The private tab: the conversation list beside its pane.
    auto* priv = new QSplitter(Qt::Horizontal, body());
    // Columns: 0 unread dot, 1 call sign, 2 delete symbol, 3 empty symbol. PSETPRIV() fills them
    // and the cellClicked handler below relies on the same numbers.
    sgPriv_ = new QTableWidget(0, 4, priv);
    sgPriv_->setObjectName(QStringLiteral("sgPriv"));
    sgPriv_->horizontalHeader()->hide();
    sgPriv_->verticalHeader()->hide();
    sgPriv_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgPriv_->setSelectionMode(QAbstractItemView::SingleSelection);
    sgPriv_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgPriv_->setShowGrid(false);
    sgPriv_->setFont(chrome::uiFont(8, true));
    sgPriv_->verticalHeader()->setDefaultSectionSize(18);
    // The call sign column takes what the three icon columns leave, whatever moves the splitter.
    QHeaderView* cols = sgPriv_->horizontalHeader();
    cols->setMinimumSectionSize(16);
    cols->setSectionResizeMode(QHeaderView::Fixed);
    cols->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int c : { 0, 2, 3 })
        cols->resizeSection(c, 20);
    sgPriv_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette lp = sgPriv_->palette();
    lp.setColor(QPalette::Base, winColor(kRowA));
    lp.setColor(QPalette::AlternateBase, winColor(kRowB));
    lp.setColor(QPalette::Highlight, winColor(kRowSelected));
    lp.setColor(QPalette::Text, winColor(chrome::kLabelOn));
    lp.setColor(QPalette::HighlightedText, winColor(chrome::kLabelOn));
    sgPriv_->setPalette(lp);
    sgPriv_->setAlternatingRowColors(true);
    priv->addWidget(sgPriv_);
    // Adding the pane to the splitter also makes the splitter its parent in place of body().
    priv->addWidget(panes_[commtab::Private]);
    priv->setStretchFactor(1, 3);
    // Inserting at this index, after the other panes are in, makes each page number equal its tab
    // number, which PSETSEL() depends on.
    stack_->insertWidget(commtab::Private, priv);
    v->addWidget(stack_, 1);
    connect(sgPriv_, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col == 2)
            state_.deleteConversation(row);
        else if (col == 3)
            state_.emptyConversation(row);
        else
            state_.selectConversation(row);
        // Focus returns to the message line after a click on the list, so typing can go on without
        // another click.
        edMSG_->setFocus();
    });

    edMSG_ = new QLineEdit(body());
    edMSG_->setObjectName(QStringLiteral("edMSG"));
    edMSG_->setFont(chrome::uiFont(9));
    edMSG_->setMaxLength(400);
    edMSG_->installEventFilter(this);
    QPalette ep = edMSG_->palette();
    ep.setColor(QPalette::Base, winColor(kTabSelectedBack));
    ep.setColor(QPalette::Text, winColor(chrome::kLabelOn));
    edMSG_->setPalette(ep);
    // A typed ":" would split the protocol line: it never enters.
    connect(edMSG_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.contains(QLatin1Char(':'))) {
            // setText() puts the cursor at the end, so its place is worked out again. Pasting
            // "A:B:C" into an empty line leaves the cursor at 5; two characters go, so it returns
            // to 3. setText() does not emit textEdited, so this handler is not entered again.
            const int pos = edMSG_->cursorPosition();
            QString clean = t;
            clean.remove(QLatin1Char(':'));
            edMSG_->setText(clean);
            edMSG_->setCursorPosition(std::max(0, pos - int(t.size() - clean.size())));
        }
    });
    connect(edMSG_, &QLineEdit::returnPressed, this, &TfCommB::submit);
    v->addWidget(edMSG_);

    // Only the interval is set here; showEvent() starts the timer and hideEvent() stops it.
    tmrBlnk_.setInterval(500);
    connect(&tmrBlnk_, &QTimer::timeout, this, &TfCommB::tmrBlnkTimer);
    // Lines arriving in bursts are shown together, at most 20 times a second.
    flush_.setSingleShot(true);
    flush_.setInterval(50);
    connect(&flush_, &QTimer::timeout, this, &TfCommB::flush);

    connect(&state_, &CommsState::paneChanged, this, &TfCommB::markDirty);
    connect(&state_, &CommsState::tabChanged, this, [this] { PSETSEL(); });
    // The tab labels are repainted with the panes (at most 20 times a second), not per line.
    auto labelsChanged = [this] {
        labelsDirty_ = true;
        if (!flush_.isActive())
            flush_.start();
    };
    connect(&state_, &CommsState::unreadChanged, this, labelsChanged);
    // A new frequency is the controller's own doing: its caption follows at once.
    connect(&state_, &CommsState::frequenciesChanged, this, &TfCommB::refreshLabels);
    // The list is refilled with the panes, not once per arriving line.
    auto listChanged = [this] {
        privDirty_ = true;
        if (!flush_.isActive())
            flush_.start();
    };
    connect(&state_, &CommsState::conversationsChanged, this, listChanged);
    connect(&state_, &CommsState::conversationChanged, this, listChanged);

    resize(560, 260);
    // The signals connected above report later changes only, so what the state already holds is
    // loaded once here.
    for (int t = 0; t < commtab::Count; ++t)
        panes_[size_t(t)]->follow(state_.pane(t));
    PSETPRIV();
    PSETSEL();
}

// Marks one pane for the next flush(). A number outside the tab range is ignored, as it would
// index past dirty_.
void TfCommB::markDirty(int tab)
{
    if (tab < 0 || tab >= commtab::Count)
        return;
    dirty_[size_t(tab)] = true;
    // A running timer is not restarted, otherwise a steady stream of lines would keep putting the
    // redraw off. Changes at 0, 10 and 40 ms are all drawn at about 50 ms.
    if (!flush_.isActive())
        flush_.start();
}

// Runs from the timer, and directly from showEvent(). Each flag is cleared before its redraw, so a
// change signalled during the redraw marks it again and is not lost.
void TfCommB::flush()
{
    // On a direct call the pending timer run would have nothing left to do, so it is dropped.
    flush_.stop();
    ++flushes_;
    if (privDirty_) {
        privDirty_ = false;
        labelsDirty_ = false;
        PSETPRIV(); // refreshes the labels too
    }
    if (labelsDirty_) {
        labelsDirty_ = false;
        refreshLabels();
    }
    for (int t = 0; t < commtab::Count; ++t) {
        if (dirty_[size_t(t)]) {
            dirty_[size_t(t)] = false;
            panes_[size_t(t)]->follow(state_.pane(t));
        }
    }
}

// Follows the tab selected in the state; it never selects one itself. Clicks go to
// CommsState::PSETSEL, and the tabChanged signal leads back here.
void TfCommB::PSETSEL()
{
    stack_->setCurrentIndex(state_.NTABSEL);
    if (state_.NTABSEL == commtab::Private)
        PSETPRIV();
    refreshLabels();
}

// Rebuilds the list from the state's conversations, row r showing entry r, then restores the
// selection. If the selected entry is unread and really on screen, selecting it in the state is
// left to the event loop, so the state is not changed while its list is still being read here.
void TfCommB::PSETPRIV()
{
    const QList<oCommBoxPriv>& list = state_.APRIVMSG();
    QSignalBlocker block(sgPriv_);
    sgPriv_->setRowCount(int(list.size()));
    for (int r = 0; r < list.size(); ++r) {
        const oCommBoxPriv& p = list.at(r);
        const QString cells[4] = { p.LREAD ? QStringLiteral("\u25CF") : QString(), p.CCALL, QStringLiteral("\u2715"),
            QStringLiteral("\u232B") };
        for (int c = 0; c < 4; ++c) {
            // Existing cells are reused; new items are made only for rows that setRowCount() has
            // just added.
            QTableWidgetItem* item = sgPriv_->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                sgPriv_->setItem(r, c, item);
            }
            item->setText(cells[c]);
            if (c == 2)
                item->setToolTip(QStringLiteral("Delete this conversation"));
            else if (c == 3)
                item->setToolTip(QStringLiteral("Empty this conversation"));
        }
    }
    fitPrivateList();
    const int sel = state_.selectedConversation();
    // The selected index may lie outside the list, for example when it is empty; then no row is
    // highlighted.
    if (sel >= 0 && sel < sgPriv_->rowCount())
        sgPriv_->selectRow(sel);
    else
        sgPriv_->clearSelection();
    // Drawing the selected row shows it and counts it as read.
    if (isVisible() && state_.NTABSEL == commtab::Private && sel >= 0 && sel < list.size() && list.at(sel).LREAD)
        QTimer::singleShot(0, this, [this, sel] { state_.selectConversation(sel); });
    refreshLabels();
}

void TfCommB::fitPrivateList()
{
    // Wide enough for the longest call sign (never cut while the box has room), at most half the
    // box; the pane keeps the rest.
    const QFontMetrics fm(sgPriv_->font());
    // Eight wide letters set the least text width, so the list does not shrink when it is empty or
    // holds only short call signs.
    int widest = fm.horizontalAdvance(QStringLiteral("XXXXXXXX"));
    for (const oCommBoxPriv& p : state_.APRIVMSG())
        widest = std::max(widest, fm.horizontalAdvance(p.CCALL));
    // The 60 covers the three icon columns of 20 pixels. With a widest text of 70 and a frame of 1
    // this gives 70 + 12 + 60 + 2 + 4 = 148. A body 560 wide allows 280, so 148 is used; one 200
    // wide allows max(120, 100) = 120, so 120 is used.
    const int want = widest + 12 + 60 + 2 * sgPriv_->frameWidth() + 4;
    const int room = std::max(120, body()->width() / 2);
    const int width = std::min(want, room);
    if (sgPriv_->minimumWidth() != width)
        sgPriv_->setMinimumWidth(width);
}

void TfCommB::refreshLabels()
{
    for (int t = 0; t < commtab::Count; ++t) {
        QLabel* l = tabs_[size_t(t)];
        l->setText(state_.tabLabel(t));
        // phase_ flips every 500 ms while the box is shown, so an unread tab changes colour twice
        // a second and a read one keeps the normal colour.
        const bool blink = state_.unread(t) && phase_;
        setTextColor(l, blink ? chrome::kLabelShown : chrome::kLabelOn);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, winColor(t == state_.NTABSEL ? kTabSelectedBack : chrome::kWindowBack));
        l->setPalette(p);
    }
}

void TfCommB::tmrBlnkTimer()
{
    phase_ = !phase_;
    refreshLabels();
}

// Opens the menu at the given screen position and waits for the choice. Closing it without one
// returns null, which matches neither action.
void TfCommB::showClearPanel(const QPoint& globalPos)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("pnlClear"));
    PaneView* pane = panes_[size_t(state_.NTABSEL)];
    QAction* copy = menu.addAction(QStringLiteral("COPY"));
    copy->setEnabled(pane->textCursor().hasSelection());
    QAction* clear = menu.addAction(QStringLiteral("CLEAR"));
    // Private conversations are emptied or deleted one by one from the list columns instead.
    clear->setEnabled(state_.NTABSEL != commtab::Private);
    QAction* chosen = menu.exec(globalPos);
    if (chosen == copy)
        pane->copy();
    else if (chosen == clear)
        state_.clearPane(state_.NTABSEL);
}

void TfCommB::submit()
{
    // The window asks; the core only takes the answer (no dialog inside the operation).
    const QString typed = edMSG_->text();
    bool confirmed = false;
    if (state_.broadcastNeedsConfirmation(typed)) {
        QString text = typed;
        text.remove(QLatin1Char(':'));
        // With no confirm_ callback the answer counts as no, so such a broadcast is not sent. A
        // refusal leaves the typed line in place.
        confirmed = confirm_ && confirm_(QStringLiteral("BROADCAST"), text.trimmed());
        if (!confirmed)
            return;
    }
    // The line is cleared only when PSENDLINE returns true; otherwise the text stays for the user
    // to change or retry.
    if (state_.PSENDLINE(typed, confirmed))
        edMSG_->clear();
}

// Handles presses on the tab labels completely, but only listens in on the message line: its keys
// still reach the edit afterwards.
bool TfCommB::eventFilter(QObject* watched, QEvent* event)
{
    for (int t = 0; t < commtab::Count; ++t) {
        if (watched != tabs_[size_t(t)])
            continue;
        if (event->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::RightButton)
                showClearPanel(me->globalPosition().toPoint());
            else
                state_.PSETSEL(t);
            edMSG_->setFocus();
            return true;
        }
    }
    if (watched == edMSG_ && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Function keys and shortcuts keep working for the radar while typing (but not the
        // line's own editing keys).
        const int k = ke->key();
        const bool functionKey = k >= Qt::Key_F1 && k <= Qt::Key_F12;
        const bool editKey = k == Qt::Key_A || k == Qt::Key_C || k == Qt::Key_V || k == Qt::Key_X || k == Qt::Key_Z;
        // F5 or Ctrl+F is passed on, Ctrl+C is not. The event belongs to Qt and is valid only
        // during this call, so receivers must use it directly and not through a queued connection.
        if (functionKey || (ke->modifiers().testFlag(Qt::ControlModifier) && !editKey))
            emit keyForRadar(ke);
    }
    return ToolWindow::eventFilter(watched, event);
}

// The state learns that the box is shown before anything is redrawn. PSETPRIV() is repeated even
// if flush() found nothing dirty, because it leaves an unread conversation alone while the window
// is hidden and can mark it read only now.
void TfCommB::showEvent(QShowEvent* event)
{
    ToolWindow::showEvent(event);
    state_.setBoxShown(true);
    flush();
    PSETPRIV();
    PSETSEL();
    state_.markRead(state_.NTABSEL);
    tmrBlnk_.start();
    edMSG_->setFocus();
    emit visibleChanged(true);
}

void TfCommB::hideEvent(QHideEvent* event)
{
    ToolWindow::hideEvent(event);
    state_.setBoxShown(false);
    tmrBlnk_.stop();
    emit visibleChanged(false);
}

// The list may take at most half the box, so its width limit changes with every resize.
void TfCommB::resizeEvent(QResizeEvent* event)
{
    ToolWindow::resizeEvent(event);
    // Column 1 stretches over what the three 20-pixel icon columns leave (header set up above).
    fitPrivateList();
}

} // namespace kelm
