/*
 * Builds two name tables from the sector arrays, one for VOR, NDB and fix names and one for VFR
 * points, and answers look-ups from the first before trying the second.
 */
#include "sector/navaidnames.h"

namespace kelm {

NavaidNames::NavaidNames(const LinePathArray& LVOR, const LinePathArray& LNDB, const LinePathArray& LFIX,
                         const LinePathArray& LVFR)
{
    addNavaids(LVOR);
    addNavaids(LNDB);
    addNavaids(LFIX);
    addVfrPoints(LVFR);
}

void NavaidNames::addNavaids(const LinePathArray& items)
{
    // Within one array a later element replaces an earlier one; an earlier array keeps its names.
    if (items.isEmpty())
        return; // reserving would allocate a table for nothing
    // Collected apart because insert overwrites: of two fixes named ABC the later wins, yet
    // neither replaces an ABC already in named_.
    QHash<QString, LatLon> own;
    own.reserve(items.size());
    for (const SectorItem& item : items)
        own.insert(item.CDESC.trimmed().toUpper(), {item.FRLAT, item.FRLON});
    named_.reserve(named_.size() + own.size());
    for (auto it = own.cbegin(); it != own.cend(); ++it) {
        if (!named_.contains(it.key()))
            named_.insert(it.key(), it.value());
    }
}

void NavaidNames::addVfrPoints(const LinePathArray& items)
{
    for (const SectorItem& item : items)
        vfr_.insert(item.CDESC.trimmed().toUpper(), {item.FRLAT, item.FRLON});
}

oGeoPos NavaidNames::find(const QString& CTXT) const
{
    oGeoPos p;
    // Items without a name are stored under an empty key, which must not match.
    if (CTXT.isEmpty())
        return p;
    // This look-up is case-sensitive against upper-cased keys; only the VFR one converts CTXT.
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
