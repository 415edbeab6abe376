#pragma once
// The radar subsystem's state owner for the main view: pan L/T, zoom Z and centre RMAPCTR, the
// mouse state, the zoom square being dragged, the measuring lines and defined areas drawn over
// the map, and the request to repaint.
#include <QObject>

#include "geo/linepath.h"
#include "radar/defareas.h"
#include "radar/mousemove.h"
#include "radar/qdmlines.h"
#include "radar/viewtransform.h"

namespace kelm {

class RadarViewState : public QObject {
    Q_OBJECT
public:
    explicit RadarViewState(QObject* parent = nullptr);

    ViewTransform RVIEW;
    oMouseMove RMOUSEMOVE;
    oLinePath RZOOMSQR;
    // The measuring lines (RQDMDATA, AQDMDATA) and the defined areas (ADEFAR).
    QdmLines QDM;
    DefAreas ADEFAR;

    // The picture is out of date: the main view and the insets repaint. For every change of
    // what they show that a view does not see itself.
    void requestRadarRepaint();

signals:
    void radarRepaintRequested();
};

} // namespace kelm
