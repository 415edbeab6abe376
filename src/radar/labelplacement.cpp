#include "radar/labelplacement.h"

#include <algorithm>
#include <cmath>

#include "profile/preferences.h"
#include "radar/trafficpainter.h"
#include "radar/viewtransform.h"
#include "sector/sector.h"
#include "traffic/traffictable.h"

namespace kelm {

namespace {

constexpr double kCellPx = 64;
constexpr double kGridMarginPx = 256;
constexpr double kSymbolHalfPx = 6;   // a target's symbol as an obstacle: +- this
constexpr double kPadPx = 1.5;        // labels keep 3 pixels apart
constexpr double kOutsideWeight = 2;  // an area outside the view counts twice an overlap
constexpr double kRowGapPx = 3;      // between labels stacked in a column
constexpr double kClearOfSymbolPx = 6;
constexpr double kNoLimit = std::numeric_limits<double>::infinity();

// The direction of a screen vector (east 0, then clockwise by 45 degrees).
int directionOf(double dx, double dy)
{
    if (std::abs(dx) < 1e-9 && std::abs(dy) < 1e-9)
        return 0;
    const double a = std::atan2(dy, dx) * 180 / M_PI; // clockwise from east, y down
    return (int(std::lround(a / 45.0)) % 8 + 8) % 8;
}

// Places: two columns right of the target and two left of it, each with five rows (level with
// the target, one and two label heights above and below), and three places above and three below.
enum : int { kRight1 = 0, kLeft1 = 1, kRight2 = 2, kLeft2 = 3, kColumns = 4, kRows = 5 };
constexpr int kAbove0 = kColumns * kRows, kBelow0 = kAbove0 + 1, kAbove1 = kAbove0 + 2, kBelow1 = kAbove0 + 3;
constexpr int kAbove2 = kAbove0 + 4, kBelow2 = kAbove0 + 5;
static_assert(kBelow2 + 1 == kLabelSlots);
constexpr int kRowOffset[kRows] = { 0, -1, 1, -2, 2 };

int slotOf(int column, int row)
{
    return column * kRows + row;
}

// The order in which places are tried: near ones first, on the side the label prefers.
struct SlotOrder {
    int order[kLabelSlots];
};

SlotOrder makeOrder(bool left, int first)
{
    const int a = left ? kLeft1 : kRight1, b = left ? kRight1 : kLeft1;
    const int a2 = left ? kLeft2 : kRight2, b2 = left ? kRight2 : kLeft2;
    std::vector<int> v { slotOf(a, 0), slotOf(b, 0), kAbove0, kBelow0, slotOf(a, 1), slotOf(a, 2), slotOf(b, 1),
        slotOf(b, 2), kAbove1, kBelow1, slotOf(a, 3), slotOf(a, 4), slotOf(b, 3), slotOf(b, 4), slotOf(a2, 0),
        slotOf(b2, 0), slotOf(a2, 1), slotOf(a2, 2), slotOf(b2, 1), slotOf(b2, 2), slotOf(a2, 3), slotOf(a2, 4),
        slotOf(b2, 3), slotOf(b2, 4), kAbove2, kBelow2 };
    if (first >= 0) {
        v.erase(std::find(v.begin(), v.end(), first));
        v.insert(v.begin(), first);
    }
    SlotOrder o;
    std::copy(v.begin(), v.end(), o.order);
    return o;
}

// Orders by the direction a new label prefers (east 0, then clockwise by 45 degrees).
const SlotOrder& orderFor(int direction)
{
    static const SlotOrder orders[kLabelDirections] = {
        makeOrder(false, -1), makeOrder(false, -1), makeOrder(false, kBelow0), makeOrder(true, -1),
        makeOrder(true, -1), makeOrder(true, -1), makeOrder(false, kAbove0), makeOrder(false, -1),
    };
    return orders[((direction % kLabelDirections) + kLabelDirections) % kLabelDirections];
}

} // namespace

QPointF labelSlotCorner(int slot, const QRectF& extent, const PlacementOptions& options)
{
    slot = std::clamp(slot, 0, kLabelSlots - 1);
    const double gap = kClearOfSymbolPx + options.stepPx * 0.5;
    const double w = extent.width(), h = extent.height();
    double left, y;
    if (slot >= kAbove0) {
        const int level = (slot - kAbove0) / 2;
        const bool above = (slot - kAbove0) % 2 == 0;
        left = -w / 2;
        const double top = above ? -gap - h - level * (h + kRowGapPx) : gap + level * (h + kRowGapPx);
        y = top - extent.top();
    } else {
        const int column = slot / kRows;
        const int row = kRowOffset[slot % kRows];
        switch (column) {
        case kRight1: left = gap; break;
        case kLeft1: left = -gap - w; break;
        case kRight2: left = gap + w + 2 * kRowGapPx; break;
        default: left = -gap - 2 * w - 2 * kRowGapPx; break;
        }
        // Row 0 has the callsign line level with the target.
        y = -options.lineHeight / 2 + row * (h + kRowGapPx);
    }
    return { std::round(left - extent.left()), std::round(y) };
}

int LabelLayout::addObstacle(const QRectF& r, int owner)
{
    const int idx = int(boxes_.size());
    boxes_.push_back({ float(r.left() - kPadPx), float(r.top() - kPadPx), float(r.right() + kPadPx),
        float(r.bottom() + kPadPx) });
    stamp_.push_back(0);
    owner_.push_back(owner);
    dead_.push_back(0);
    const int c0 = std::clamp(int((r.left() - grid_.left()) / kCellPx), 0, cols_ - 1);
    const int c1 = std::clamp(int((r.right() - grid_.left()) / kCellPx), 0, cols_ - 1);
    const int r0 = std::clamp(int((r.top() - grid_.top()) / kCellPx), 0, rows_ - 1);
    const int r1 = std::clamp(int((r.bottom() - grid_.top()) / kCellPx), 0, rows_ - 1);
    for (int y = r0; y <= r1; ++y)
        for (int x = c0; x <= c1; ++x)
            cells_[std::size_t(y * cols_ + x)].push_back(idx);
    return idx;
}

double LabelLayout::overlap(const QRectF& r, double limit)
{
    ++query_;
    --visits_;
    hits_.clear();
    double area = 0;
    const float l = float(r.left() - kPadPx), t = float(r.top() - kPadPx), rr = float(r.right() + kPadPx),
                b = float(r.bottom() + kPadPx);
    const int c0 = std::clamp(int((r.left() - grid_.left()) / kCellPx), 0, cols_ - 1);
    const int c1 = std::clamp(int((r.right() - grid_.left()) / kCellPx), 0, cols_ - 1);
    const int r0 = std::clamp(int((r.top() - grid_.top()) / kCellPx), 0, rows_ - 1);
    const int r1 = std::clamp(int((r.bottom() - grid_.top()) / kCellPx), 0, rows_ - 1);
    for (int y = r0; y <= r1; ++y) {
        for (int x = c0; x <= c1; ++x) {
            for (int idx : cells_[std::size_t(y * cols_ + x)]) {
                if (stamp_[std::size_t(idx)] == query_)
                    continue;
                stamp_[std::size_t(idx)] = query_;
                --visits_;
                if (dead_[std::size_t(idx)])
                    continue;
                const Box& o = boxes_[std::size_t(idx)];
                const float w = std::min(rr, o.r) - std::max(l, o.l);
                const float h = std::min(b, o.b) - std::max(t, o.t);
                if (w > 0 && h > 0) {
                    area += double(w) * double(h);
                    if (owner_[std::size_t(idx)] >= 0)
                        hits_.push_back(owner_[std::size_t(idx)]);
                    if (area > limit)
                        return area;
                }
            }
        }
    }
    return area;
}

double LabelLayout::cost(const QRectF& r, double limit)
{
    const QRectF inside = r.intersected(view_);
    const double outside = kOutsideWeight
        * std::max(0.0, r.width() * r.height() - (inside.isValid() ? inside.width() * inside.height() : 0.0));
    if (outside > limit)
        return outside;
    return overlap(r, limit - outside) + outside;
}

void LabelLayout::place(std::vector<PlacedLabel>& labels, const PlacementOptions& options)
{
    view_ = options.view;
    grid_ = options.view.adjusted(-kGridMarginPx, -kGridMarginPx, kGridMarginPx, kGridMarginPx);
    cols_ = std::max(1, int(std::ceil(grid_.width() / kCellPx)));
    rows_ = std::max(1, int(std::ceil(grid_.height() / kCellPx)));
    cells_.resize(std::size_t(cols_) * std::size_t(rows_));
    for (auto& c : cells_)
        c.clear();
    boxes_.clear();
    stamp_.clear();
    owner_.clear();
    dead_.clear();
    boxOf_.assign(labels.size(), -1);
    query_ = 0;
    // The work of a pass is bounded: in a crowd every query meets every box (quadratic). Spent,
    // the labels left keep their places (new ones take their first), as a spread-out picture
    // would cost.
    visits_ = kVisitsPerLabel * qint64(labels.size()) + kVisitsBase;

    // Every target is an obstacle; so is every label that stays where it is.
    for (const PlacedLabel& l : labels)
        addObstacle(QRectF(l.target.x() - kSymbolHalfPx, l.target.y() - kSymbolHalfPx, 2 * kSymbolHalfPx,
            2 * kSymbolHalfPx));
    std::vector<std::size_t> order;
    order.reserve(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        PlacedLabel& l = labels[i];
        if (l.fixed) {
            l.corner = l.current;
            l.chosen = -1;
            if (!l.extent.isEmpty())
                addObstacle(l.extent.translated(l.target + l.corner));
            continue;
        }
        order.push_back(i);
    }
    // Selected first, then alerting aircraft; within a rank, labels that had a place keep
    // their turn before new ones, and new ones in a crowd (more targets near) choose first.
    std::vector<int> crowd(labels.size(), 0);
    for (std::size_t i : order)
        if (labels[i].slot < 0 && visits_ > 0)
            crowd[i] = int(overlap(QRectF(labels[i].target - QPointF(60, 40), QSizeF(120, 80))) / 196.0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const PlacedLabel& x = labels[a];
        const PlacedLabel& y = labels[b];
        if (x.rank != y.rank)
            return x.rank < y.rank;
        const bool xOld = x.slot >= 0 && x.turn >= 0, yOld = y.slot >= 0 && y.turn >= 0;
        if (xOld != yOld)
            return xOld;
        if (xOld)
            return x.turn < y.turn; // the order of the last pass: the same obstacles, the same places
        return crowd[a] > crowd[b];
    });
    int turn = 0;

    for (std::size_t i : order) {
        PlacedLabel& l = labels[i];
        auto boxAt = [&](int slot) {
            return l.extent.translated(l.target + labelSlotCorner(slot, l.extent, options));
        };
        int best = -1;
        double bestCost = 0;
        double keptCost = -1;
        if (visits_ <= 0) {
            // Out of work for this pass: where it was, or its first place.
            const bool kept = l.slot >= 0 && l.slot < kLabelSlots;
            l.chosen = kept ? l.slot : orderFor(l.preferred).order[0];
            l.corner = labelSlotCorner(l.chosen, l.extent, options);
            l.cost = kept && l.lastCost >= 0 ? l.lastCost : 0;
            l.clear = l.cost <= 0;
            l.placedAt = turn++;
            boxOf_[i] = addObstacle(l.extent.translated(l.target + l.corner), int(i));
            continue;
        }
        if (l.slot >= 0 && l.slot < kLabelSlots) {
            keptCost = cost(boxAt(l.slot));
            // Free, or no worse than at the last pass in a crowd where no free place was found
            // (looked for again now and then, not at every pass).
            if (keptCost <= 0 || (!l.retry && l.lastCost >= 0 && keptCost <= l.lastCost))
                best = l.slot;
        }
        if (best < 0) {
            const SlotOrder& tryOrder = orderFor(l.preferred);
            for (int slot : tryOrder.order) {
                // Only whether a place beats the best so far matters: its count may stop early.
                const double c = slot == l.slot ? keptCost : cost(boxAt(slot), best < 0 ? kNoLimit : bestCost);
                if (best < 0 || c < bestCost) {
                    best = slot;
                    bestCost = c;
                    if (c <= 0)
                        break;
                }
            }
            // Nowhere free: a label that had a place stays, unless its place got worse since the
            // last pass and another is clearly better (moves in a crowd would set others moving).
            const bool worse = l.lastCost < 0 || keptCost > l.lastCost;
            if (bestCost > 0 && keptCost >= 0 && (!worse || keptCost <= bestCost * 1.25 + 4))
                best = l.slot, bestCost = keptCost;
        } else {
            bestCost = keptCost;
        }
        l.chosen = best;
        l.corner = labelSlotCorner(best, l.extent, options);
        l.clear = bestCost <= 0;
        l.cost = bestCost;
        l.placedAt = turn++;
        boxOf_[i] = addObstacle(l.extent.translated(l.target + l.corner), int(i));
    }
    repair(labels, order, options);
}

void LabelLayout::repair(std::vector<PlacedLabel>& labels, const std::vector<std::size_t>& order,
    const PlacementOptions& options)
{
    // About a tenth of a millisecond of place tries: a crowd with no room at all cannot cost more.
    budget_ = 4000;
    for (int round = 0; round < 2 && budget_ > 0; ++round) {
        bool moved = false;
        for (std::size_t i : order) {
            if (budget_ <= 0 || visits_ <= 0)
                break;
            // Only labels that cover another label or a target: one half outside the view has
            // nowhere better to go.
            const int own = boxOf_[i];
            if (labels[i].cost <= 0 || own < 0)
                continue;
            dead_[std::size_t(own)] = 1;
            const bool covers = overlap(labels[i].extent.translated(labels[i].target + labels[i].corner)) > 0;
            dead_[std::size_t(own)] = 0;
            if (covers)
                moved |= relocate(labels, i, options);
        }
        if (!moved)
            break;
    }
}

bool LabelLayout::relocate(std::vector<PlacedLabel>& labels, std::size_t i, const PlacementOptions& options)
{
    PlacedLabel& l = labels[i];
    const auto boxAt = [&](const PlacedLabel& p, int slot) {
        return p.extent.translated(p.target + labelSlotCorner(slot, p.extent, options));
    };
    const auto settle = [&](std::size_t k, int slot, int box) {
        PlacedLabel& p = labels[k];
        p.chosen = slot;
        p.corner = labelSlotCorner(slot, p.extent, options);
        p.clear = true;
        p.cost = 0;
        boxOf_[k] = box >= 0 ? box : addObstacle(p.extent.translated(p.target + p.corner), int(k));
    };
    const auto freeSlot = [&](const PlacedLabel& p) {
        for (int slot : orderFor(p.preferred).order) {
            --budget_;
            if (cost(boxAt(p, slot), 0) <= 0)
                return slot;
        }
        return -1;
    };

    const int own = boxOf_[i];
    // The neighbours it covers now (its own box is not an obstacle to itself).
    dead_[std::size_t(own)] = 1;
    overlap(l.extent.translated(l.target + l.corner));
    std::vector<int> neighbours(hits_.begin(), hits_.end());
    std::sort(neighbours.begin(), neighbours.end());
    neighbours.erase(std::unique(neighbours.begin(), neighbours.end()), neighbours.end());

    // Others may have moved since it was placed: a free place of its own first.
    if (const int slot = freeSlot(l); slot >= 0) {
        settle(i, slot, -1);
        return true;
    }
    // Then a neighbour of no higher rank steps aside, if both find free places that way.
    int tried = 0;
    for (int n : neighbours) {
        PlacedLabel& m = labels[std::size_t(n)];
        if (m.fixed || m.rank < l.rank || boxOf_[std::size_t(n)] < 0 || ++tried > 4 || budget_ <= 0)
            continue;
        dead_[std::size_t(boxOf_[std::size_t(n)])] = 1;
        for (int slot : orderFor(l.preferred).order) {
            --budget_;
            const QRectF mine = boxAt(l, slot);
            if (cost(mine, 0) > 0)
                continue;
            const int box = addObstacle(mine, int(i));
            if (const int other = freeSlot(m); other >= 0) {
                settle(i, slot, box);
                settle(std::size_t(n), other, -1);
                return true;
            }
            dead_[std::size_t(box)] = 1;
            if (budget_ <= 0)
                break;
        }
        dead_[std::size_t(boxOf_[std::size_t(n)])] = 0;
    }
    dead_[std::size_t(own)] = 0;
    return false;
}

int TrafficLabelPlacer::place(const TrafficTable& table, TrafficPainter& painter, const ViewTransform& view,
    const oSector* sector, const oPreferences& prefs)
{
    const std::vector<TrafficPaintItem>& items = painter.items();
    ++pass_;
    work_.clear();
    work_.reserve(items.size());
    const double nvar = sector ? sector->NVAR : 0.0;
    const double rot = nvar + prefs.NRDRROT;
    const QRectF viewRect = view.viewRect();
    const QRectF placeable = viewRect.adjusted(-40, -40, 40, 40);
    std::vector<std::pair<const oTraffic*, TrafficViewEntry*>> index;
    index.reserve(items.size());

    for (const TrafficPaintItem& item : items) {
        if (item.index < 0 || item.index >= table.size() || &table[item.index] != item.traffic)
            continue;
        const oTraffic& t = *item.traffic;
        if (!item.label.leader || item.extent.isEmpty() || !item.entry)
            continue;
        const TrafficViewEntry& e = *item.entry;
        auto it = memo_.find(t.CCALL);
        if (it == memo_.end()) {
            Memo m;
            // A label already away from its target was put there before placement knew it.
            m.manual = e.NLNDST > 0.0101;
            m.angle = e.NLNANG;
            m.dist = e.NLNDST;
            it = memo_.insert(t.CCALL, m);
        } else if (e.NLNANG != it->angle || e.NLNDST != it->dist) {
            // Changed since the last pass: by hand, unless the aircraft is a new one of the same
            // call sign (its label starts at the target).
            if (e.NLNDST <= 0.0101)
                *it = Memo { e.NLNANG, e.NLNDST, -1, false, -1, -1, 0, 0, {} };
            else
                it->manual = true;
        }
        PlacedLabel l;
        l.target = item.target;
        l.extent = item.extent;
        l.current = item.offset;
        l.slot = it->slot;
        l.lastCost = it->cost;
        l.turn = it->turn;
        l.retry = (pass_ + quint64(work_.size())) % 8 == 0;
        l.fixed = it->manual || !placeable.contains(item.target);
        l.rank = t.LSEL ? 0 : item.label.alert ? 1 : 2;
        // A new label starts on the side the view's angle gives (opposite to NLNANG).
        const double b = (e.NLNANG + 180 + rot) * M_PI / 180;
        l.preferred = directionOf(std::sin(b), -std::cos(b));
        work_.push_back(l);
        index.emplace_back(item.traffic, item.entry);
    }

    PlacementOptions options;
    options.view = viewRect;
    const double unitsPerNm = (sector ? sector->MAP_VERTICAL_RATIO : 50.0) / 60.0;
    options.stepPx = std::clamp(10 * unitsPerNm, 8.0, 24.0); // one "L+" step: 10 / Z NM
    options.lineHeight = painter.lineHeight();
    layout_.place(work_, options);

    // Back to the view's entries: the angle and distance that put the label's corner there.
    int moved = 0;
    const double z = view.Z > 0 ? view.Z : 1.0;
    const double h = sector && sector->MAP_HORIZONTAL_RATIO != 0 ? sector->MAP_HORIZONTAL_RATIO : 65.0;
    const double v = sector && sector->MAP_VERTICAL_RATIO != 0 ? sector->MAP_VERTICAL_RATIO : 50.0;
    for (std::size_t i = 0; i < work_.size(); ++i) {
        const PlacedLabel& l = work_[i];
        const oTraffic& t = *index[i].first;
        TrafficViewEntry& e = *index[i].second;
        // Looked up again: inserting new call signs above may have moved the hash's entries.
        Memo& m = memo_[t.CCALL];
        // Still at the place of the last pass, with the values written then: nothing to write
        // (the corner the painter had may be older than the entry).
        const bool settled = !l.fixed && l.chosen == m.slot && e.NLNANG == m.angle && e.NLNDST == m.dist
            && m.zoom == z && m.rotation == rot && std::abs(l.corner.x() - m.corner.x()) < 0.5
            && std::abs(l.corner.y() - m.corner.y()) < 0.5;
        if (settled) {
            m.cost = l.cost;
            m.turn = l.placedAt;
        } else if (!l.fixed) {
            m.slot = l.chosen;
            m.cost = l.cost;
            m.turn = l.placedAt;
            const QPointF d = l.corner - l.current;
            if (std::abs(d.x()) > 1.5 || std::abs(d.y()) > 1.5) {
                // The label point lies opposite the corner: -corner in map units, which are
                // pixels here; map x = longitude * H, y = -latitude * V, turned by the variation.
                const double coslat = std::cos(t.NPOS.FRGEO.LAT * M_PI / 180);
                const double east = -l.corner.x() * 60 * coslat / h;
                const double north = l.corner.y() * 60 / v;
                const double s = std::hypot(east, north);
                double ang = std::atan2(east, north) * 180 / M_PI - rot;
                ang = std::fmod(ang, 360.0);
                if (ang < 0)
                    ang += 360;
                if (std::isfinite(ang) && std::isfinite(s)) {
                    e.NLNANG = ang;
                    e.NLNDST = std::clamp(s / z, 0.01, 1000.0);
                    ++moved;
                }
            }
        }
        m.angle = e.NLNANG;
        m.dist = e.NLNDST;
        m.zoom = z;
        m.rotation = rot;
        m.corner = l.corner;
    }

    // Forget aircraft that left the table.
    if (memo_.size() > 2 * table.size() + 64) {
        for (auto it = memo_.begin(); it != memo_.end();)
            it = table.find(it.key()) ? std::next(it) : memo_.erase(it);
    }
    return moved;
}

void TrafficLabelPlacer::setAutomatic(const QString& call, double angle, double dist)
{
    // Where the label is now counts as the placer's own: no change by hand to notice.
    memo_.insert(call, Memo { angle, dist, -1, false, -1, -1, 0, 0, {} });
}

bool TrafficLabelPlacer::movedByHand(const QString& call) const
{
    auto it = memo_.constFind(call);
    return it != memo_.constEnd() && it->manual;
}

} // namespace kelm
