/*
 * Collects line segments, clips them to a box and draws them in one call, joining runs of very
 * short connected segments into longer pieces. A run stays open while each segment starts where
 * the last one ended; a gap, breakChain or flush closes it. Stippled lines are cut into on and off
 * pieces that go to two batches.
 */
#include "radar/linebatch.h"

#include <QPainter>
#include <cmath>

#include "radar/segmentclip.h"

namespace kelm {

namespace {
double distSq(const QPointF& a, const QPointF& b)
{
    const double dx = a.x() - b.x(), dy = a.y() - b.y();
    return dx * dx + dy * dy;
}
} // namespace

LineBatch::LineBatch(const QRectF& box, double mergeBelowPx)
    : box_(box)
    , mergeSq_(mergeBelowPx * mergeBelowPx)
{
}

// Lines not yet flushed are discarded, not drawn.
void LineBatch::reset(const QRectF& box)
{
    box_ = box;
    lines_.clear();
    pending_ = false;
}

void LineBatch::push(const QPointF& a, const QPointF& b)
{
    QPointF p = a, q = b;
    if (clipSegment(p, q, box_))
        lines_.emplace_back(p, q);
}

void LineBatch::emitPending()
{
    // The ends coincide when the last piece was already emitted, so nothing is left to draw.
    if (pending_ && chainFrom_ != chainTo_)
        push(chainFrom_, chainTo_);
    pending_ = false;
}

void LineBatch::breakChain() { emitPending(); }

void LineBatch::add(const QPointF& a, const QPointF& b)
{
    if (mergeSq_ <= 0.0) {
        push(a, b);
        return;
    }
    if (pending_ && a == chainTo_) {
        // Continue the chain: hold the end back while it stays within the merge distance of
        // the last emitted point; every held point is then within that distance of the
        // straight piece that replaces them.
        chainTo_ = b;
        // With a merge distance of 2, points at x = 0, 1, 1.5 and 3 give one line from 0 to 3,
        // since 1 and 1.5 are too near the start.
        if (distSq(chainFrom_, b) >= mergeSq_) {
            push(chainFrom_, b);
            chainFrom_ = b;
            pending_ = true;
        }
        return;
    }
    emitPending();
    chainFrom_ = a;
    chainTo_ = b;
    pending_ = true;
    if (distSq(a, b) >= mergeSq_) {
        push(a, b);
        chainFrom_ = b;
    }
}

void LineBatch::flush(QPainter& painter)
{
    // Without this the short tail of the last run would be lost.
    emitPending();
    if (!lines_.empty())
        painter.drawLines(lines_.data(), int(lines_.size()));
    lines_.clear();
}

void addStippled(LineBatch& onBatch, LineBatch& offBatch, const QRectF& box, QPointF a, QPointF b,
    const Stipple& pattern)
{
    double cut = 0.0;
    if (!clipSegment(a, b, box, &cut))
        return;
    const double period = pattern.on + pattern.off;
    const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (period <= 0.0 || len <= 0.0) {
        onBatch.breakChain();
        onBatch.add(a, b);
        return;
    }
    const double ux = (b.x() - a.x()) / len, uy = (b.y() - a.y()) / len;
    // Position along the element's own pattern where the visible part begins.
    double phase = std::fmod(cut, period);
    double s = 0.0;
    while (s < len) {
        const bool on = phase < pattern.on;
        const double pieceEnd = on ? pattern.on : period;
        const double take = std::min(pieceEnd - phase, len - s);
        const QPointF p(a.x() + ux * s, a.y() + uy * s);
        const QPointF q(a.x() + ux * (s + take), a.y() + uy * (s + take));
        LineBatch& target = on ? onBatch : offBatch;
        // Each piece stands alone, so it cannot merge with an earlier one that ends at its start.
        target.breakChain();
        target.add(p, q);
        s += take;
        phase += take;
        if (phase >= period)
            phase -= period;
    }
}

} // namespace kelm
