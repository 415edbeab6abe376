#pragma once
// The traffic of an inset radar: the main view's traffic painter with the inset's own view,
// preferences and screen index. An aircraft new to the inset starts its label where the main
// view has it; from then on the inset keeps its own label angle and distance, so moving a label
// in one view leaves it where it was in the others.
#include <QHash>
#include <QString>

#include <vector>

#include "radar/labelplacement.h"
#include "radar/viewtransform.h"
#include "radar/trafficpainter.h"
#include "radar/trafficscreenindex.h"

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
    void paint(QPainter& p, const ViewTransform& view, const TrafficTable& table, const TrafficPaintState& state);
    // The main view's index, where labels new to this inset start (null: as the record says).
    void setMainIndex(const TrafficScreenIndex* main) { main_ = main; }
    // The call sign of the aircraft whose label or symbol lies under a pixel of the last paint
    // (empty: none). A call sign, not a record: the table may have changed since that paint.
    QString hitAt(const QPointF& pos) const;
    // Whether the pixel lies on that aircraft's symbol in the last paint.
    bool onSymbol(const QString& call, const QPointF& pos) const;
    // A label of this inset turned or dragged: its angle and distance in this inset only.
    void setLabel(const QString& call, double angle, double dist) { index_.setLabel(call, angle, dist); }
    bool hasLabel(const QString& call) const { return index_.find(call) != nullptr; }
    QPair<double, double> label(const QString& call) const
    {
        const TrafficViewEntry* e = index_.find(call);
        return e ? QPair<double, double>(e->NLNANG, e->NLNDST) : QPair<double, double>();
    }
    TrafficScreenIndex& index() { return index_; }

    // The next paint places the labels again (after a refresh pass moved the aircraft).
    void placeDue() { placeDue_ = true; }

    TrafficPainter& painter() { return painter_; }

private:
    TrafficPainter painter_;
    TrafficLabelPlacer placer_;
    ViewTransform placedView_;
    quint64 placedGeneration_ = 0;
    bool placeDue_ = true;
    bool autoPlace_ = false; // the inset places labels itself: new ones start at their targets
    TrafficScreenIndex index_;
    const TrafficScreenIndex* main_ = nullptr;
    struct Hit {
        QString call;
        QRectF symbol, label;
    };
    std::vector<Hit> hits_; // where the last paint drew each aircraft
};

} // namespace kelm
