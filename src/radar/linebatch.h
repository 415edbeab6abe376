#pragma once
// Collects the screen segments of one map layer and strokes them in one call. Segments are
// clipped to the view box (a segment that crosses the view is drawn even when both ends lie
// outside it), and chains of segments shorter than a pixel are merged so a coast line of a
// million tiny pieces costs a few thousand strokes when zoomed out, with the same picture.
#include <QLineF>
#include <QRectF>
#include <vector>

class QPainter;

namespace kelm {

class LineBatch {
public:
    // box: the view in pixels, widened by a margin; mergeBelowPx: chains are merged while the
    // merged piece stays shorter than this (0 switches merging off).
    explicit LineBatch(const QRectF& box = {}, double mergeBelowPx = 0.5);

    void reset(const QRectF& box);
    // One segment from a to b (pixels). A segment that does not start where the last one
    // ended begins a new chain.
    void add(const QPointF& a, const QPointF& b);
    // Ends the current chain (the next segment starts a new one even if it touches).
    void breakChain();
    // Strokes everything collected with the painter's pen and empties the batch.
    void flush(QPainter& painter);

    const std::vector<QLineF>& lines() const { return lines_; }
    bool empty() const { return lines_.empty() && !pending_; }

private:
    void push(const QPointF& a, const QPointF& b);
    void emitPending();

    QRectF box_;
    double mergeSq_;
    std::vector<QLineF> lines_;
    bool pending_ = false; // a chain is open
    QPointF chainFrom_;    // last point emitted in the open chain
    QPointF chainTo_;      // current end of the open chain
};

// A two-colour dash pattern restarted at the start of every element: `on` pixels in the layer
// colour, then `off` pixels in the background colour. The pieces go into two batches.
struct Stipple {
    int on = 10;
    int off = 10;
};
// Splits a -> b into dashes (clipped to box, keeping the pattern's phase) and adds them.
void addStippled(LineBatch& onBatch, LineBatch& offBatch, const QRectF& box, QPointF a, QPointF b,
    const Stipple& pattern);

} // namespace kelm
