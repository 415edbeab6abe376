/*
 * Connects the traffic hub and the radar view: hub signals become repaints, and mouse, key and
 * toggle input becomes calls that change the traffic or its labels. Automatic label placement runs
 * lazily. Handlers only set placeDue_, and the next paint does the work between preparing and
 * drawing the picture. That paint also records the hit areas in the view's trafficIndex, which
 * later presses and moves are tested with, so the mouse works on what was last drawn.
 */
#include "radar/ui/trafficoverlay.h"

#include "app/client.h"
#include "app/toggletable.h"
#include "app/ui/tfh.h"
#include "radar/traffichits.h"
#include "radar/trafficmouse.h"
#include "radar/ui/radarview.h"
#include "traffic/ui/tfflpl.h"

namespace kelm {

// The overlay is a child of the view and lives no longer than it; the flight plan window gets
// windowParent instead.
TrafficOverlay::TrafficOverlay(RadarView& view, QWidget* windowParent)
    : QObject(&view)
    , view_(view)
    , client_(view.client())
    , flpl_(new TfFlPl(view.client(), windowParent))
{
    flpl_->hide();
    view_.setOverlay(RadarStage::Traffic, [this](QPainter& p, const ViewTransform& v) { paint(p, v); });
    TrafficHub& hub = client_.traffic();
    // This repaint leaves placeDue_ alone, so a blink does not make the labels jump.
    connect(&hub, &TrafficHub::repaintRequested, &view_, [this] {
        view_.update();
    });
    // Only the flag is set here; the new placement shows with the next paint, whatever asks for
    // it.
    connect(&hub, &TrafficHub::refreshed, this, [this] { placeDue_ = true; });
    connect(&hub, &TrafficHub::tableChanged, this, [this] { placeDue_ = true; });
    connect(&hub, &TrafficHub::flightPlanChanged, this, [this](const QString&) {
        if (flpl_->isVisible())
            flpl_->PSETFP();
    });
    // A pick in any view (this one, an inset, the airports screen) is the hub's: the picture
    // and the flight plan window follow it.
    connect(&hub, &TrafficHub::selectionChanged, this, [this](const QString&) {
        placeDue_ = true;
        if (flpl_->isVisible())
            flpl_->PSETFP();
        view_.update();
    });
    connect(&view_, &RadarView::mapPressed, this, &TrafficOverlay::pressed);
    connect(&view_, &RadarView::trafficPicked, this, [this] {
        placeDue_ = true;
        if (flpl_->isVisible())
            flpl_->PSETFP();
        view_.update();
    });
    connect(&view_, &RadarView::mapMouseMoved, this, &TrafficOverlay::moved);
    connect(&view_, &RadarView::keyActionTriggered, this, [this](const KeyAction& a) {
        if (a.kind == KeyAction::FlightPlan)
            flpl_->setVisible(!flpl_->isVisible());
        // Hands the current label angle and distance of each selected aircraft to the placer as it
        // returns to automatic placement.
        if (a.kind == KeyAction::LabelAuto) {
            for (const oTraffic& t : client_.traffic().table())
                if (t.LSEL) {
                    const TrafficViewEntry& e = view_.trafficIndex.entry(t);
                    placer_.setAutomatic(t.CCALL, e.NLNANG, e.NLNDST);
                }
            placeDue_ = true;
            view_.update();
        }
        // The order of the && matters: the routes are toggled only for this key, and the view
        // repaints only if the hub reports a change.
        if (a.kind == KeyAction::TrafficRoutes && client_.traffic().toggleRoutes())
            view_.update();
    });
    // The view asks this at the time of the drag, so the table is searched afresh each time and no
    // selection state is kept here.
    view_.labelDragActive = [this] {
        for (const oTraffic& t : client_.traffic().table())
            if (t.LSEL)
                return true;
        return false;
    };
}

TrafficOverlay* TrafficOverlay::install(RadarView& view, TfH& window)
{
    return new TrafficOverlay(view, &window);
}

// Requests outside this switch leave changed false and cause neither a new placement nor a
// repaint. The speed vectors case sets it without a condition because the result of the call is
// not used.
void TrafficOverlay::toggleRequested(const ToggleOutcome& outcome)
{
    TrafficHub& hub = client_.traffic();
    bool changed = false;
    switch (outcome.request) {
    case ToggleOutcome::LabelFurther:
    case ToggleOutcome::LabelCloser:
        changed = trafficLabelDistance(hub.table(), view_.trafficIndex, client_.view().RVIEW.Z,
            outcome.request == ToggleOutcome::LabelFurther);
        break;
    case ToggleOutcome::HaloUp:
    case ToggleOutcome::HaloDown:
        changed = hub.stepHalo(outcome.request == ToggleOutcome::HaloUp);
        break;
    case ToggleOutcome::RingAdd:
    case ToggleOutcome::RingRemove:
        changed = hub.stepRings(outcome.request == ToggleOutcome::RingAdd);
        break;
    case ToggleOutcome::SpeedVectors:
        hub.speedVectors();
        changed = true;
        break;
    case ToggleOutcome::ClearRoutes:
        changed = hub.routesOff();
        break;
    default:
        break;
    }
    if (changed) {
        placeDue_ = true;
        view_.update();
    }
}

void TrafficOverlay::paint(QPainter& p, const ViewTransform& v)
{
    TrafficPaintState s;
    s.sector = &client_.sector().RSECTOR;
    s.prefs = &client_.profile().RCPREF;
    s.colors = &client_.profile().RCCOLSCH;
    s.ownCall = client_.session().RCON.CALLS;
    bool ok = false;
    // Text that is empty or not a whole number gives a transition altitude of 0.
    s.atisTransitionAltitude = client_.profile().RCPROF.RAT.NTRNSA.trimmed().toInt(&ok);
    if (!ok)
        s.atisTransitionAltitude = 0;
    s.LBLINK = client_.traffic().LBLINK;
    s.LSQKIDENT = client_.traffic().LSQKIDENT;
    s.mouseKnown = view_.underMouse();
    s.mouseGeo = client_.view().RMOUSEMOVE.RGEOVAR;
    const TrafficTable& table = client_.traffic().table();
    // The order is fixed: the placer reads what prepare worked out, draw then shows the labels
    // where they were placed, and the hits are recorded from the painter's screen data.
    painter_.prepare(v, table, view_.trafficIndex, s);
    // The view comparison covers pan, zoom and view centre, so a resize also places the labels
    // anew. While LLBLAUTO is off placeDue_ stays set, and the first paint after switching it on
    // places the labels if a change came in between.
    if (client_.profile().RCPREF.LLBLAUTO && (placeDue_ || !(v == placedView_))) {
        placer_.place(table, painter_, v, &client_.sector().RSECTOR, client_.profile().RCPREF);
        placeDue_ = false;
        placedView_ = v;
    }
    painter_.draw(p);
    const QStringList standby = recordTrafficHits(view_.trafficIndex, table, painter_.screen());
    if (!standby.isEmpty())
        client_.traffic().hideStandby(standby);
}

void TrafficOverlay::pressed(Qt::MouseButton button, const QPointF& pos)
{
    if (button != Qt::LeftButton && button != Qt::MiddleButton && button != Qt::RightButton)
        return;
    TrafficHub& hub = client_.traffic();
    const TrafficPress r = trafficMouseDown(hub.table(), view_.trafficIndex, button, pos);
    placeDue_ = true;
    // A press that hits no aircraft passes an empty call sign to the hub.
    hub.select(r.hit ? r.hit->CCALL : QString());
    if (r.hit) {
        if (flpl_->isVisible())
            flpl_->PSETFP();
    }
    view_.update();
}

void TrafficOverlay::moved(const QPointF& pos)
{
    const TrafficTable& table = client_.traffic().table();
    const oMouseMove& m = client_.view().RMOUSEMOVE;
    // A middle drag ends here even when no label moved, so hover is not tested during it. Drags
    // with other buttons skip hover too, through the LACT test below.
    if (m.LACT && m.CBUTTON == Qt::MiddleButton) {
        if (trafficLabelDrag(table, view_.trafficIndex, m.RGEO, client_.sector().RSECTOR.NVAR))
            view_.update();
        return;
    }
    if (!m.LACT && trafficHover(table, view_.trafficIndex, pos, client_.session().RCON.CALLS))
        view_.update();
}

} // namespace kelm
