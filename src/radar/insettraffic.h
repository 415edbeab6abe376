#pragma once
// The traffic of an inset radar: the main view's traffic painter with the inset's own view,
// preferences and label positions. The labels of the traffic table are the main view's; while an
// inset paints, its own label angle and distance stand in each record and go back afterwards,
// so moving a label in one view leaves it where it was in the others.
#include <QHash>
#include <QString>

#include <vector>

#include "radar/labelplacement.h"
#include "radar/viewtransform.h"
#include "radar/trafficpainter.h"

class QPainter;

namespace kelm {

struct oPreferences;
struct oTraffic;
class TrafficTable;

class InsetTraffic {
public:
    // The box of a label that the mouse finds, from the label's top-left corner.
    static constexpr double kLabelHitW = 65;
    static constexpr double kLabelHitH = 50;

    // The traffic with this inset's labels (placed automatically when the preferences say so);
    // state.prefs are the inset's own.
    void paint(QPainter& p, const ViewTransform& view, TrafficTable& table, const TrafficPaintState& state);
    // The call sign of the aircraft whose label or symbol lies under a pixel of the last paint
    // (empty: none). A call sign, not a record: the table may have changed since that paint.
    QString hitAt(const QPointF& pos) const;
    // Whether the pixel lies on that aircraft's symbol in the last paint.
    bool onSymbol(const QString& call, const QPointF& pos) const;
    // A label of this inset turned or dragged: its angle and distance in this inset only.
    void setLabel(const QString& call, double angle, double dist);
    bool hasLabel(const QString& call) const { return labels_.contains(call); }
    QPair<double, double> label(const QString& call) const { return labels_.value(call); }

    // The next paint places the labels again (after a refresh pass moved the aircraft).
    void placeDue() { placeDue_ = true; }

    TrafficPainter& painter() { return painter_; }

private:
    // Swaps the inset's label values into the records (in) or back out (out).
    void swapLabels(TrafficTable& table);

    TrafficPainter painter_;
    TrafficLabelPlacer placer_;
    ViewTransform placedView_;
    quint64 placedGeneration_ = 0;
    bool placeDue_ = true;
    bool autoPlace_ = false; // the inset places labels itself: new ones start at their targets
    QHash<QString, QPair<double, double>> labels_; // NLNANG, NLNDST by call sign
    // While swapped in: where each record's values wait (by table index; null: not swapped).
    std::vector<QPair<double, double>*> swapped_;
    bool swappedIn_ = false;
    // For which table (and its generation) swapped_ holds the places, kept between paints.
    bool swapKnown_ = false;
    const TrafficTable* swapTable_ = nullptr;
    quint64 swapGeneration_ = 0;
    struct Hit {
        QString call;
        QRectF symbol, label;
    };
    std::vector<Hit> hits_; // where the last paint drew each aircraft
};

} // namespace kelm
