#pragma once
// The painter of each family of map layers. Each draws one layer (or a pair of related layers)
// onto ctx.p; which layers are drawn, in which order, under which flag and zoom range is the
// layer table's business (maplayers.h).
#include <QList>

#include "radar/linebatch.h"
#include "radar/paintcontext.h"

namespace kelm {

// Plain line layers. With ownColours an element with a colour of its own uses it.
void paintLines(PaintContext& ctx, const LinePathArray& list, ColorValue colour, bool ownColours = false);
// Named polylines: an element with a new name only places the pen at its start; one with the
// name of the polyline being drawn extends it to its end. filter: airport filter or nullptr.
void paintNamedPolyline(PaintContext& ctx, const LinePathArray& list, ColorValue colour,
                        const Stipple* stipple, const QHash<QString, bool>* filter);
// Texts at points. sizeFromDist: the font size is the element's NDIST rounded (airspace and MVA
// labels); second: draw CDESC2 instead of CDESC; trimmed: trim the text.
struct TextLayerLook {
    bool sizeFromDist = false;
    bool second = false;
    bool trimmed = false;
};
void paintPointTexts(PaintContext& ctx, const LinePathArray& list, ColorValue colour,
                     const TextLayerLook& look, const QHash<QString, bool>* filter);
// Filled polygons (drawn first).
void paintPolygons(PaintContext& ctx);
// Airports: 1-pixel squares and, with the label flag, their codes.
void paintAirports(PaintContext& ctx);
// The sector file's runway centre lines: stippled, with the designators when zoomed in.
void paintRunwayCentrelines(PaintContext& ctx);

// Navaids (VOR, NDB, fix, VFR point): symbols, and labels by their flags unless labels go by
// the mouse (drawn per frame by paintNavaidLabelsNearMouse).
enum class NavaidKind { Vor, Ndb, Fix, Vfr };
void paintNavaids(PaintContext& ctx, NavaidKind kind);
// Boxed airway labels (low or high).
void paintAirwayLabels(PaintContext& ctx, bool high, const oGeoPos* mouse);
// Labels of navaids and airways near the mouse (the "MA" rule), over the cached map.
void paintLabelsNearMouse(PaintContext& ctx, const oGeoPos& mouse);

void paintRangeRings(PaintContext& ctx);
void paintProcedures(PaintContext& ctx, bool sids);
// The default centre point (an X) and the anchor (a green dot).
void paintCentreMarks(PaintContext& ctx);
// Extended centre lines (or, with vectoring, the vectoring lines) of arrival runways.
void paintArrivalRunwayLines(PaintContext& ctx, bool vectoring);

// Text of a navaid label (frequency, short fix names) and whether it has a second line.
QString navaidLabel(const LinePathArray& list, qsizetype i, NavaidKind kind, const MapSettings& s);

} // namespace kelm
