#pragma once
// Screen to geographic: what lies under the mouse, and the caption data built from it.
#include <QPointF>

#include "radar/caption.h"
#include "radar/mousemove.h"
#include "radar/viewtransform.h"

namespace kelm {

// Fills RGEO, RGEOC, RQDM, RGEOVAR and NPOS of mouse for the pixel px. NVAR is the sector's
// (inverted) magnetic variation; the true position turns the display point back by the whole
// display rotation (variation and the radar rotation preference in frame.NRDRROT).
void mouseReadout(oMouseMove& mouse, const ViewTransform& view, const QPointF& px,
                  const MapFrame& frame, double NVAR);

// What the caption shows for the current mouse state: distance and bearing from the anchor
// (to RGEOC) when useAnchor, else from the radar centre point (to RGEOVAR); the position
// RGEOVAR with its longitude brought into -180...180.
CaptionData captionData(const oMouseMove& mouse, const ViewTransform& view, bool useAnchor,
                        const oGeoPos& anchor, const oGeoPos& centrePoint, const QString& callsign,
                        const QString& version);

} // namespace kelm
