/*
 * Packs line lists into flat segment arrays, indexes the big ones by area, and keeps the results
 * until their inputs change. A list is repacked when its generation or size differs from the
 * cached entry, and then gets a grid if it is large enough. The grid is filled once by build; each
 * query marks candidate segments as bits, which forEachNear reads out and zeroes again. Range
 * rings sit in a single slot that is rebuilt when any of its inputs differs.
 */
#include "radar/layergeometry.h"

#include <algorithm>
#include <cmath>

#include "geo/geodesy.h"

namespace kelm {

namespace {
// Layers with at least this many segments get a grid; 128 x 128 cells; a segment over more
// than 64 cells is tested on every paint instead.
constexpr size_t kGridFromSegments = 20000;
constexpr int kGridCells = 128;
constexpr int kWideCells = 64;
} // namespace

const PackedLayer& GeometryCache::layer(const LinePathArray& list, quint64 generation)
{
    // The key is the address of the first element, so all empty lists share the null entry. A new
    // entry has size -1, which matches no list. Elements edited in place are noticed only with a
    // new generation. The returned reference points into layers_: use it before the next call that
    // adds or drops an entry.
    Entry& e = layers_[list.isEmpty() ? nullptr : static_cast<const void*>(&list[0])];
    if (e.generation == generation && e.size == list.size())
        return e.packed;
    e.generation = generation;
    e.size = list.size();
    e.packed.segments.clear();
    e.packed.segments.reserve(size_t(list.size()));
    e.packed.icaoNames.clear();
    // Name ids count up from 0 in order of first appearance and this table is dropped at the end,
    // so they only tell whether two segments of the same layer share a name. The airport ids can
    // be turned back into text through icaoNames.
    QHash<QString, qint32> names;
    QHash<QString, qint32> icaos;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const SectorItem& p = list[i];
        const QString& icao = list.extra(i).RWICAO;
        PackedSegment s;
        s.fx = p.FRX;
        s.fy = p.FRY;
        s.tx = p.TOX;
        s.ty = p.TOY;
        s.colour = p.LCLR ? p.CCLR : kNoOwnColour;
        s.vis = p.LVIS;
        auto nit = names.constFind(p.CDESC);
        if (nit == names.constEnd())
            nit = names.insert(p.CDESC, qint32(names.size()));
        s.name = *nit;
        if (icao.isEmpty()) {
            s.icao = -1;
        } else {
            auto it = icaos.constFind(icao);
            if (it == icaos.constEnd()) {
                it = icaos.insert(icao, qint32(e.packed.icaoNames.size()));
                e.packed.icaoNames.append(icao);
            }
            s.icao = *it;
        }
        e.packed.segments.push_back(s);
    }
    // The entry may hold the grid of its previous contents, whose indices no longer fit. An empty
    // grid makes forEachNear return false.
    e.packed.grid = SegmentGrid();
    if (e.packed.segments.size() >= kGridFromSegments)
        e.packed.grid.build(e.packed.segments);
    return e.packed;
}

// Two passes over the segments: the first counts the items of each cell, the second writes the
// indices into one shared array.
void SegmentGrid::build(const std::vector<PackedSegment>& segs)
{
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    auto finiteSeg = [](const PackedSegment& s) {
        return std::isfinite(s.fx) && std::isfinite(s.fy) && std::isfinite(s.tx) && std::isfinite(s.ty)
            && std::abs(s.fx) < 1e9 && std::abs(s.fy) < 1e9 && std::abs(s.tx) < 1e9 && std::abs(s.ty) < 1e9;
    };
    for (const PackedSegment& s : segs) {
        if (!finiteSeg(s))
            continue;
        minX = std::min({minX, s.fx, s.tx});
        maxX = std::max({maxX, s.fx, s.tx});
        minY = std::min({minY, s.fy, s.ty});
        maxY = std::max({maxY, s.fy, s.ty});
    }
    // Without a single usable segment the minimum stays above the maximum; cellStart_ is then left
    // as it was, empty for a fresh grid.
    if (!(minX <= maxX && minY <= maxY))
        return;
    nx_ = ny_ = kGridCells;
    x0_ = minX;
    y0_ = minY;
    // The lower bound prevents a division by zero when all segments lie on one vertical or
    // horizontal line.
    cw_ = std::max((maxX - minX) / nx_, 1e-9);
    ch_ = std::max((maxY - minY) / ny_, 1e-9);
    auto cellRange = [&](const PackedSegment& s, int& cx0, int& cy0, int& cx1, int& cy1) {
        // The clamp matters at the far edge: with x from 0 to 1280 a cell is 10 wide, and x = 1280
        // gives 128, which becomes 127.
        cx0 = std::clamp(int((std::min(s.fx, s.tx) - x0_) / cw_), 0, nx_ - 1);
        cx1 = std::clamp(int((std::max(s.fx, s.tx) - x0_) / cw_), 0, nx_ - 1);
        cy0 = std::clamp(int((std::min(s.fy, s.ty) - y0_) / ch_), 0, ny_ - 1);
        cy1 = std::clamp(int((std::max(s.fy, s.ty) - y0_) / ch_), 0, ny_ - 1);
    };
    // Counts are stored one place to the right so that the running sum yields start offsets: cells
    // with 2, 0 and 3 items give 0, 2, 0, 3 and then 0, 2, 2, 5.
    std::vector<quint32> count(size_t(nx_) * size_t(ny_) + 1, 0);
    wide_.clear();
    for (size_t i = 0; i < segs.size(); ++i) {
        int cx0, cy0, cx1, cy1;
        if (!finiteSeg(segs[i])) {
            wide_.push_back(quint32(i));
            continue;
        }
        cellRange(segs[i], cx0, cy0, cx1, cy1);
        // 8 x 8 cells still go into the grid, 8 x 9 make the segment wide.
        if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kWideCells) {
            wide_.push_back(quint32(i));
            continue;
        }
        for (int y = cy0; y <= cy1; ++y)
            for (int x = cx0; x <= cx1; ++x)
                ++count[size_t(y) * size_t(nx_) + size_t(x) + 1];
    }
    for (size_t c = 1; c < count.size(); ++c)
        count[c] += count[c - 1];
    cellStart_ = count;
    items_.assign(cellStart_.back(), 0);
    std::vector<quint32> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < segs.size(); ++i) {
        if (!finiteSeg(segs[i]))
            continue;
        int cx0, cy0, cx1, cy1;
        cellRange(segs[i], cx0, cy0, cx1, cy1);
        // This must skip exactly what the counting pass skipped, or the writes below would run
        // past their cell's share of items_.
        if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kWideCells)
            continue;
        for (int y = cy0; y <= cy1; ++y)
            for (int x = cx0; x <= cx1; ++x)
                items_[fill[size_t(y) * size_t(nx_) + size_t(x)]++] = quint32(i);
    }
    marks_.assign((segs.size() + 63) / 64, 0);
}

// Sets one bit per candidate, so a segment found in several cells is visited once and in list
// order. Both refusals come before the first bit is set, leaving marks_ all zero. Since marks_ is
// shared, a grid serves one query at a time.
bool SegmentGrid::mark(const QRectF& box) const
{
    const int cx0 = std::clamp(int(std::floor((box.left() - x0_) / cw_)), 0, nx_ - 1);
    const int cx1 = std::clamp(int(std::floor((box.right() - x0_) / cw_)), 0, nx_ - 1);
    const int cy0 = std::clamp(int(std::floor((box.top() - y0_) / ch_)), 0, ny_ - 1);
    const int cy1 = std::clamp(int(std::floor((box.bottom() - y0_) / ch_)), 0, ny_ - 1);
    if (!(std::isfinite(box.left()) && std::isfinite(box.right()) && std::isfinite(box.top()) && std::isfinite(box.bottom())))
        return false;
    // Most of the grid in view: walk everything instead.
    if (double(cx1 - cx0 + 1) * double(cy1 - cy0 + 1) > 0.4 * nx_ * ny_)
        return false;
    for (int y = cy0; y <= cy1; ++y) {
        const size_t row = size_t(y) * size_t(nx_);
        // The cells of a row are adjacent in items_, so one run covers all columns from cx0 to
        // cx1.
        for (quint32 k = cellStart_[row + size_t(cx0)]; k < cellStart_[row + size_t(cx1) + 1]; ++k)
            marks_[items_[k] >> 6] |= quint64(1) << (items_[k] & 63);
    }
    for (quint32 i : wide_)
        marks_[i >> 6] |= quint64(1) << (i & 63);
    return true;
}

int rangeRingCount(int rangeNm, int spacingNm)
{
    if (spacingNm <= 0 || rangeNm <= 0)
        return 0;
    // Integer division drops the part ring: a range of 100 with a spacing of 30 gives 3 rings.
    return std::min(rangeNm / spacingNm, kMaxRangeRings);
}

const std::vector<PackedSegment>& GeometryCache::rangeRings(const oGeoPos& centre, int spacingNm,
    int rangeNm, const MapFrame& frame, double NVAR)
{
    // Every input that affects the points belongs in this key; one left out would let old rings be
    // returned.
    const RingKey key{centre.LAT, centre.LON, spacingNm, rangeNm, frame.RGEO.LAT, frame.RGEO.LON,
        frame.MAP_HORIZONTAL_RATIO, frame.MAP_VERTICAL_RATIO, NVAR, frame.NRDRROT};
    if (ringsValid_ && key == ringKey_)
        return rings_;
    ringsValid_ = true;
    ringKey_ = key;
    rings_.clear();
    const int n = rangeRingCount(rangeNm, spacingNm);
    rings_.reserve(size_t(n) * 360);
    for (int i = 1; i <= n; ++i) {
        const double r = double(spacingNm) * i;
        // Each whole-degree point is computed and projected once; chord b joins b and b + 1.
        double px[361], py[361];
        bool ok[361];
        // Point 360 closes the ring, so the last chord needs no wrap of its index.
        for (int b = 0; b <= 360; ++b) {
            oLinePath pt;
            pt.FRGEO = pt.TOGEO = FGEOPOSBRGDST(centre, r, b);
            projectLinePath(frame, centre, pt, NVAR, false);
            px[b] = pt.FRX;
            py[b] = pt.FRY;
            ok[b] = pt.LVIS;
        }
        for (int b = 0; b < 360; ++b) {
            // A chord is visible only when both of its ends are.
            PackedSegment s{px[b], py[b], px[b + 1], py[b + 1], kNoOwnColour, 0, -1, ok[b] && ok[b + 1]};
            rings_.push_back(s);
        }
    }
    return rings_;
}

void GeometryCache::dropOtherGenerations(quint64 generation)
{
    for (auto it = layers_.begin(); it != layers_.end();) {
        if (it->generation != generation)
            it = layers_.erase(it);
        else
            ++it;
    }
}

void GeometryCache::clear()
{
    layers_.clear();
    // ringKey_ keeps its old value, so this flag is what forces the next rebuild.
    ringsValid_ = false;
    rings_.clear();
}

} // namespace kelm
