#pragma once
// Automatic placement of data labels: each label takes one of 26 places around its target (beside
// it in two columns on either side, stacked up to two labels high above and below its level, or
// up to three labels above or below it; the leader line joins it as for a label the controller put there) so that no
// two labels overlap and none covers a target, as far as the room allows.
//
// Placement is stable: a label keeps its place while that place is free and moves only when
// something now covers it; a selected aircraft's label is placed first, then those of alerting
// aircraft (conflict, emergency), so they keep their places and the others make way. A label the
// controller moved by hand (turned, dragged, L+/L-) is never moved again; it is an obstacle.
#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <limits>
#include <vector>

namespace kelm {

struct oPreferences;
struct oSector;
class TrafficPainter;
class TrafficTable;
struct ViewTransform;

// One label to place, in view pixels.
struct PlacedLabel {
    QPointF target;          // the target's pixel
    QRectF extent;           // the label's lines relative to its corner
    QPointF current;         // the corner relative to the target now
    int slot = -1;           // the place chosen at the last pass (-1: none yet)
    double lastCost = -1;    // how much it overlapped there at the last pass (-1: unknown)
    bool retry = true;       // look for a free place even when the overlap did not grow
    int turn = -1;           // its turn at the last pass (-1: none): labels keep their turns
    int preferred = 0;       // direction 0..7 (east, then clockwise): the side a new label tries first
    bool fixed = false;      // placed by hand or out of the view: stays where it is
    int rank = 2;            // 0 selected, 1 alerting, 2 the others: lower ranks are placed first
    // Out.
    QPointF corner;          // the corner relative to the target
    int chosen = -1;         // the place taken (-1 for fixed labels)
    bool clear = false;      // it overlaps nothing
    double cost = 0;         // how much it overlaps (pixels squared; outside the view counts double)
    int placedAt = -1;       // its turn at this pass
};

struct PlacementOptions {
    QRectF view;             // labels are kept inside it where they can be
    double stepPx = 10;      // one "L+" step in pixels: the gap between target and label is half of it
    double lineHeight = 12;  // the label's line height (the callsign line is centred on E and W)
};

inline constexpr int kLabelDirections = 8;
inline constexpr int kLabelSlots = 26;

// The corner of a label of this extent at place slot, relative to its target.
QPointF labelSlotCorner(int slot, const QRectF& extent, const PlacementOptions& options);

// Places every label that is not fixed; fills corner, chosen and clear.
class LabelLayout {
public:
    void place(std::vector<PlacedLabel>& labels, const PlacementOptions& options);

private:
    struct Box {
        float l, t, r, b;
    };
    // Returns the obstacle's index; owner is the label it belongs to (-1: a target or a fixed label).
    int addObstacle(const QRectF& r, int owner = -1);
    // The area r overlaps; stops adding as soon as it passes `limit` (the caller then only
    // learns that it is worse than what it has).
    double overlap(const QRectF& r, double limit = std::numeric_limits<double>::infinity());
    double cost(const QRectF& r, double limit = std::numeric_limits<double>::infinity());
    // A second look at the labels that found no free place: a label, or a neighbour it covers,
    // moves so that both are free. Bounded by a budget of place tries per pass.
    void repair(std::vector<PlacedLabel>& labels, const std::vector<std::size_t>& order, const PlacementOptions& options);
    bool relocate(std::vector<PlacedLabel>& labels, std::size_t i, const PlacementOptions& options);

    std::vector<Box> boxes_;
    std::vector<int> owner_;     // per obstacle
    std::vector<char> dead_;     // per obstacle: taken away during the repair
    std::vector<int> boxOf_;     // per label: its obstacle (-1: none)
    std::vector<int> hits_;      // scratch: the labels an overlap query touched
    int budget_ = 0;
    // Boxes a pass may look at (overlap queries and the boxes they meet), per label and at least.
    static constexpr qint64 kVisitsPerLabel = 200;
    static constexpr qint64 kVisitsBase = 50000;
    qint64 visits_ = 0;
    std::vector<std::vector<int>> cells_;
    std::vector<quint32> stamp_;
    quint32 query_ = 0;
    QRectF grid_;
    int cols_ = 0, rows_ = 0;
    QRectF view_;
};

// The traffic side: takes the labels the painter prepared, places them, and writes NLNANG and
// NLNDST of each label it moves into the view's screen index (so the painter, the mouse and the
// "L+" button all go on from where the label is). Remembers what it wrote: an entry whose values
// differ was moved by hand.
class TrafficLabelPlacer {
public:
    // Returns how many labels moved.
    int place(const TrafficTable& table, TrafficPainter& painter, const ViewTransform& view, const oSector* sector,
        const oPreferences& prefs);
    bool movedByHand(const QString& call) const;
    // The controller's way back: a label moved by hand (now at angle, dist) is placed
    // automatically again from the next pass.
    void setAutomatic(const QString& call, double angle, double dist);
    void clear() { memo_.clear(); }

private:
    struct Memo {
        double angle = 0, dist = 0; // what the view's entry held after the last pass
        int slot = -1;
        bool manual = false;
        double cost = -1;
        int turn = -1;
        double zoom = 0, rotation = 0; // the view the values were written for
        QPointF corner;                 // and the corner they put the label at
    };
    QHash<QString, Memo> memo_;
    quint64 pass_ = 0;
    std::vector<PlacedLabel> work_;
    LabelLayout layout_;
};

} // namespace kelm
