#pragma once
// One filled polygon of a sector.
#include <QList>
#include <QString>

#include "sector/linepatharray.h"

namespace kelm {

struct oPolyG {
    LinePathArray LFILLC;         // vertices in file order
    quint32 CCLR = kNoColour;     // fill colour ($00BBGGRR; $1FFFFFFF = none)
    quint32 CCLRLN = kNoColour;   // outline colour
    QString CNM;                  // name (first field of its header line)
    bool LFILE = false;           // texture polygon from a texture include file
    bool LVIS = true;             // shown
    qint32 NLNWDT = 1;            // outline width in pixels
    bool LOPEN = false;           // open polyline: the outline is not closed
};

} // namespace kelm
