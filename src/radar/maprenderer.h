#pragma once
// The static map, rendered into an image and reused while nothing it shows has changed: the
// view, the layer settings, the colours, the sector (its load and the display choices made on
// it) and the rotation. Traffic, blink phases and the mouse are drawn over it every frame.
#include <QImage>

#include "profile/colorscheme.h"
#include "radar/layergeometry.h"
#include "radar/mapsettings.h"
#include "radar/textlabels.h"
#include "radar/viewtransform.h"
#include "sector/sector.h"

class QPainter;

namespace kelm {

// The inputs of one map render.
struct MapScene {
    const oSector* sector = nullptr;
    const oColorScheme* colors = nullptr;
    MapSettings settings;
    ViewTransform view;
    qreal devicePixelRatio = 1.0;
};

class MapRenderer {
public:
    // Draws the map of the scene with its top-left at the painter's origin, from the cache when
    // it is current, else rendering it first (panning re-renders only the uncovered strips).
    void paint(QPainter& painter, const MapScene& scene);
    // The labels that go by the mouse (when the "MA" rule is on), drawn per frame.
    void paintLabelsNearMouse(QPainter& painter, const MapScene& scene, const oGeoPos& mouse);
    // Renders the map into a new image without looking at the cache (tests, export, and the
    // paint-everything-every-time benchmark).
    QImage renderFresh(const MapScene& scene);
    // The cached image (null before the first paint).
    const QImage& cachedImage() const { return image_; }
    // Forces the next paint to render.
    void invalidate() { valid_ = false; }
    // Full renders and strip renders done so far.
    int fullRenders() const { return fullRenders_; }
    int stripRenders() const { return stripRenders_; }
    // Allow re-rendering only the strips that a pan uncovers.
    void setPanReuse(bool on) { panReuse_ = on; }

    // A fingerprint of the display choices kept in the sector itself (airport filters, active
    // arrival runways and their lines, procedures shown, polygons shown).
    static quint64 sectorDisplayHash(const oSector& sector);

private:
    struct Key {
        ViewTransform view;
        MapSettings settings;
        oColorScheme colors;
        const oSector* sector = nullptr;
        quint64 generation = 0;
        quint64 displayHash = 0;
        qreal dpr = 1.0;
        bool operator==(const Key&) const = default;
    };
    Key keyOf(const MapScene& scene) const;
    void renderInto(QImage& image, const MapScene& scene, const QRectF& clip);
    bool tryPanReuse(const Key& key, const MapScene& scene);

    QImage image_;
    Key key_;
    bool valid_ = false;
    bool panReuse_ = true;
    int fullRenders_ = 0;
    int stripRenders_ = 0;
    TextCache texts_;
    GeometryCache geometry_;
    quint64 geometryGeneration_ = 0;
};

} // namespace kelm
