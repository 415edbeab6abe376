#include "sector/navaidnames.h"

namespace kelm {

NavaidNames::NavaidNames(const LinePathArray& LVOR, const LinePathArray& LNDB, const LinePathArray& LFIX,
                         const LinePathArray& LVFR)
{
    // Least preferred array first: a VOR then replaces an NDB or fix of the same name, and
    // within one array a later element an earlier one.
    for (const LinePathArray* items : {&LFIX, &LNDB, &LVOR}) {
        QHash<QString, LatLon> own;
        for (const SectorItem& item : *items)
            own.insert(item.CDESC.trimmed().toUpper(), {item.FRLAT, item.FRLON});
        for (auto it = own.cbegin(); it != own.cend(); ++it)
            named_.insert(it.key(), it.value());
    }
    for (const SectorItem& item : LVFR)
        vfr_.insert(item.CDESC.trimmed().toUpper(), {item.FRLAT, item.FRLON});
}

oGeoPos NavaidNames::find(const QString& CTXT) const
{
    oGeoPos p;
    if (CTXT.isEmpty())
        return p;
    auto it = named_.constFind(CTXT);
    if (it == named_.cend()) {
        it = vfr_.constFind(CTXT.toUpper());
        if (it == vfr_.cend())
            return p;
    }
    p.LAT = it->lat;
    p.LON = it->lon;
    return p;
}

} // namespace kelm
