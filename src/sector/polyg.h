#pragma once
// One filled polygon of a sector.
#include <QList>
#include <QString>

#include "geo/linepath.h"

namespace kelm {

struct oPolyG {
    QList<oLinePath> LFILLC;      // vertices in file order
    quint32 CCLR = 0x1FFFFFFF;    // fill colour ($00BBGGRR; $1FFFFFFF = none)
    quint32 CCLRLN = 0x1FFFFFFF;  // outline colour
    QString CNM;                  // name (first field of its header line)
    bool LFILE = false;           // texture polygon from a texture include file
    bool LVIS = true;             // shown
    qint32 NLNWDT = 1;            // outline width in pixels
    bool LOPEN = false;           // open polyline: the outline is not closed
};

} // namespace kelm
