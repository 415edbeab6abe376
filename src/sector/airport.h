#pragma once
// An airport of the sector with its runway ends.
#include <QList>
#include <QString>

#include "geo/geopos.h"
#include "geo/linepath.h"
#include "sector/linepatharray.h"
#include "sector/metar.h"

namespace kelm {

// One runway end, i.e. one landing direction.
struct oRunWay {
    QString ID;              // designator, e.g. 09L (at most 4 characters)
    oGeoPos RGEO;            // threshold
    double CRS = 0;          // magnetic course used for drawing
    double CRSO = 0;         // course as given in the runway line; 0 = none (no centre line)
    bool LPREF = false;      // advised active runway (from the METAR wind)
    bool LDEP = false;       // active for departures
    bool LARR = false;       // active for arrivals
    LinePathArray LCNTR;     // extended centre line segments and tick marks
    LinePathArray LVECT;     // vectoring lines
};

struct oAirport {
    QString ICAO;            // at most 4 characters; sort key
    QString CNAME;           // at most 70 characters
    bool LCTRL = false;      // controlled by this controller
    bool LAUTRW = false;     // active runways set from the METAR wind
    double X = 0;            // projected map coordinates of the reference point
    double Y = 0;
    oGeoPos RGEO;            // reference point
    bool LVFR = false;       // VFR points exist (a ".vfi" file was found)
    bool LVFRC = false;      // VFR points shown
    bool LMRV = false;       // minimum vectoring altitudes exist (an ".mva" file was found)
    bool LMRVC = false;      // minimum vectoring altitudes shown
    qint32 NTRANSALT = 0;    // transition altitude, feet
    QList<oRunWay> ARW;      // runway ends in the order of the runway lines
    oMetar RMETAR;           // its decoded METAR (weather)
};

} // namespace kelm
