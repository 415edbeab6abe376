#pragma once
// The traffic on the main radar view: the traffic painter in the view's traffic stage (with the
// automatic label placement between its two steps), repaints on every report, refresh and blink, and the aircraft mouse actions (picking, label turn, label
// drag with the middle button, hover of the label lines), with the flight plan window that
// follows the picked aircraft.
#include <QObject>
#include <QStringList>

#include "radar/labelplacement.h"
#include "radar/trafficpainter.h"

namespace kelm {

struct ToggleOutcome;
class Client;
class RadarView;
class TfFlPl;
class TfH;

class TrafficOverlay : public QObject {
    Q_OBJECT
public:
    TrafficOverlay(RadarView& view, QWidget* windowParent);

    // Puts the traffic on a radar view installed in the main window.
    static TrafficOverlay* install(RadarView& view, TfH& window);

    TfFlPl& flightPlanWindow() { return *flpl_; }

    // A press of a traffic button of the toggle bar (label distance, halo, rings, vectors, CLR).
    void toggleRequested(const ToggleOutcome& outcome);
    TrafficPainter& painter() { return painter_; }

private:
    void paint(QPainter& p, const ViewTransform& view);
    void pressed(Qt::MouseButton button, const QPointF& pos);
    void moved(const QPointF& pos);

    RadarView& view_;
    Client& client_;
    TrafficPainter painter_;
    TrafficLabelPlacer placer_;
    // Labels are placed on each refresh pass, after a change of the view or the table and after
    // a press, not on paints for the mouse or a blink alone (a label near the mouse grows).
    bool placeDue_ = true;
    ViewTransform placedView_;
    TfFlPl* flpl_;
};

} // namespace kelm
