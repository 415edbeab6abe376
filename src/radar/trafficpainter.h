#pragma once
// The traffic over the cached map: for every aircraft its target, rings, halo, planned route,
// history dots, speed vector, data label and leader line, in the colours of its state.
//
// A paint has two steps: prepare() works out every drawn aircraft's label (TrafficLabel) and
// measures it, draw() draws the prepared aircraft with their labels where the view's NLNANG and
// NLNDST put them now (so label placement can run in between). The painter only reads the
// table and the view's screen index; where each aircraft ended up on screen is left in screen()
// for the mouse (see traffichits.h). Label texts are kept as images between paints
// (LabelImageCache).
#include <QFont>
#include <QHash>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <unordered_map>
#include <vector>

#include "geo/geopos.h"
#include "radar/labelimagecache.h"
#include "radar/textlabels.h"
#include "radar/trafficlabel.h"
#include "radar/trafficscreenindex.h"
#include "radar/viewtransform.h"

class QPainter;

namespace kelm {

struct oSector;
struct oPreferences;
struct oColorScheme;
struct oTraffic;
class TrafficTable;

// Halo radius in nautical miles of halo step NV.
double FDISTHALO(int NV);

// What the traffic painter reads besides the table and the view.
struct TrafficPaintState {
    const oSector* sector = nullptr;        // projection origin and variation
    const oPreferences* prefs = nullptr;
    const oColorScheme* colors = nullptr;
    QString ownCall;                        // RCPROF.RCON.CALLS
    qint32 atisTransitionAltitude = 0;      // the own ATIS's NTRNSA
    bool LBLINK = false;                    // transfer blink phase
    bool LSQKIDENT = false;                 // ident blink phase
    bool mouseKnown = false;                // the mouse is over the view
    oGeoPos mouseGeo;                       // RMOUSEMOVE.RGEOVAR
    bool cacheLabels = true;                // blit cached label images (off: draw every text)
    bool inset = false;                     // an inset's labels (TrafficLabelInputs::inset)
};

// Where a drawn aircraft is on screen after a paint, in view pixels: what the mouse tests.
struct TrafficScreenEntry {
    const oTraffic* traffic = nullptr;
    qsizetype index = -1; // in the table painted
    QRectF symbol;      // RPOSMDL: the target +- 8 pixels
    QRectF callsign;    // RPOSLBL: the label's first line (the symbol box when there is no label)
    QPointF leaderEnd;  // RPOSLABLINE
    QRectF altitude, speed, waypoint; // RPOSALT, RPOSSPD, RPOSWP (empty when not shown)
};

struct TrafficScreen {
    std::vector<TrafficScreenEntry> drawn; // in table order
    std::vector<std::size_t> order;        // indices into drawn as they were drawn: the last is on top
    std::vector<qsizetype> standby;        // secondary targets hidden by mode "S" (table indices)
};

// One aircraft prepared for drawing.
struct TrafficPaintItem {
    const oTraffic* traffic = nullptr;
    qsizetype index = -1;       // in the table
    TrafficViewEntry* entry = nullptr; // the aircraft in the view's screen index
    TrafficLabel label;
    std::vector<double> widths; // text width of each label line
    double firstWordWidth = 0;
    QPointF target;             // the target's pixel
    QPointF offset;             // the label's corner relative to the target (from NLNANG, NLNDST)
    QRectF extent;              // the label's lines, relative to its corner (empty: no label)
};

class TrafficPainter {
public:
    // Composes and measures the label of every aircraft that is drawn (nothing is drawn yet);
    // the labels go where the view's screen index puts them (aircraft new to it get an entry).
    void prepare(const ViewTransform& view, const TrafficTable& table, TrafficScreenIndex& index,
        const TrafficPaintState& state);
    const std::vector<TrafficPaintItem>& items() const { return items_; }
    // The label corner relative to the target that the view's NLNANG and NLNDST give now.
    QPointF labelOffset(const oTraffic& t, const TrafficViewEntry& e);
    double lineHeight() const { return lineH_; }
    // Draws the prepared aircraft, the selected one last (and, in the alert look, conflict and
    // emergency aircraft above the rest); fills screen().
    void draw(QPainter& p);
    // prepare() and draw() in one.
    void paint(QPainter& p, const ViewTransform& view, const TrafficTable& table, TrafficScreenIndex& index,
        const TrafficPaintState& state);

    const TrafficScreen& screen() const { return screen_; }
    qsizetype cachedLabels() const { return labels_.size(); }
    // How many label offsets were worked out by geodesy since the painter was made.
    quint64 offsetComputations() const { return offsetComputations_; }
    void clearCaches();

private:
    // The label offset worked out at one position (see labelOffset()).
    struct Offset {
        double lat = 0, lon = 0, dist = 0, angle = 0, z = 0, nvar = 0;
        int rot = 0;
        double x = 0, y = 0;   // rounded: what is drawn
        double ux = 0, uy = 0; // before rounding
        double slope = -1;     // bound on how fast ux, uy change per NM the target moves (-1: none)
        bool valid = false;
        quint64 used = 0;
    };
    struct Halo {
        double lat = 0, lon = 0, radius = 0, nvar = 0;
        int rot = 0;
        std::vector<QPointF> map; // 361 points in map units
        QRectF bounds;            // of the points, map units
        QPointF textAt;
        quint64 used = 0;
    };

    void drawItem(QPainter& p, TrafficPaintItem& item, TrafficScreenEntry& hits);
    void paintHalo(QPainter& p, const oTraffic& t, const QColor& colour);
    void paintRoute(QPainter& p, const oTraffic& t, bool withTimes);
    void paintTrail(QPainter& p, const TrafficPaintItem& item);
    double textWidth(const QString& text);
    // The target symbol, its label and the leader line: drawn once into an image and blitted
    // while nothing of them changes (or drawn directly without the cache).
    void drawTarget(QPainter& p, const TrafficPaintItem& item, const QPointF& corner, const QPointF& leaderEnd,
        int leaderMode);
    std::vector<std::size_t> drawOrder() const;

    // Per paint.
    ViewTransform view_;
    TrafficPaintState state_;
    QFont font_;
    QFont smallFont_;
    QPen tailPen_ { QColor(0, 0, 0), 0 }; // speed vectors
    QBrush tailBrush_ { QColor(0, 0, 0) }; // history dots
    QPen noPen_ { Qt::NoPen };
    double lineH_ = 0;
    double ascent_ = 0;
    QRectF visible_; // the painter's reach at this draw, view pixels
    quint64 paintNo_ = 0;
    std::vector<TrafficPaintItem> items_;
    TrafficScreen screen_;

    LabelImageCache labels_;
    TextCache texts_;
    QHash<QString, double> widths_;
    std::unordered_map<const oTraffic*, Offset> offsets_;
    quint64 offsetComputations_ = 0;
    std::unordered_map<const oTraffic*, Halo> halos_;
};

} // namespace kelm
