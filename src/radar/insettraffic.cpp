#include "radar/insettraffic.h"

#include <QPainter>

#include "profile/preferences.h"
#include "traffic/traffictable.h"

namespace kelm {

void InsetTraffic::swapLabels(TrafficTable& table)
{
    // Swapping in looks each call sign up once and keeps where its values are; swapping back
    // goes by those places (the hash does not change in between).
    // The places stay valid while neither the table's records nor the hash's keys change.
    const bool known = swapKnown_ && swapTable_ == &table && swapGeneration_ == table.generation()
        && swapped_.size() == std::size_t(table.size());
    if (!swappedIn_ && !known) {
        swapped_.assign(std::size_t(table.size()), nullptr);
        bool inserted = false;
        for (qsizetype i = 0; i < table.size(); ++i) {
            const oTraffic& t = table[i];
            auto it = labels_.find(t.CCALL);
            if (it == labels_.end()) {
                // New to this inset: placed here when the inset places labels (the main view's
                // distance is miles, hundreds of pixels in a zoomed-in inset, and would count as
                // put there by hand); else where the main view has it.
                it = labels_.insert(t.CCALL, {t.NLNANG, autoPlace_ ? 0.01 : t.NLNDST});
                inserted = true;
            }
            swapped_[std::size_t(i)] = &it.value();
        }
        if (inserted) {
            // An insertion may have moved the values: find them again.
            for (qsizetype i = 0; i < table.size(); ++i)
                swapped_[std::size_t(i)] = &labels_.find(table[i].CCALL).value();
        }
        swapKnown_ = true;
        swapTable_ = &table;
        swapGeneration_ = table.generation();
    }
    swappedIn_ = !swappedIn_;
    for (qsizetype i = 0; i < table.size() && std::size_t(i) < swapped_.size(); ++i) {
        QPair<double, double>& v = *swapped_[std::size_t(i)];
        oTraffic& t = table[i];
        std::swap(t.NLNANG, v.first);
        std::swap(t.NLNDST, v.second);
    }
}

void InsetTraffic::paint(QPainter& p, const ViewTransform& view, TrafficTable& table, const TrafficPaintState& state)
{
    if (labels_.size() > 2 * table.size() + 64) {
        // Aircraft gone from the table take their labels with them.
        QHash<QString, QPair<double, double>> kept;
        for (const oTraffic& t : table)
            if (labels_.contains(t.CCALL))
                kept.insert(t.CCALL, labels_.value(t.CCALL));
        labels_.swap(kept);
        swapKnown_ = false;
    }
    // First swap: records that were unknown get their entry.
    autoPlace_ = state.prefs && state.prefs->LLBLAUTO;
    swapLabels(table);
    painter_.prepare(view, table, state);
    if (state.prefs && state.prefs->LLBLAUTO
        && (placeDue_ || !(view == placedView_) || placedGeneration_ != table.generation())) {
        placeDue_ = false;
        placer_.place(table, painter_, view, state.sector, *state.prefs);
        placedView_ = view;
        placedGeneration_ = table.generation();
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    painter_.draw(p);
    swapLabels(table);
    hits_.clear();
    // Topmost first: a press on overlapping labels picks the one seen.
    const TrafficScreen& screen = painter_.screen();
    for (auto it = screen.order.rbegin(); it != screen.order.rend(); ++it) {
        if (*it >= screen.drawn.size())
            continue;
        const TrafficScreenEntry& e = screen.drawn[*it];
        if (!e.traffic)
            continue;
        // An inset's label answers the mouse in a fixed box from its top-left corner, whatever
        // its lines hold (a label without a leader answers by its symbol).
        const bool ownBox = e.callsign != e.symbol;
        hits_.push_back({e.traffic->CCALL, e.symbol,
            ownBox ? QRectF(e.callsign.topLeft(), QSizeF(kLabelHitW, kLabelHitH)) : e.callsign});
    }
}

namespace {
// Strictly inside, as the main view's hit test counts it.
bool inside(const QRectF& r, const QPointF& pos)
{
    return pos.x() > r.left() && pos.x() < r.right() && pos.y() > r.top() && pos.y() < r.bottom();
}
} // namespace

QString InsetTraffic::hitAt(const QPointF& pos) const
{
    for (const Hit& h : hits_)
        if (inside(h.label, pos) || inside(h.symbol, pos))
            return h.call;
    return QString();
}

bool InsetTraffic::onSymbol(const QString& call, const QPointF& pos) const
{
    for (const Hit& h : hits_)
        if (h.call == call && inside(h.symbol, pos))
            return true;
    return false;
}

void InsetTraffic::setLabel(const QString& call, double angle, double dist)
{
    labels_.insert(call, {angle, dist});
    swapKnown_ = false; // a new call sign may have moved the values
}

} // namespace kelm
