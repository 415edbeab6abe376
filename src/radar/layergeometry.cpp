#include "radar/layergeometry.h"

#include <algorithm>

#include "geo/geodesy.h"

namespace kelm {

const PackedLayer& GeometryCache::layer(const LinePathArray& list, quint64 generation)
{
    Entry& e = layers_[list.isEmpty() ? nullptr : static_cast<const void*>(&list[0])];
    if (e.generation == generation && e.size == list.size())
        return e.packed;
    e.generation = generation;
    e.size = list.size();
    e.packed.segments.clear();
    e.packed.segments.reserve(size_t(list.size()));
    e.packed.icaoNames.clear();
    QHash<QString, qint32> names;
    QHash<QString, qint32> icaos;
    for (const SectorItem& p : list) {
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
        if (p.RWICAO.isEmpty()) {
            s.icao = -1;
        } else {
            auto it = icaos.constFind(p.RWICAO);
            if (it == icaos.constEnd()) {
                it = icaos.insert(p.RWICAO, qint32(e.packed.icaoNames.size()));
                e.packed.icaoNames.append(p.RWICAO);
            }
            s.icao = *it;
        }
        e.packed.segments.push_back(s);
    }
    return e.packed;
}

int rangeRingCount(int rangeNm, int spacingNm)
{
    if (spacingNm <= 0 || rangeNm <= 0)
        return 0;
    return std::min(rangeNm / spacingNm, kMaxRangeRings);
}

const std::vector<PackedSegment>& GeometryCache::rangeRings(const oGeoPos& centre, int spacingNm,
    int rangeNm, const MapFrame& frame, double NVAR)
{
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
        for (int b = 0; b <= 360; ++b) {
            oLinePath pt;
            pt.FRGEO = pt.TOGEO = FGEOPOSBRGDST(centre, r, b);
            projectLinePath(frame, centre, pt, NVAR, false);
            px[b] = pt.FRX;
            py[b] = pt.FRY;
            ok[b] = pt.LVIS;
        }
        for (int b = 0; b < 360; ++b) {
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
    ringsValid_ = false;
    rings_.clear();
}

} // namespace kelm
