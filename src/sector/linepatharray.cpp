/*
 * Stores sector items compactly and rebuilds full records on request. Items live in one list and
 * their rarer fields in a second, reached through an index in the item, so code that moves items
 * between arrays must renumber that index. Display positions come from one of three sources, tried
 * in this order: stored turned ends, map coordinates read back through the frame, the true ends.
 * An array grows by appending, or is filled by resizeForFill, then setItem for the items, then
 * adoptExtras range by range.
 */
#include "sector/linepatharray.h"

#include <cstdint>

namespace kelm {

namespace {
oGeoPos position(double lat, double lon)
{
    oGeoPos p;
    p.LAT = lat;
    p.LON = lon;
    return p;
}

// One shared record for items without rarer fields, so that extra() can return a reference that
// outlives the call.
const SectorItemExtra& emptyExtra()
{
    static const SectorItemExtra none;
    return none;
}
} // namespace

oGeoPos SectorItem::FRGEO() const
{
    return position(FRLAT, FRLON);
}

oGeoPos SectorItem::TOGEO() const
{
    return position(TOLAT, TOLON);
}

const SectorItemExtra& LinePathArray::extra(qsizetype i) const
{
    const qint32 e = items_[i].extra;
    return e >= 0 ? extras_[e] : emptyExtra();
}

// Undoes the map projection: with y 100 larger than kMapCentre and a vertical ratio of 50, the
// latitude is 2 degrees less than the centre's. A zero ratio would divide by zero, so the true end
// passed in is returned instead.
oGeoPos LinePathArray::fromMap(double x, double y, double lat, double lon) const
{
    if (frame_.hr == 0 || frame_.vr == 0)
        return position(lat, lon);
    return position(frame_.lat - (y - kMapCentre) / frame_.vr, frame_.lon - (kMapCentre - x) / frame_.hr);
}

oGeoPos LinePathArray::FRGEOV(qsizetype i) const
{
    const SectorItem& it = items_[i];
    if (!rotated_.isEmpty())
        return position(rotated_[i].frLat, rotated_[i].frLon);
    if (frame_.valid)
        return fromMap(it.FRX, it.FRY, it.FRLAT, it.FRLON);
    return it.FRGEO();
}

oGeoPos LinePathArray::TOGEOV(qsizetype i) const
{
    const SectorItem& it = items_[i];
    if (!rotated_.isEmpty())
        return position(rotated_[i].toLat, rotated_[i].toLon);
    if (frame_.valid)
        return fromMap(it.TOX, it.TOY, it.TOLAT, it.TOLON);
    return it.TOGEO();
}

// From taking turned ends back from the map to storing them, for items appended one by one.
void LinePathArray::storeTurnedEnds()
{
    if (!rotated_.isEmpty() || items_.isEmpty())
        return;
    rotated_.reserve(items_.capacity());
    for (qsizetype i = 0; i < items_.size(); ++i) {
        const oGeoPos fr = FRGEOV(i);
        const oGeoPos to = TOGEOV(i);
        rotated_.append({fr.LAT, fr.LON, to.LAT, to.LON});
    }
    frame_ = Frame();
}

oLinePath LinePathArray::at(qsizetype i) const
{
    const SectorItem& it = items_[i];
    const SectorItemExtra& x = extra(i);
    oLinePath p;
    p.FRX = it.FRX;
    p.FRY = it.FRY;
    p.TOX = it.TOX;
    p.TOY = it.TOY;
    p.FRGEO = it.FRGEO();
    p.TOGEO = it.TOGEO();
    p.FRGEOV = FRGEOV(i);
    p.TOGEOV = TOGEOV(i);
    p.LVIS = it.LVIS;
    p.CDESC = it.CDESC;
    p.CDESC2 = x.CDESC2;
    p.CDESCSIDSTAR = x.CDESCSIDSTAR;
    p.FREQ = x.FREQ;
    p.NTYPE = it.NTYPE;
    p.LBRAKE = it.LBRAKE;
    p.LBOUND = it.LBOUND;
    p.RWID1 = x.RWID1;
    p.RWID2 = x.RWID2;
    p.RWICAO = x.RWICAO;
    p.RWCRS1 = x.RWCRS1;
    p.RWCRS2 = x.RWCRS2;
    p.RWCRS1O = x.RWCRS1O;
    p.RWCRS2O = x.RWCRS2O;
    p.NDIST = it.NDIST;
    p.CCLR = it.CCLR;
    p.LCLR = it.LCLR;
    p.CSIDSTARRW = x.CSIDSTARRW;
    return p;
}

void LinePathArray::clear()
{
    items_.clear();
    extras_.clear();
    rotated_.clear();
    frame_ = Frame();
    // This pointed into the item memory just let go.
    fillItems_ = nullptr;
}

// The returned item keeps extra at -1 and carries no turned ends; the caller links the rarer
// fields and passes FRGEOV and TOGEOV on. With a null extra the rarer fields are dropped.
SectorItem toSectorItem(const oLinePath& p, SectorItemExtra* extra)
{
    SectorItem it;
    it.FRX = p.FRX;
    it.FRY = p.FRY;
    it.TOX = p.TOX;
    it.TOY = p.TOY;
    it.FRLAT = p.FRGEO.LAT;
    it.FRLON = p.FRGEO.LON;
    it.TOLAT = p.TOGEO.LAT;
    it.TOLON = p.TOGEO.LON;
    it.CDESC = p.CDESC;
    it.NDIST = p.NDIST;
    it.CCLR = p.CCLR;
    it.NTYPE = p.NTYPE;
    it.LVIS = p.LVIS;
    it.LCLR = p.LCLR;
    it.LBRAKE = p.LBRAKE;
    it.LBOUND = p.LBOUND;
    if (extra) {
        extra->RWICAO = p.RWICAO;
        extra->CDESC2 = p.CDESC2;
        extra->CDESCSIDSTAR = p.CDESCSIDSTAR;
        extra->FREQ = p.FREQ;
        extra->RWID1 = p.RWID1;
        extra->RWID2 = p.RWID2;
        extra->CSIDSTARRW = p.CSIDSTARRW;
        extra->RWCRS1 = p.RWCRS1;
        extra->RWCRS2 = p.RWCRS2;
        extra->RWCRS1O = p.RWCRS1O;
        extra->RWCRS2O = p.RWCRS2O;
    }
    return it;
}

void LinePathArray::append(const oLinePath& path)
{
    SectorItemExtra extra;
    // The second argument is bound by reference, so append sees the fields toSectorItem wrote,
    // whichever argument is evaluated first.
    append(toSectorItem(path, &extra), extra, &path.FRGEOV, &path.TOGEOV);
}

void LinePathArray::append(SectorItem item, const SectorItemExtra& extra, const oGeoPos* frv, const oGeoPos* tov)
{
    // An index the item brings along belongs to another list, so both branches overwrite it.
    if (!extra.isEmpty()) {
        item.extra = qint32(extras_.size());
        extras_.append(extra);
    } else {
        item.extra = -1;
    }
    // The comparison is exact: a difference in one coordinate is enough, and a missing pointer
    // means not turned.
    const bool turned = frv && tov
        && (frv->LAT != item.FRLAT || frv->LON != item.FRLON || tov->LAT != item.TOLAT || tov->LON != item.TOLON);
    if (frame_.valid)
        storeTurnedEnds();
    if (turned && rotated_.size() < items_.size() + 1) {
        // The first turned item: every earlier one is its own display position.
        rotated_.reserve(items_.capacity());
        // Entries match items by position: if three unturned items precede the first turned one,
        // three entries are added here before its own.
        for (qsizetype i = rotated_.size(); i < items_.size(); ++i)
            rotated_.append({items_[i].FRLAT, items_[i].FRLON, items_[i].TOLAT, items_[i].TOLON});
    }
    // Once entries exist, an unturned item needs one too, or rotated_[i] would read past the list.
    if (turned || !rotated_.isEmpty()) {
        if (frv && tov)
            rotated_.append({frv->LAT, frv->LON, tov->LAT, tov->LON});
        else
            rotated_.append({item.FRLAT, item.FRLON, item.TOLAT, item.TOLON});
    }
    items_.write().push_back(std::move(item));
}

void LinePathArray::append(LinePathArray&& other)
{
    // An empty array without room for the other's items takes them over whole; if enough was
    // reserved, they are moved into that memory instead.
    if (items_.isEmpty() && items_.capacity() < other.items_.size()) {
        *this = std::move(other);
        return;
    }
    if (frame_.valid)
        storeTurnedEnds();
    if (other.frame_.valid)
        other.storeTurnedEnds();
    // Taken before the lists are joined: with 5 records here, the other's index 2 becomes 7, its
    // place after the append below.
    const qint32 extraBase = qint32(extras_.size());
    if (!other.rotated_.isEmpty() && rotated_.size() < items_.size()) {
        for (qsizetype i = rotated_.size(); i < items_.size(); ++i)
            rotated_.append({items_[i].FRLAT, items_[i].FRLON, items_[i].TOLAT, items_[i].TOLON});
    }
    const bool keepRotated = !rotated_.isEmpty() || !other.rotated_.isEmpty();
    SectorItemStore::Vector& to = items_.write();
    // write() detaches first, so moving the items out leaves copies that shared this store
    // unchanged.
    SectorItemStore::Vector& from = other.items_.write();
    to.reserve(to.size() + from.size());
    for (std::size_t i = 0; i < from.size(); ++i) {
        SectorItem& it = from[i];
        if (it.extra >= 0)
            it.extra += extraBase;
        if (keepRotated) {
            if (!other.rotated_.isEmpty())
                rotated_.append(other.rotated_[i]);
            else
                rotated_.append({it.FRLAT, it.FRLON, it.TOLAT, it.TOLON});
        }
        to.push_back(std::move(it));
    }
    extras_.append(std::move(other.extras_));
    other.clear();
}

} // namespace kelm

namespace kelm {

void LinePathArray::appendFrom(const LinePathArray& other, qsizetype i)
{
    // Items of one parse share its frame: keep taking their turned ends from the map.
    if (items_.isEmpty() && rotated_.isEmpty() && other.frame_.valid)
        frame_ = other.frame_;
    // The map coordinates are copied with the item, so an equal frame yields the same turned ends
    // and nothing needs storing.
    if (frame_.valid && frame_ == other.frame_ && other.rotated_.isEmpty()) {
        SectorItem item = other.items_[i];
        const SectorItemExtra& x = other.extra(i);
        if (!x.isEmpty()) {
            item.extra = qint32(extras_.size());
            extras_.append(x);
        } else {
            item.extra = -1;
        }
        items_.write().push_back(std::move(item));
        return;
    }
    // Otherwise the other array works out the ends, and append stores them if they differ from the
    // true ones or entries are already kept.
    const oGeoPos frv = other.FRGEOV(i);
    const oGeoPos tov = other.TOGEOV(i);
    append(other.items_[i], other.extra(i), &frv, &tov);
}

} // namespace kelm

namespace kelm {

void LinePathArray::resizeForFill(qsizetype n, bool turned, const MapFrame& frame)
{
    clear();
    // A big array is touched page by page right after this: with large pages that is a few
    // dozen page faults instead of tens of thousands. Most arrays of a small sector stay empty.
    if (n > 0) {
        SectorItemStore::Vector& items = items_.write();
        items.reserve(std::size_t(n));
        items.resize(std::size_t(n));
        // Lets setItem bypass write() and its detach check. The pointer holds only while this
        // store is neither reallocated nor detached, so do not append or reserve until filling is
        // done.
        fillItems_ = items.data();
    }
    if (turned)
        frame_ = {frame.RGEO.LAT, frame.RGEO.LON, frame.MAP_HORIZONTAL_RATIO, frame.MAP_VERTICAL_RATIO, true};
}

// Touches nothing but slot i, so threads may call it at once for different i below the n given to
// resizeForFill. The two positions are ignored; with a frame set, the turned ends come from the
// item's map coordinates.
void LinePathArray::setItem(qsizetype i, SectorItem&& item, const oGeoPos&, const oGeoPos&)
{
    fillItems_[i] = std::move(item);
}

// Call once per range, one thread at a time, after its items are set. If two ranges bring 3 and 2
// records, the second gets base 3 and its local index 1 becomes 4; a repeated call would shift the
// indexes again.
void LinePathArray::adoptExtras(qsizetype begin, qsizetype end, QList<SectorItemExtra>&& extras)
{
    if (extras.isEmpty())
        return;
    const qint32 base = qint32(extras_.size());
    SectorItemStore::Vector& items = items_.write();
    for (qsizetype i = begin; i < end; ++i) {
        if (items[std::size_t(i)].extra >= 0)
            items[std::size_t(i)].extra += base;
    }
    extras_.append(std::move(extras));
}

} // namespace kelm
