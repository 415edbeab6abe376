#pragma once
// The background map's layer table: paint order, the flags and zoom range that gate each layer,
// and the painter that draws it. Held as data so order and gating read like the table they come
// from.
#include <functional>
#include <span>

#include "radar/paintcontext.h"

namespace kelm {

struct MapLayer {
    int number;         // place in the paint order (polygons are 0)
    const char* name;
    // All the flags named must be set (null entries are ignored).
    bool MapSettings::*flags[3];
    ZoomRange zoom;
    std::function<void(PaintContext&)> paint;

    bool drawn(const MapSettings& s, double z) const;
};

// The layers of the cached map in paint order. Layer 36 (defined areas), the exam route and the
// QDM lines change from frame to frame and are drawn over the cached map by their owners.
std::span<const MapLayer> mapLayers();
const MapLayer* mapLayer(int number);
// The layers of an inset's cached map in paint order (see MapSettings::inset).
std::span<const MapLayer> insetMapLayers();

// The whole cached map: every layer that its flags and zoom allow, in order.
void paintMap(PaintContext& ctx);

} // namespace kelm
