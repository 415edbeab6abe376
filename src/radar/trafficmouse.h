#pragma once
// What the mouse does to aircraft on the radar, from the screen geometry the traffic painter
// recorded: picking an aircraft by its symbol or label, turning its label with a click on the
// symbol, dragging labels with the middle button, and the hover of the label lines that open
// the quick clearance window.
#include <QPointF>
#include <QString>
#include <QStringList>

#include "geo/geopos.h"

namespace kelm {

struct oTraffic;
struct TrafficScreen;
class TrafficScreenIndex;
class TrafficTable;

// The topmost aircraft drawn in the view's last paint whose label, label line or symbol box (in
// the view's screen index) holds the point, strictly inside; nullptr when none.
// symbolOfSelected: the hit was on the symbol box of an aircraft that was already selected.
const oTraffic* trafficHitTest(const TrafficTable& table, const TrafficScreenIndex& index, const QPointF& px,
    bool* symbolOfSelected = nullptr);
// The call signs a paint drew, topmost first.
QStringList topmostFirst(const TrafficScreen& screen);

struct TrafficPress {
    const oTraffic* hit = nullptr; // the aircraft under the mouse, for the traffic hub to select
    bool clearance = false;    // a left press on an altitude, speed or route line of an aircraft of ours
    int clearanceType = 0;     // 0 altitude, 1 speed, 2 route (FCLEAR.NTYPE)
    int clearanceAlt = 0;      // FCLEAR.NALT: thousands of feet, half to even
    bool labelTurned = false;  // a click on the symbol of the selected aircraft turned its label
};

// A press of any button: finds the aircraft under the mouse (the caller selects it, or nothing,
// through the traffic hub); a left press over one of its hovered label lines asks for the
// clearance window; a left or middle press on the symbol of the aircraft already selected turns
// its label in this view by 45 degrees.
TrafficPress trafficMouseDown(const TrafficTable& table, TrafficScreenIndex& index, Qt::MouseButton button,
    const QPointF& px);

// Middle drag: the labels of the selected aircraft go where the mouse is, in this view. mouse is
// the geographic position under the mouse (RMOUSEMOVE.RGEO); NVAR the sector's variation. True
// when an aircraft was selected.
bool trafficLabelDrag(const TrafficTable& table, TrafficScreenIndex& index, const oGeoPos& mouse, double NVAR);

// No drag: marks which label line the mouse is over (only on aircraft this station controls).
// True when a mark changed (the picture needs a repaint).
bool trafficHover(const TrafficTable& table, TrafficScreenIndex& index, const QPointF& px, const QString& ownCall);

// "L+" / "L-" of the toggle bar: labels of the selected aircraft 10 / Z further or nearer.
bool trafficLabelDistance(const TrafficTable& table, TrafficScreenIndex& index, double zoom, bool further);

} // namespace kelm
