#pragma once
// Draws the measuring lines over the map: each line with its bearing, distance and time, and
// between two aircraft the crossing prediction (both legs to the crossing, the separation
// circles and the distance the second aircraft is then from the crossing).
#include <QFont>

#include "radar/qdmlines.h"
#include "radar/viewtransform.h"
#include "sector/colorvalue.h"

class QPainter;

namespace kelm {

struct QdmPaintInput {
    QdmLines* lines = nullptr;
    bool multi = false;              // LQDMM: the list, each line in its own colour
    const TrafficTable* table = nullptr;
    QdmFrame frame;
    ColorValue colour = 0xFAE6E6;    // CL_QDM: the single line's colour
    QString fontFamily;              // CQDMFNT
    int fontSize = 9;                // NQDMFNT
    double separationNm = 5;         // NCNFLHSEP: the circles' diameter
};

void paintQdmLines(QPainter& p, const ViewTransform& view, const QdmPaintInput& in);

} // namespace kelm
