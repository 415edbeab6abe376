#pragma once
// The traffic over the cached map: for every aircraft its target, rings, halo, planned route,
// history dots, speed vector, data label and leader line, in the colours of its state. While
// painting it records each aircraft's screen geometry (symbol, label and label-line boxes) for
// the mouse. Label texts are kept as images between paints (LabelImageCache).
//
// Colours the rules leave open are fixed here: an aircraft in conflict while conflict colouring
// (LCONFLEQ) is off takes the colours its other state gives, as if it were not in conflict; the
// history dots and speed vector of an aircraft being handed to this station take CL_AC_TRANS.
#include <QFont>
#include <QPointF>
#include <QString>

#include <unordered_map>

#include "geo/geopos.h"
#include "radar/labelimagecache.h"
#include "radar/textlabels.h"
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
    bool recordHits = true;                 // write the hit boxes (the main view; not insets)
    bool cacheLabels = true;                // blit cached label images (off: draw every text)
};

class TrafficPainter {
public:
    // Draws every aircraft of the table in table order (the last selected one last).
    void paint(QPainter& p, const ViewTransform& view, TrafficTable& table, const TrafficPaintState& state);

    qsizetype cachedLabels() const { return labels_.size(); }
    void clearCaches();

    struct LabelLine;
    struct Label;

private:
    struct Colours;
    struct Offset {
        double lat = 0, lon = 0, dist = 0, angle = 0, z = 0, nvar = 0;
        int rot = 0;
        double x = 0, y = 0;
        bool valid = false;
        quint64 used = 0;
    };
    struct Halo {
        double lat = 0, lon = 0, radius = 0, nvar = 0;
        int rot = 0;
        std::vector<QPointF> map; // 361 points in map units
        QPointF textAt;
        quint64 used = 0;
    };

    void paintAircraft(QPainter& p, oTraffic& t, bool primary);
    QPointF labelOffset(const oTraffic& t);
    void paintHalo(QPainter& p, const oTraffic& t, const QColor& colour);
    void paintRoute(QPainter& p, const oTraffic& t, bool withTimes, bool namesAtEnds);
    // The target symbol, its label and the leader line: drawn once into an image and blitted
    // while nothing of them changes (or drawn directly without the cache). Fills the label's widths.
    void drawTarget(QPainter& p, const QPointF& at, const QPointF& corner, Label& label);

    // Per paint.
    const ViewTransform* view_ = nullptr;
    const TrafficPaintState* state_ = nullptr;
    QFont font_;
    QFont smallFont_;
    double lineH_ = 0;
    double ascent_ = 0;
    quint64 paintNo_ = 0;

    LabelImageCache labels_;
    TextCache texts_;
    std::unordered_map<const oTraffic*, Offset> offsets_;
    std::unordered_map<const oTraffic*, Halo> halos_;
};

} // namespace kelm
