#include "radar/ui/trafficoverlay.h"

#include "app/client.h"
#include "app/toggletable.h"
#include "app/ui/tfh.h"
#include "radar/traffichits.h"
#include "radar/trafficmouse.h"
#include "radar/ui/radarview.h"
#include "traffic/route.h"
#include "traffic/trafficdisplayops.h"
#include "traffic/ui/tfflpl.h"

namespace kelm {

TrafficOverlay::TrafficOverlay(RadarView& view, QWidget* windowParent)
    : QObject(&view)
    , view_(view)
    , client_(view.client())
    , flpl_(new TfFlPl(view.client(), windowParent))
{
    flpl_->hide();
    view_.setOverlay(RadarStage::Traffic, [this](QPainter& p, const ViewTransform& v) { paint(p, v); });
    TrafficHub& hub = client_.traffic();
    connect(&hub, &TrafficHub::repaintRequested, &view_, [this] {
        view_.update();
    });
    connect(&hub, &TrafficHub::refreshed, this, [this] { placeDue_ = true; });
    connect(&hub, &TrafficHub::tableChanged, this, [this] { placeDue_ = true; });
    connect(&hub, &TrafficHub::flightPlanChanged, this, [this](const QString&) {
        if (flpl_->isVisible())
            flpl_->PSETFP();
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
        if (a.kind == KeyAction::LabelAuto) {
            for (const oTraffic& t : client_.traffic().ATRAF)
                if (t.LSEL)
                    placer_.setAutomatic(t.CCALL, t.NLNANG, t.NLNDST);
            placeDue_ = true;
            view_.update();
        }
        if (a.kind == KeyAction::TrafficRoutes && trafficRoutesToggle(client_.traffic().ATRAF)) {
            // The route times are filled now rather than at the next refresh pass.
            for (qsizetype i = 0; i < client_.traffic().ATRAF.size(); ++i) {
                oTraffic& t = client_.traffic().ATRAF[i];
                if (t.LSEL && t.LRTPTH && !t.RPOS.LONGR)
                    PSETRTM(client_.traffic().env, t);
            }
            view_.update();
        }
    });
    view_.labelDragActive = [this] {
        const TrafficTable& t = client_.traffic().ATRAF;
        for (qsizetype i = 0; i < t.size(); ++i)
            if (t[i].LSEL)
                return true;
        return false;
    };
}

TrafficOverlay* TrafficOverlay::install(RadarView& view, TfH& window)
{
    return new TrafficOverlay(view, &window);
}

void TrafficOverlay::toggleRequested(const ToggleOutcome& outcome)
{
    TrafficTable& table = client_.traffic().ATRAF;
    bool changed = false;
    switch (outcome.request) {
    case ToggleOutcome::LabelFurther:
    case ToggleOutcome::LabelCloser:
        changed = trafficLabelDistance(table, client_.view().RVIEW.Z, outcome.request == ToggleOutcome::LabelFurther);
        break;
    case ToggleOutcome::HaloUp:
    case ToggleOutcome::HaloDown:
        changed = trafficHalo(table, outcome.request == ToggleOutcome::HaloUp);
        break;
    case ToggleOutcome::RingAdd:
    case ToggleOutcome::RingRemove:
        changed = trafficRings(table, outcome.request == ToggleOutcome::RingAdd);
        break;
    case ToggleOutcome::SpeedVectors:
        trafficSpeedVectors(client_.traffic().env);
        changed = true;
        break;
    case ToggleOutcome::ClearRoutes:
        changed = trafficRoutesOff(table);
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
    s.atisTransitionAltitude = client_.profile().RCPROF.RAT.NTRNSA.trimmed().toInt(&ok);
    if (!ok)
        s.atisTransitionAltitude = 0;
    s.LBLINK = client_.traffic().LBLINK;
    s.LSQKIDENT = client_.traffic().LSQKIDENT;
    s.mouseKnown = view_.underMouse();
    s.mouseGeo = client_.view().RMOUSEMOVE.RGEOVAR;
    TrafficTable& table = client_.traffic().ATRAF;
    painter_.prepare(v, table, s);
    if (client_.profile().RCPREF.LLBLAUTO && (placeDue_ || !(v == placedView_))) {
        placer_.place(table, painter_, v, &client_.sector().RSECTOR, client_.profile().RCPREF);
        placeDue_ = false;
        placedView_ = v;
    }
    painter_.draw(p);
    topmost_ = topmostFirst(painter_.screen()); // before the records move (the selected one goes last)
    recordTrafficHits(table, painter_.screen());
}

void TrafficOverlay::pressed(Qt::MouseButton button, const QPointF& pos)
{
    if (button != Qt::LeftButton && button != Qt::MiddleButton && button != Qt::RightButton)
        return;
    const TrafficPress r = trafficMouseDown(client_.traffic().ATRAF, button, pos, &topmost_);
    placeDue_ = true;
    if (r.hit) {
        if (flpl_->isVisible())
            flpl_->PSETFP();
    }
    view_.update();
}

void TrafficOverlay::moved(const QPointF& pos)
{
    TrafficTable& table = client_.traffic().ATRAF;
    const oMouseMove& m = client_.view().RMOUSEMOVE;
    if (m.LACT && m.CBUTTON == Qt::MiddleButton) {
        if (trafficLabelDrag(table, m.RGEO, client_.sector().RSECTOR.NVAR))
            view_.update();
        return;
    }
    if (!m.LACT && trafficHover(table, pos, client_.session().RCON.CALLS))
        view_.update();
}

} // namespace kelm
