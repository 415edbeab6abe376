#pragma once
// The mouse state of the radar view: the drag in progress and the position under the mouse.
#include <Qt>

#include "geo/geodesy.h"
#include "geo/linepath.h"

namespace kelm {

struct oMouseMove {
    double X = 0; // last mouse position in pixels while dragging
    double Y = 0;
    bool LACT = false;                       // a left or middle drag is in progress
    Qt::MouseButton CBUTTON = Qt::NoButton;  // the button that started it
    oGeoPos RGEO;    // geographic position under the mouse (display frame), with its texts
    oGeoPos RGEOC;   // RGEO minus the map centre's LAT/LON (which are 0)
    oQDM RQDM;       // from the sector centre to the mouse
    oGeoPos RGEOVAR; // the mouse point turned back by the display rotation: true position
    oLinePath NPOS;  // zero-length path at the mouse, projected (the mouse cross)
};

} // namespace kelm
