#pragma once
// A parsed sector array: one item per stored line, in the order of its text list.
//
// A full oLinePath is close to a kilobyte (four positions with their text forms), so a sector
// of a million lines would need a gigabyte. The array keeps each item as a compact
// SectorItem -- the fields painters and look-ups read on every pass -- and the rarer fields
// of the few items that have them aside. at(i) gives the complete oLinePath when needed.
//
// The text forms and degree components of the item ends are not kept (nothing reads them for
// sector items; FGEOTOSTR makes them from the degrees when wanted).
#include <QList>
#include <QString>

#include <initializer_list>
#include <memory>
#include <vector>

#include "geo/linepath.h"
#include "sector/largepages.h"

namespace kelm {

struct SectorItem {
    double FRX = 0; // map coordinates of the ends (after rotation)
    double FRY = 0;
    double TOX = 0;
    double TOY = 0;
    double FRLAT = 0; // the true geographic ends (FRGEO, TOGEO)
    double FRLON = 0;
    double TOLAT = 0;
    double TOLON = 0;
    QString CDESC;    // name or label; shared between the vertices of one polyline
    double NDIST = 0; // label size of airspace and MVA labels
    quint32 CCLR = kNoColour;
    qint32 NTYPE = 0;
    qint32 extra = -1; // index of the rarer fields in the array, -1 when none
    bool LVIS = false;
    bool LCLR = false;
    bool LBRAKE = false;
    bool LBOUND = false;

    oGeoPos FRGEO() const;
    oGeoPos TOGEO() const;
    bool hasPosition() const { return !(FRLAT == 0 && FRLON == 0 && TOLAT == 0 && TOLON == 0); }
};

// Fields few items have: navaid frequencies, runway ends, procedure texts, second names.
struct SectorItemExtra {
    QString RWICAO; // airport the item belongs to
    QString CDESC2;
    QString CDESCSIDSTAR;
    QString FREQ;
    QString RWID1;
    QString RWID2;
    QString CSIDSTARRW;
    double RWCRS1 = 0;
    double RWCRS2 = 0;
    double RWCRS1O = 0;
    double RWCRS2O = 0;

    bool isEmpty() const
    {
        return RWICAO.isEmpty() && CDESC2.isEmpty() && CDESCSIDSTAR.isEmpty() && FREQ.isEmpty() && RWID1.isEmpty()
            && RWID2.isEmpty() && CSIDSTARRW.isEmpty() && RWCRS1 == 0 && RWCRS2 == 0
            && RWCRS1O == 0 && RWCRS2O == 0;
    }
};

// The items of an array: implicitly shared like Qt's containers (a copy of a sector is cheap,
// and a change detaches), in memory that big arrays take in large pages.
class SectorItemStore {
public:
    using Vector = std::vector<SectorItem, LargePageAllocator<SectorItem>>;

    qsizetype size() const { return d_ ? qsizetype(d_->size()) : 0; }
    bool isEmpty() const { return size() == 0; }
    qsizetype capacity() const { return d_ ? qsizetype(d_->capacity()) : 0; }
    const SectorItem& operator[](qsizetype i) const { return (*d_)[std::size_t(i)]; }
    const SectorItem* cbegin() const { return d_ ? d_->data() : nullptr; }
    const SectorItem* cend() const { return cbegin() + size(); }
    void clear() { d_.reset(); }
    // The items for changing, detached from every copy.
    Vector& write()
    {
        if (!d_)
            d_ = std::make_shared<Vector>();
        else if (d_.use_count() > 1)
            d_ = std::make_shared<Vector>(*d_);
        return *d_;
    }

private:
    std::shared_ptr<Vector> d_;
};

class LinePathArray {
public:
    using const_iterator = const SectorItem*;

    LinePathArray() = default;
    // An array of these records (tests and small hand-made lists).
    LinePathArray(std::initializer_list<oLinePath> paths)
    {
        for (const oLinePath& p : paths)
            append(p);
    }

    qsizetype size() const { return items_.size(); }
    qsizetype count() const { return items_.size(); }
    bool isEmpty() const { return items_.isEmpty(); }
    const SectorItem& operator[](qsizetype i) const { return items_[i]; }
    const SectorItem& item(qsizetype i) const { return items_[i]; }
    const_iterator begin() const { return items_.cbegin(); }
    const_iterator end() const { return items_.cend(); }

    // The rarer fields of item i (an empty record when it has none).
    const SectorItemExtra& extra(qsizetype i) const;
    QString CDESC2(qsizetype i) const { return extra(i).CDESC2; }
    QString RWICAO(qsizetype i) const { return extra(i).RWICAO; }
    // The display-rotated ends of item i (the true ends when the map is not rotated).
    oGeoPos FRGEOV(qsizetype i) const;
    oGeoPos TOGEOV(qsizetype i) const;

    // The complete record of item i.
    oLinePath at(qsizetype i) const;

    void reserve(qsizetype n) { items_.write().reserve(std::size_t(n)); }
    void clear();
    // Appends a parsed record; its rotated ends are kept only when they differ from the true ends.
    void append(const oLinePath& path);
    void append(SectorItem item, const SectorItemExtra& extra, const oGeoPos* frv = nullptr,
                const oGeoPos* tov = nullptr);
    // Filling from several threads: size the array once, let each thread set the items of its
    // own range (with the rarer fields in a list of its own), then join the ranges' lists in
    // the order of the ranges.
    // turned: the items are projected on a turned map with `frame`; their turned ends are then
    // not stored but taken back from the map coordinates (exact to about 1e-12 degrees).
    void resizeForFill(qsizetype n, bool turned, const MapFrame& frame = {});
    void setItem(qsizetype i, SectorItem&& item, const oGeoPos& frv, const oGeoPos& tov);
    void adoptExtras(qsizetype begin, qsizetype end, QList<SectorItemExtra>&& extras);

    // Appends item i of another array.
    void appendFrom(const LinePathArray& other, qsizetype i);
    // Appends the items of another array (the workers' chunks are joined with this).
    void append(LinePathArray&& other);

private:
    struct Rotated {
        double frLat, frLon, toLat, toLon;
    };
    struct Frame {
        double lat = 0, lon = 0, hr = 0, vr = 0;
        bool valid = false;
        bool operator==(const Frame&) const = default;
    };
    oGeoPos fromMap(double x, double y, double lat, double lon) const;
    void storeTurnedEnds();

    SectorItemStore items_;
    SectorItem* fillItems_ = nullptr;
    Frame frame_; // set: turned ends come from the map coordinates
    QList<SectorItemExtra> extras_;
    // Either empty (no item is rotated) or one entry per item.
    QList<Rotated> rotated_;
};

// Splits a full record into its compact item and rarer fields.
SectorItem toSectorItem(const oLinePath& path, SectorItemExtra* extra);

} // namespace kelm
