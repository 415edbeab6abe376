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
class TrafficTable;

// The topmost aircraft (drawn in the last paint) whose label, label line or symbol box holds the
// point, strictly inside; nullptr when none. `topmostFirst`: the call signs in the reverse of the
// last paint's draw order (without it, the later in the table counts as on top).
// symbolOfSelected: the hit was on the symbol box of an aircraft that was already selected.
oTraffic* trafficHitTest(TrafficTable& table, const QPointF& px, bool* symbolOfSelected = nullptr,
                         const QStringList* topmostFirst = nullptr);
// The call signs a paint drew, topmost first; taken right after the paint, while its records
// are still where it found them.
QStringList topmostFirst(const TrafficScreen& screen);

struct TrafficPress {
    oTraffic* hit = nullptr;   // the aircraft picked (now the only one selected)
    bool clearance = false;    // a left press on an altitude, speed or route line of an aircraft of ours
    int clearanceType = 0;     // 0 altitude, 1 speed, 2 route (FCLEAR.NTYPE)
    int clearanceAlt = 0;      // FCLEAR.NALT: thousands of feet, half to even
    bool labelTurned = false;  // a click on the symbol of the selected aircraft turned its label
};

// A press of any button: every aircraft is deselected, the one under the mouse (if any) is
// selected; a left press over one of its hovered label lines asks for the clearance window; a
// left or middle press on the symbol of the aircraft already selected turns its label by 45
// degrees.
TrafficPress trafficMouseDown(TrafficTable& table, Qt::MouseButton button, const QPointF& px,
                              const QStringList* topmostFirst = nullptr);

// Middle drag: the labels of the selected aircraft go where the mouse is. mouse is the
// geographic position under the mouse (RMOUSEMOVE.RGEO); NVAR the sector's variation. True when
// an aircraft was selected.
bool trafficLabelDrag(TrafficTable& table, const oGeoPos& mouse, double NVAR);

// No drag: marks which label line the mouse is over (only on aircraft this station controls).
// True when a mark changed (the picture needs a repaint).
bool trafficHover(TrafficTable& table, const QPointF& px, const QString& ownCall);

// "L+" / "L-" of the toggle bar: labels of the selected aircraft 10 / Z further or nearer.
bool trafficLabelDistance(TrafficTable& table, double zoom, bool further);

} // namespace kelm
