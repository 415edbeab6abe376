#include "geo/unitconv.h"

namespace kelm {

oUnitConv FUNITCONV(const oUnitConv& CUNIT, qint32 NUNITD, qint32 NUNITH, qint32 NUNITS)
{
    oUnitConv r = CUNIT;
    if (NUNITD == 1)
        r.DIST *= 1.852; // NM to km
    if (NUNITH == 1)
        r.ALT *= 0.3048; // ft to m
    if (NUNITS == 1)
        r.SPD *= 1.852; // kt to km/h
    return r;
}

} // namespace kelm
