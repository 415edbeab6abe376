// The geodesy and track functions on arbitrary numbers (not a number, infinities, huge
// values): they must end, never crash, and keep to their stated results and sentinels.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "geo/bearing.h"
#include "geo/geodesy.h"
#include "geo/linepath.h"
#include "geo/trackcross.h"

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

kelm::oGeoPos at(double lat, double lon)
{
    kelm::oGeoPos g;
    g.LAT = lat;
    g.LON = lon;
    return g;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs shorter than 64 bytes leave the remaining numbers at 0, and bytes past 64 are
    // ignored: 20 bytes fill v[0], v[1] and half of v[2].
    double v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(v, data, size < sizeof v ? size : sizeof v);

    const kelm::oQDM q = kelm::FQDM(at(v[0], v[1]), at(v[2], v[3]));
    if (q.failed()) {
        // A failure has to carry exactly the sentinel distance.
        check(q.DIST == kelm::kFailedDistNm && q.FBEAR == 0);
    } else {
        // A comparison with NaN is false, so the range tests reject NaN bearings too; 360 itself
        // is out of range.
        check(std::isfinite(q.DIST) && q.BEAR >= 0 && q.BEAR < 360 && q.FBEAR >= 0 && q.FBEAR < 360);
    }
    const double d = kelm::FDISTLATLON(v[0], v[1], v[2], v[3]);
    // Exact equality, on failures as well: both functions have to give the same sentinel.
    check(d == q.DIST);

    const kelm::oGeoPos p = kelm::FGEOPOSBRGDST(at(v[0], v[1]), v[4], v[5]);
    check(std::isfinite(p.LAT) && std::isfinite(p.LON));

    kelm::MapFrame frame;
    frame.RGEO = at(v[6], v[7]);
    // Casting NaN or a value beyond qint32 is undefined, so non-finite becomes 0 and fmod keeps
    // the rest within 360 either way: 725.5 gives 5.5, stored as 5.
    frame.NRDRROT = static_cast<qint32>(std::fmod(std::isfinite(v[5]) ? v[5] : 0, 360.0));
    kelm::oLinePath l;
    l.FRGEO = at(v[0], v[1]);
    l.TOGEO = at(v[2], v[3]);
    (void)kelm::FLINEC(frame, at(v[6], v[7]), l, v[4], (data[0] & 1) != 0);

    (void)kelm::FPATHCROSS(at(v[0], v[1]), at(v[2], v[3]), v[4], v[5]);
    const kelm::oGeoPos x = kelm::FFINDINTERS(at(v[0], v[1]), at(v[2], v[3]), v[4], v[5]);
    check(std::isfinite(x.LAT) || std::isnan(v[0]) || std::isinf(v[0]));
    return 0;
}
