#pragma once
// The radar picture as a widget, without any mouse or keyboard code: the cached map, then the
// overlays of the other parts in paint order (defined areas, exam route, QDM lines, traffic),
// the labels near the mouse, the mouse cross and the zoom square. The main view, the insets and
// tests use it alike; it owns no sector state, only its renderer's caches.
#include <QWidget>
#include <functional>
#include <map>

#include "profile/colorscheme.h"
#include "profile/preferences.h"
#include "radar/maprenderer.h"
#include "radar/mousemove.h"
#include "sector/sector.h"

namespace kelm {

// Where the picture's data live (the client's sector, preferences and colours, and who is
// online for the sector fills). Null pointers draw an empty background.
struct RadarSource {
    const oSector* sector = nullptr;
    oPreferences* prefs = nullptr;
    const oColorScheme* colors = nullptr;
    std::function<QStringList()> atcOnline;  // call signs of the transmitting ATC stations
    std::function<QString()> ownCallsign;
    std::function<bool()> connected;
    bool inset = false; // an inset radar's map (see MapSettings::inset)
};

// The drawing stages open to other parts, in paint order after the cached map.
enum class RadarStage {
    DefinedAreas, // user-defined areas
    ExamRoute,    // the exam pilot's route
    QdmLines,     // measuring lines
    Traffic,      // targets, labels, vectors, routes: drawn over the map every frame
};
using RadarOverlay = std::function<void(QPainter&, const ViewTransform&)>;

class RadarPaintWidget : public QWidget {
    Q_OBJECT
public:
    // view: the transform this widget shows and keeps sized (the main view's is the client's);
    // mouse / zoomSquare: the pointer state drawn over the picture (may be null).
    RadarPaintWidget(ViewTransform* view, QWidget* parent = nullptr);

    void setSource(const RadarSource& source);
    const RadarSource& source() const { return source_; }
    void setPointerState(const oMouseMove* mouse, const oLinePath* zoomSquare);
    void setOverlay(RadarStage stage, RadarOverlay painter);

    ViewTransform& view() { return *view_; }
    const ViewTransform& view() const { return *view_; }
    MapRenderer& renderer() { return renderer_; }
    // Whether a sector is there to show (the view ignores the mouse and wheel before).
    bool hasSector() const;
    // The inputs of the map as they stand.
    MapScene scene() const;
    // The picture as it would be painted now, into an image (export, tests).
    QImage grabPicture();

signals:
    void viewResized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Draws the whole picture at the painter's origin.
    void paintPicture(QPainter& p);

private:
    ViewTransform* view_;
    const oMouseMove* mouse_ = nullptr;
    const oLinePath* zoomSquare_ = nullptr;
    RadarSource source_;
    MapRenderer renderer_;
    std::map<RadarStage, RadarOverlay> overlays_;
};

} // namespace kelm
