#pragma once
// Compact copies of the sector's line geometry for painting: the map coordinates, visibility,
// colour and interned names of each element in a few dozen bytes, so a paint walks a dense
// array instead of the full line-path records. Built once per sector load (and per list), and
// the range rings once per change of their inputs.
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <vector>

#include "geo/linepath.h"
#include "sector/colorvalue.h"
#include "sector/linepatharray.h"

namespace kelm {

// Marks an element without a colour of its own (kClNone is a colour: "draw nothing").
inline constexpr ColorValue kNoOwnColour = 0xFFFFFFFFu;

struct PackedSegment {
    double fx, fy, tx, ty; // map units
    ColorValue colour;     // own colour; kNoOwnColour when the element has none
    qint32 name;           // interned CDESC (named polylines)
    qint32 icao;           // interned RWICAO, -1 when empty (airport filter)
    bool vis;              // LVIS
};

// A bucket grid over a large layer: which segments may meet a box, so a view of a small part of
// a big sector visits only the segments there (in their list order).
class SegmentGrid {
public:
    void build(const std::vector<PackedSegment>& segments);
    bool empty() const { return cellStart_.empty(); }
    // Calls visit(i) for every segment i whose box may meet `box`, in increasing order (each
    // once). Returns false, visiting nothing, when the box covers most of the grid: a plain
    // walk is then cheaper.
    template <class Visit>
    bool forEachNear(const QRectF& box, Visit visit) const;

private:
    bool mark(const QRectF& box) const;

    double x0_ = 0, y0_ = 0, cw_ = 1, ch_ = 1;
    int nx_ = 0, ny_ = 0;
    std::vector<quint32> cellStart_; // nx * ny + 1 offsets into items_
    std::vector<quint32> items_;
    std::vector<quint32> wide_;      // segments over many cells (or without finite ends)
    mutable std::vector<quint64> marks_;
};

struct PackedLayer {
    std::vector<PackedSegment> segments;
    QStringList icaoNames; // the interned RWICAO texts, by id
    SegmentGrid grid;      // built for large layers only
};

template <class Visit>
bool SegmentGrid::forEachNear(const QRectF& box, Visit visit) const
{
    if (empty() || !mark(box))
        return false;
    for (size_t w = 0; w < marks_.size(); ++w) {
        quint64 bits = marks_[w];
        if (!bits)
            continue;
        marks_[w] = 0;
        while (bits) {
            const int b = __builtin_ctzll(bits);
            bits &= bits - 1;
            visit(qsizetype(w * 64 + size_t(b)));
        }
    }
    return true;
}

// Packed copies of the sector's lists, rebuilt when a list changes (another load or stage).
class GeometryCache {
public:
    const PackedLayer& layer(const LinePathArray& list, quint64 generation);
    // Range rings in map units as segments (centre, spacing, range and projection in the key).
    const std::vector<PackedSegment>& rangeRings(const oGeoPos& centre, int spacingNm, int rangeNm,
                                                 const MapFrame& frame, double NVAR);
    // Forgets the packed lists of other sector loads.
    void dropOtherGenerations(quint64 generation);
    void clear();

private:
    struct Entry {
        quint64 generation = 0;
        qsizetype size = -1;
        PackedLayer packed;
    };
    QHash<const void*, Entry> layers_;

    struct RingKey {
        double lat = 0, lon = 0;
        int spacing = 0, range = 0;
        double clat = 0, clon = 0, hr = 0, vr = 0, nvar = 0;
        int rot = 0;
        bool operator==(const RingKey&) const = default;
    };
    bool ringsValid_ = false;
    RingKey ringKey_;
    std::vector<PackedSegment> rings_;
};

// At most this many range rings are built (a spacing of 1 NM over a 60000 NM range would freeze
// the program for nothing visible).
inline constexpr int kMaxRangeRings = 100;
// Number of rings for a range and a spacing: floor(range / spacing), 0 for a spacing of 0 or less.
int rangeRingCount(int rangeNm, int spacingNm);

} // namespace kelm
