#pragma once
// What the radar draws for the pointer after the traffic: the mouse cross and the zoom square
// (or the rectangle of a new defined area).
#include <QFont>

#include "geo/linepath.h"
#include "profile/colorscheme.h"
#include "radar/viewtransform.h"

class QPainter;

namespace kelm {

// The zoom square between its two corners (map units), labelled "Zoom", or "AREA" with a
// cross-hatched fill in define-area mode. Nothing when the square is not being drawn.
void paintZoomSquare(QPainter& p, const ViewTransform& view, const oLinePath& square, bool defineArea,
                     const oColorScheme& colors, const QFont& font);

// The mouse cross at the projected mouse point: four arms from 16 to 3 pixels out; style 1 adds
// a square of +-3, style 2 also four diagonal ticks out to +-6.
void paintMouseCross(QPainter& p, const ViewTransform& view, const oLinePath& at, int style, ColorValue colour);

} // namespace kelm
