#pragma once
// The position history of an aircraft: 80 points, element 0 the newest. A ring, so the push of
// every refresh moves no data; each point holds only what the history needs (its position and
// its projection), not a whole line path.
#include <array>

#include <QtGlobal>

#include "geo/linepath.h"

namespace kelm {

struct oHisPos {
    double LAT = 0; // start position of the line path it was taken from
    double LON = 0;
    double FRX = 0; // map coordinates
    double FRY = 0;
    bool LVIS = false;

    static oHisPos fromPath(const oLinePath& p) { return { p.FRGEO.LAT, p.FRGEO.LON, p.FRX, p.FRY, p.LVIS }; }
    bool samePoint(const oHisPos& o) const { return LAT == o.LAT && LON == o.LON; }
};

class TrafHistory {
public:
    static constexpr int kSize = 80;

    // Element i, 0 the newest.
    const oHisPos& operator[](int i) const { return ring_[std::size_t((head_ + i) % kSize)]; }
    oHisPos& operator[](int i) { return ring_[std::size_t((head_ + i) % kSize)]; }

    // Every element := p.
    void fill(const oHisPos& p)
    {
        ring_.fill(p);
        head_ = 0;
    }
    // Elements move one place older (the oldest is dropped) and element 0 := p.
    void push(const oHisPos& p)
    {
        head_ = (head_ + kSize - 1) % kSize;
        ring_[std::size_t(head_)] = p;
    }
    // Elements move one place older and the newest point is repeated.
    void repeatNewest()
    {
        const oHisPos p = (*this)[0];
        push(p);
    }

private:
    std::array<oHisPos, kSize> ring_ {};
    int head_ = 0;
};

} // namespace kelm
