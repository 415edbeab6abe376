/*
 * Runs the extra radar windows, each with its own view, its own copy of the display settings and
 * its place in the profile. InsetView turns mouse, wheel and key input into changes of the view,
 * the picked aircraft and the zoom square, all held by or reached through TfInset. TfInset builds
 * the toggle bars, feeds the painter through bindSource and saves each view change with keepView.
 * Outside changes arrive as flags (LREFPR, LREFR, LREPOS), which refreshTick and showEvent act on
 * and clear.
 */
#include "radar/ui/tfinset.h"

#include <algorithm>

#include <QFrame>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/client.h"
#include "app/toggletable.h"
#include "app/ui/barbutton.h"
#include "app/ui/screenplace.h"
#include "app/ui/windowchrome.h"
#include "app/wincolor.h"
#include "radar/mousereadout.h"
#include "radar/ui/radarview.h"

namespace kelm {

namespace {
// Qt reports wheel turns in eighths of a degree; 120 is one notch of a common mouse.
constexpr int kWheelStep = 120;
constexpr double kFirstZoomFactor = 2; // a new inset shows the main view's centre this much closer
constexpr int kBarRows = 2;            // the toggles of a bar in two rows: every caption readable
constexpr int kMinWidth = 51;
constexpr int kMinHeight = 51;
constexpr QChar kCollapseGlyph = u'\u25B4'; // small up triangle
constexpr QChar kExpandGlyph = u'\u25BE';   // small down triangle
// The toggles of the inset's two bars, as the main bar tags them.
const QList<int> kGeoTags = {20, 21, 22, 31, 24, 65, 25, 58, 26, 27, 28, 29, 47, 48, 49};
const QList<int> kNavTags = {41, 42, 43, 44, 45, 57, 46, 50, 51, 52, 53, 54, 55, 30, 23, 61};
} // namespace

QRect clampedInsetRect(const QRect& saved, const QRect& screen)
{
    return placedOnArea(saved, screen, QSize(kMinWidth, kMinHeight));
}

// ---- InsetView ----

InsetView::InsetView(TfInset& inset, ViewTransform* view)
    : RadarPaintWidget(view, &inset)
    , inset_(inset)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

// Collects the sector's reference point and ratios with this inset's own rotation, so a mouse
// position is worked out for the picture drawn here and not for the main view.
MapFrame InsetView::frame() const
{
    MapFrame f;
    const oSector& s = inset_.client().sector().RSECTOR;
    f.RGEO = s.RGEO;
    f.MAP_HORIZONTAL_RATIO = s.MAP_HORIZONTAL_RATIO;
    f.MAP_VERTICAL_RATIO = s.MAP_VERTICAL_RATIO;
    f.NRDRROT = inset_.RCPREF().NRDRROT;
    return f;
}

void InsetView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    if (!hasSector())
        return;
    // Fine wheels and touchpads send small parts of a notch, so the rest is carried over. Deltas
    // of 50 and then 100 give 150: one step, with 30 kept. The division rounds towards zero, so
    // turning back works alike: -150 gives one step down and keeps -30.
    wheelRest_ += event->angleDelta().y();
    const int steps = wheelRest_ / kWheelStep;
    wheelRest_ -= steps * kWheelStep;
    const oPreferences& p = inset_.RCPREF();
    for (int i = 0; i < std::abs(steps); ++i) {
        if (steps > 0)
            view().wheelUp(event->position(), p.NRDRZMSP, p.LZMCNTR);
        else
            view().wheelDown(event->position(), p.NRDRZMSP, p.LZMCNTR);
    }
    if (steps != 0) {
        // The view has moved under a resting mouse, so it is stored and the readout worked out
        // again for the same pixel.
        inset_.keepView();
        mouseReadout(inset_.mouse(), view(), event->position(), frame(), inset_.client().sector().RSECTOR.NVAR);
        update();
    }
}

void InsetView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (!hasSector())
        return;
    oMouseMove& m = inset_.mouse();
    const QPointF pos = event->position();
    // Only the left and middle buttons start a drag. CBUTTON and LACT tell the move handler which
    // kind it is, and a square left over from before is hidden.
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
        m.CBUTTON = event->button();
        m.LACT = true;
        inset_.zoomSquare().LVIS = false;
        inset_.closeContextPanel();
    }
    // The press point is the start for both drags: panning measures from it, and the zoom square
    // takes it as its first corner.
    m.X = pos.x();
    m.Y = pos.y();
    Client& c = inset_.client();
    // Picking: label or symbol box of this inset's picture; the main view follows the choice.
    bool measuring = c.view().QDM.RQDMDATA.LQDMTR;
    for (const oLinePath& l : c.view().QDM.AQDMDATA)
        measuring = measuring || l.LQDMTR;
    // While a measuring line is being drawn on the main view, a press here picks nothing.
    if (!measuring) {
        // The call sign found in the picture is looked up again in the traffic table, as only an
        // aircraft still listed there can be picked.
        const QString call = inset_.traffic().hitAt(pos);
        const oTraffic* hit = call.isEmpty() ? nullptr : c.traffic().table().find(call);
        // LSEL is tested before the select call below, so the first press on a symbol only picks
        // the aircraft and the next one turns its label.
        if (hit && hit->LSEL && inset_.traffic().onSymbol(call, pos)) {
            // A press on the symbol of the picked aircraft turns its label here one eighth round.
            TrafficViewEntry& l = inset_.traffic().index().entry(*hit);
            l.NLNANG += 45;
            // Angles run up to and including 360: 315 becomes 360 and stays, while 360 becomes 405
            // and then 45.
            if (l.NLNANG > 360)
                l.NLNANG -= 360;
        }
        // A press that hits nothing passes an empty call sign. No button is tested here, so right
        // and middle presses go through picking too.
        c.traffic().select(hit ? call : QString());
        // The windows that follow the main view's choice (the flight plan) follow this one too.
        if (hit && inset_.mainView())
            inset_.mainView()->announceTrafficPicked();
        // The selection is shared, so the main view has to repaint as well.
        c.view().requestRadarRepaint();
    }
    if (event->button() == Qt::RightButton)
        inset_.openContextPanel(pos.toPoint());
    update();
}

void InsetView::mouseMoveEvent(QMouseEvent* event)
{
    if (!hasSector())
        return;
    oMouseMove& m = inset_.mouse();
    const QPointF pos = event->position();
    Client& c = inset_.client();
    // The readout is refreshed on each move, dragging or not, since the branches below use the
    // position it puts into m.
    mouseReadout(m, view(), pos, frame(), c.sector().RSECTOR.NVAR);
    if (m.LACT && m.CBUTTON == Qt::LeftButton) {
        view().pan({m.X, m.Y}, pos);
        // The start moves along with the mouse, so each pan covers only the distance since the
        // last event. Without this the shifts would add up and the map would run ahead.
        m.X = pos.x();
        m.Y = pos.y();
        inset_.keepView();
    } else if (m.LACT && m.CBUTTON == Qt::MiddleButton) {
        // A middle drag has two meanings: with a picked aircraft it moves the label, otherwise it
        // draws the zoom square.
        const oTraffic* picked = nullptr;
        for (const oTraffic& t : c.traffic().table())
            if (t.LSEL)
                picked = &t;
        if (picked) {
            // The picked aircraft's label goes where the mouse is, in this inset.
            const oQDM q = FQDM(m.RGEO, picked->NPOS.FRGEOV);
            // The label is set by bearing and distance between mouse and aircraft, with the
            // sector's NVAR taken off the bearing.
            inset_.traffic().setLabel(picked->CCALL, q.BEAR - c.sector().RSECTOR.NVAR, q.DIST);
        } else {
            oLinePath& sq = inset_.zoomSquare();
            // The square begins with the first move, not with the press, so a plain middle click
            // never zooms. Its first corner is worked out from the press point, which a middle
            // drag leaves unchanged, through a readout of its own so that m keeps the current
            // position.
            if (!sq.LVIS) {
                oMouseMove start;
                mouseReadout(start, view(), {m.X, m.Y}, frame(), c.sector().RSECTOR.NVAR);
                sq.FRGEO = start.RGEO;
                sq.FRX = start.NPOS.FRX;
                sq.FRY = start.NPOS.FRY;
                sq.LVIS = true;
            }
            sq.TOGEO = m.RGEO;
            sq.TOX = m.NPOS.FRX;
            sq.TOY = m.NPOS.FRY;
        }
    } else if (!m.LACT) {
        // The caption search runs only while no drag is going on.
        inset_.showNearestAirport(m.RGEOVAR);
    }
    update();
}

void InsetView::mouseReleaseEvent(QMouseEvent*)
{
    oMouseMove& m = inset_.mouse();
    m.LACT = false;
    oLinePath& sq = inset_.zoomSquare();
    // LVIS is true only after a middle drag without a picked aircraft, so other releases skip the
    // zoom. The view is stored only if zoomSquare reports true, and LVIS is cleared afterwards
    // because this test needs it.
    if (hasSector() && sq.LVIS && view().zoomSquare({sq.FRX, sq.FRY}, {sq.TOX, sq.TOY}))
        inset_.keepView();
    sq.LVIS = false;
    update();
}

void InsetView::keyPressEvent(QKeyEvent* event)
{
    // Every shortcut works from an inset as from the main view.
    if (RadarView* main = inset_.mainView()) {
        // The key is first mapped by layoutFreeKey, which also gets the scan code, and the same
        // mapped key is used for the lookup and for the main view. Keys without an action, and all
        // keys when there is no main view, go to the base class.
        const int key = layoutFreeKey(event->key(), event->modifiers(), event->nativeScanCode());
        const KeyAction a = keyAction(key, event->modifiers());
        if (a.kind != KeyAction::None) {
            event->accept();
            main->runKey(key, event->modifiers());
            return;
        }
    }
    RadarPaintWidget::keyPressEvent(event);
}

bool InsetView::focusNextPrevChild(bool)
{
    // With false Qt does not move the focus on Tab but delivers it to keyPressEvent, where it can
    // serve as a shortcut.
    return false;
}

// ---- TfInset ----

TfInset::TfInset(Client& client, int index, RadarView* mainView, QWidget* parent)
    : ToolWindow(QStringLiteral("INSET %1").arg(qBound(0, index, kInsetCount - 1) + 1),
                 Options{true, true, true, true, QSize(kMinWidth, kMinHeight)}, parent)
    , client_(client)
    , index_(qBound(0, index, kInsetCount - 1))
    , mainView_(mainView)
{
    setObjectName(QStringLiteral("fInset%1").arg(index_ + 1));
    // The settings must be in place before the bars and the view that use them. As nothing has
    // been taken yet, this first call copies the whole profile set, layers included.
    takePreferences();
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    geoBar_ = buildBar(kGeoTags);
    v->addWidget(geoBar_);
    view_ = new InsetView(*this, &transform_);
    v->addWidget(view_, 1);
    navBar_ = buildBar(kNavTags);
    v->addWidget(navBar_);
    bindSource();
    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &TfInset::refreshTick);
    trafficTick_.setInterval(kTrafficMs);
    // Moving aircraft need a steady repaint; with an empty table the tick does nothing.
    connect(&trafficTick_, &QTimer::timeout, this, [this] {
        if (!client_.traffic().table().isEmpty())
            view_->update();
    });
    // The opacity goes into the stored place as soon as it changes, not only when the window is
    // hidden.
    connect(this, &ToolWindow::alphaChanged, this, [this](int a) { place().OPACY = a; });
    // The height button sits left of the maximise and close labels.
    heightButton_ = new HoverLabel(QString(kCollapseGlyph), titleStrip());
    heightButton_->setObjectName(QStringLiteral("lblHeight"));
    heightButton_->setHoverBold(true);
    heightButton_->setFixedWidth(18);
    heightButton_->setToolTip(QStringLiteral("Collapse / expand"));
    connect(heightButton_, &HoverLabel::clicked, this, &TfInset::toggleSmall);
    // Two items stay to the right of the button: in a row of five it goes in at index 3. The max
    // keeps the index from going negative in a shorter row.
    if (auto* row = qobject_cast<QHBoxLayout*>(titleStrip()->layout()))
        row->insertWidget(std::max(0, row->count() - 2), heightButton_);
    PSETPREFS();
}

// Switches between the full window and the bare title strip. LSMALL holds the state; showEvent
// uses this method to expand, and hideEvent stores no place while it is set.
void TfInset::toggleSmall()
{
    auto* grip = findChild<ResizeGrip*>();
    if (!LSMALL) {
        LSMALL = true;
        body()->hide();
        if (grip)
            grip->hide();
        // The minimum height has to come down first, or the resize would stop at kMinHeight.
        setMinimumHeight(titleStrip()->height());
        resize(width(), titleStrip()->height());
        heightButton_->setText(QString(kExpandGlyph));
        return;
    }
    LSMALL = false;
    // A height stored while collapsed (or never set) gives way to the window's width.
    for (oScreenSet& s : client_.profile().RCPREF.SCINS)
        if (s.HEIGHT < 40)
            s.HEIGHT = s.WIDTH;
    body()->show();
    if (grip)
        grip->show();
    // The usual minimum is put back before the height is restored. That height comes from the
    // stored place, so a stored 30 with a width of 300 has just become 300.
    setMinimumHeight(kMinHeight);
    resize(width(), std::max(kMinHeight, int(place().HEIGHT)));
    heightButton_->setText(QString(kCollapseGlyph));
    view_->update();
}

// Gives the stored entry itself, not a copy, so writing to it changes the profile. The index is
// always in range because the constructor bounds index_.
oScreenSet& TfInset::place()
{
    return client_.profile().RCPREF.SCINS[std::size_t(index_)];
}

QWidget* TfInset::buildBar(const QList<int>& tags)
{
    auto* bar = new QWidget(body());
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, winColor(0x505050));
    bar->setPalette(pal);
    auto* grid = new QGridLayout(bar);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(2);
    // Rounds up so that two rows hold all tags: 15 tags give (15 + 1) / 2 = 8 per row, and 16 give
    // 17 / 2, also 8.
    const int perRow = int((tags.size() + kBarRows - 1) / kBarRows);
    int n = 0;
    for (int tag : tags) {
        // A tag without a definition is skipped and n does not advance, so no gap is left in the
        // grid.
        const ToggleDef* d = toggleDef(tag);
        if (!d)
            continue;
        auto* b = new BarButton(tag, QString::fromUtf8(d->caption), 11, bar);
        b->setFills(winColor(0x292929), winColor(0x696969));
        b->setToolTip(QString::fromUtf8(d->hint));
        // Never narrower than its caption: captions must not run together.
        b->setMinimumWidth(b->sizeHint().width());
        // Places fill row by row: with 8 per row, the button with n = 9 lands in row 1, column 1.
        grid->addWidget(b, n / perRow, n % perRow);
        ++n;
        toggles_.insert(tag, b);
        connect(b, &BarButton::pressed, this, [this](int t) {
            // The inset's own copy only; no Shift variants here.
            pressToggle(prefs_, t, false);
            // A toggle must not bring the inset into define-area mode, so the flag is cleared
            // after each press, as takePreferences does after each copy.
            prefs_.LDEFAREA = false;
            PSETPREFS();
            view_->update();
        });
    }
    // The empty column after the last button takes the spare width, which keeps the buttons
    // together on the left.
    grid->setColumnStretch(perRow, 1);
    return bar;
}

void TfInset::openContextPanel(const QPoint& atView)
{
    // The panel is built on the first right click and then kept; later calls only move and show
    // it.
    if (!panel_) {
        panel_ = new QFrame(this);
        panel_->setObjectName(QStringLiteral("pnlRClick"));
        panel_->setStyleSheet(QStringLiteral("QFrame#pnlRClick { background: #494949; border: 1px solid #A0A0A0; }"
                                             "QLabel { background: #494949; color: white; padding: 2px 14px; }"
                                             "QLabel:hover { background: #A0A0A0; }"));
        auto* rows = new QVBoxLayout(panel_);
        rows->setContentsMargins(1, 1, 1, 1);
        rows->setSpacing(1);
        // Each row shows or hides one bar; the view takes the room it leaves.
        for (QWidget* bar : { geoBar_, navBar_ }) {
            auto* row = new HoverLabel(bar == geoBar_ ? QStringLiteral("GEO") : QStringLiteral("NAV"), panel_);
            row->setAttribute(Qt::WA_Hover);
            rows->addWidget(row);
            connect(row, &HoverLabel::clicked, this, [this, bar] {
                // The panel closes first, since hiding a bar changes the layout beneath it.
                closeContextPanel();
                bar->setVisible(!bar->isVisible());
                view_->update();
            });
        }
        panel_->adjustSize();
    }
    // At the mouse, centred on it; kept 22 pixels above the window's bottom edge and 5 inside
    // its right edge.
    const QPoint at = view_->mapTo(this, atView);
    int left = at.x() - panel_->width() / 2;
    int top = at.y();
    // In a window 300 high, a panel of 60 opened at 250 would reach 310, past the limit of 278, so
    // it moves up to 218.
    if (top + panel_->height() > height() - 22)
        top = height() - 22 - panel_->height();
    if (left + panel_->width() > width() - 5)
        left = width() - 5 - panel_->width();
    // In a very small window the limits can give negative values; zero keeps the panel's top left
    // corner visible.
    panel_->move(std::max(0, left), std::max(0, top));
    panel_->show();
    panel_->raise();
}

void TfInset::closeContextPanel()
{
    if (panel_)
        panel_->hide();
}

BarButton* TfInset::toggle(int tag) const
{
    // An unknown tag gives null, which also holds for tags that buildBar skipped.
    return toggles_.value(tag);
}

// Colours and underlines the buttons from this inset's own settings. It has to follow each change
// of prefs_, as the buttons keep no state of their own.
void TfInset::PSETPREFS()
{
    for (auto it = toggles_.cbegin(); it != toggles_.cend(); ++it) {
        const ToggleLook look = toggleLook(prefs_, it.key());
        it.value()->setLabelColor(winColor(look.on ? kToggleOn : kToggleOff));
        it.value()->setUnderline(look.underline);
    }
}

// Connects the painter to its data by pointers and small functions, so later changes show on the
// next repaint without binding again. prefs_ is therefore always assigned in place, and the client
// and this window must outlive the view's use of them.
void TfInset::bindSource()
{
    Client& c = client_;
    RadarSource src;
    src.sector = &c.sector().RSECTOR;
    src.prefs = &prefs_;
    src.colors = &c.profile().RCCOLSCH;
    src.ownCallsign = [&c] { return c.profile().RCPROF.RCON.CALLS; };
    src.connected = [&c] { return c.session().LCONNECTED; };
    src.inset = true;
    src.atcOnline = [&c] { return c.comms().controllersOnline(); };
    view_->setSource(src);
    view_->setPointerState(&mouse_, &zoomSquare_);
    // Traffic is drawn by this inset's own painter at the traffic stage. The state is put together
    // afresh for each paint, so blinking, selection and mouse position are current.
    view_->setOverlay(RadarStage::Traffic, [this](QPainter& p, const ViewTransform& v) {
        TrafficPaintState s;
        s.sector = &client_.sector().RSECTOR;
        s.prefs = &prefs_;
        s.colors = &client_.profile().RCCOLSCH;
        s.ownCall = client_.session().RCON.CALLS;
        s.LBLINK = client_.traffic().LBLINK;
        s.LSQKIDENT = client_.traffic().LSQKIDENT;
        s.mouseKnown = view_->underMouse();
        s.mouseGeo = mouse_.RGEOVAR;
        s.inset = true;
        // The main view's index is passed again at each paint, or null when the inset has no main
        // view.
        traffic_.setMainIndex(mainView_ ? &mainView_->trafficIndex : nullptr);
        traffic_.paint(p, v, client_.traffic().table(), s);
    });
}

void TfInset::takePreferences()
{
    // Everything of the main view's display settings (history dots, speed vectors, fonts, ...)
    // but the layers this inset's own bars switch.
    const oPreferences own = prefs_;
    // The old settings were saved in own just before, because this overwrites the layers that may
    // have to be put back.
    prefs_ = client_.profile().RCPREF;
    // Layers are put back only if settings were taken before and takeLayers_ is not set. That flag
    // counts for one call: it is cleared below, so the next refresh keeps the inset's own layers
    // again.
    if (!takeLayers_ && everTaken_) {
        for (const QList<int>* tags : { &kGeoTags, &kNavTags }) {
            for (int tag : *tags) {
                const ToggleDef* d = toggleDef(tag);
                if (!d)
                    continue;
                if (d->flag)
                    prefs_.*(d->flag) = own.*(d->flag);
                if (d->shiftFlag)
                    prefs_.*(d->shiftFlag) = own.*(d->shiftFlag);
                // The labels toggle covers two further flags, which are restored by name.
                if (d->kind == ToggleKind::Labels) {
                    prefs_.LNDBL = own.LNDBL;
                    prefs_.LFIXL = own.LFIXL;
                }
            }
        }
    }
    takeLayers_ = false;
    everTaken_ = true;
    // No define-area mode here, and aircraft on the ground are drawn whatever "GTR" says.
    prefs_.LDEFAREA = false;
    prefs_.LGRNDTRF = true;
}

void TfInset::showNearestAirport(const oGeoPos& mouse)
{
    // The nearest airport within 20 NM of the mouse stands beside the caption.
    double best = 20.0;
    // Stays null when no airport is close enough, and the caption then shows the bare title.
    const oAirport* nearest = nullptr;
    for (const oAirport& a : client_.sector().RSECTOR.AAIRP) {
        const oQDM q = FQDM(a.RGEO, mouse);
        // The limit shrinks with each find: after one at 12 NM, another at 15 is passed over and
        // one at 8 takes its place. Failed measurements are left out.
        if (!q.failed() && q.DIST < best) {
            best = q.DIST;
            nearest = &a;
        }
    }
    const QString base = QStringLiteral("INSET %1").arg(index_ + 1);
    setCaption(nearest ? base + QStringLiteral("   ") + nearest->ICAO + QLatin1Char(' ') + nearest->CNAME : base);
}

// Stores the given view as this inset's own without moving the picture yet. LREPOS makes the next
// showEvent load it.
void TfInset::storeView(const ViewTransform& main)
{
    place().XLEFT = main.L;
    place().XTOP = main.T;
    place().NZM = main.Z;
    LREPOS = true;
}

// Writes the current view into the profile entry. It is called after each pan, zoom or square, so
// the view is there when the window opens again.
void TfInset::keepView()
{
    place().XLEFT = transform_.L;
    place().XTOP = transform_.T;
    place().NZM = transform_.Z;
}

void TfInset::refreshTick()
{
    // New settings also need a repaint, so this block sets LREFR and the next one runs in the same
    // tick. Several requests between two ticks end in one repaint.
    if (LREFPR) {
        takePreferences();
        LREFPR = false;
        PSETPREFS();
        LREFR = true;
    }
    if (LREFR) {
        LREFR = false;
        traffic_.placeDue();
        view_->update();
    }
}

void TfInset::showEvent(QShowEvent* event)
{
    // Spontaneous events come from the window system, for example when a minimised window returns;
    // the place and view must then stay as they are.
    if (!event->spontaneous()) {
        if (LSMALL)
            toggleSmall(); // a window always opens expanded
        const oScreenSet& s = place();
        // Set after expanding, so that the stored size wins over the one toggleSmall gave.
        // placedOnScreens gets the minimum size along with the stored place.
        setGeometry(placedOnScreens(QRect(s.LEFT, s.TOP, s.WIDTH, s.HEIGHT), QSize(kMinWidth, kMinHeight)));
        // The opacity is held between 100 and 255, so an entry that was never set (0) does not
        // open invisible.
        setAlpha(std::clamp(int(s.OPACY), 100, 255));
        // The stored view is loaded on the first show or on request only; otherwise transform_
        // still holds the view from before the window was hidden.
        if (LREPOS || !everShown_) {
            const bool neverPlaced = s.XLEFT == 0 && s.XTOP == 0 && s.NZM <= 1;
            if (!LREPOS && neverPlaced) {
                // An inset that has no view of its own yet opens on the main view's centre, closer
                // in (the whole FIR at zoom 1 would sit in a corner of it).
                const ViewTransform& main = client_.view().RVIEW;
                // A main value of 1.5 gives 3 here, never below 1 nor above kWheelZoomMax. The
                // result is stored at once, so the inset now has a view of its own.
                transform_.setView(main.L, main.T, std::clamp(main.Z * kFirstZoomFactor, 1.0, kWheelZoomMax));
                keepView();
            } else {
                transform_.setView(s.XLEFT, s.XTOP, s.NZM);
            }
            LREPOS = false;
        }
        everShown_ = true;
        // The timers run only while the window is shown; hideEvent stops them.
        refresh_.start();
        trafficTick_.start();
        PSETPREFS();
        view_->update();
        emit visibilityChanged(index_, true);
    }
    ToolWindow::showEvent(event);
}

void TfInset::hideEvent(QHideEvent* event)
{
    ToolWindow::hideEvent(event);
    // Minimising by the window system is not a close, so the timers go on and no change of
    // visibility is announced.
    if (event->spontaneous())
        return;
    refresh_.stop();
    trafficTick_.stop();
    // A collapsed window keeps the place it had before it was collapsed.
    if (!closing_ && !LSMALL) {
        // The place is stored only here, from the geometry on hiding; moving or resizing alone
        // does not write it. When closing_ is set, the stored entry stays untouched.
        oScreenSet& s = place();
        const QRect g = geometry();
        s.LEFT = g.left();
        s.TOP = g.top();
        s.WIDTH = g.width();
        s.HEIGHT = g.height();
        s.OPACY = alpha();
    }
    // Sent even if no place was stored, so that listeners hear of each hide that did not come from
    // the window system.
    emit visibilityChanged(index_, false);
}

} // namespace kelm
