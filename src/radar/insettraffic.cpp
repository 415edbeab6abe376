#include "radar/insettraffic.h"

#include <QPainter>

#include "profile/preferences.h"
#include "traffic/traffictable.h"

namespace kelm {

void InsetTraffic::paint(QPainter& p, const ViewTransform& view, const TrafficTable& table, const TrafficPaintState& state)
{
    // New to this inset: placed here when the inset places labels (the main view's distance is
    // miles, hundreds of pixels in a zoomed-in inset, and would count as put there by hand);
    // else where the main view has it.
    autoPlace_ = state.prefs && state.prefs->LLBLAUTO;
    index_.setSeed(main_, autoPlace_);
    painter_.prepare(view, table, index_, state);
    if (state.prefs && state.prefs->LLBLAUTO
        && (placeDue_ || !(view == placedView_) || placedGeneration_ != table.generation())) {
        placeDue_ = false;
        placer_.place(table, painter_, view, state.sector, *state.prefs);
        placedView_ = view;
        placedGeneration_ = table.generation();
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    painter_.draw(p);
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

} // namespace kelm
