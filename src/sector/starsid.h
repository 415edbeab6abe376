#pragma once
// One SID or STAR procedure: its header point and the route points that follow it.
#include <QList>
#include <QString>

#include "geo/linepath.h"
#include "sector/linepatharray.h"

namespace kelm {

struct oStarSid {
    QString CICAO;          // airport, at most 4 characters
    QString CRW;            // runway(s) as written in the file, at most 50 characters
    QString CNM;            // procedure name, at most 20 characters; sort key
    oLinePath CPOS;         // the header line parsed; its point starts the procedure
    bool LVIS = false;      // route shown
    bool LVISL = false;     // route labels shown
    LinePathArray ARTE;     // the following points, in file order
};

} // namespace kelm
