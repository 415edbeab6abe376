#pragma once
// Positions of the sector's navaids by name, for the names written in place of coordinates.
// Answers as FFINDPATHFROMTEXT does on the arrays it was built from (VOR before NDB before
// fix before VFR point; the last of equal names within one array), in constant time.
#include <QHash>
#include <QString>

#include "geo/geopos.h"
#include "sector/linepatharray.h"

namespace kelm {

class NavaidNames {
public:
    NavaidNames() = default;
    NavaidNames(const LinePathArray& LVOR, const LinePathArray& LNDB, const LinePathArray& LFIX,
                const LinePathArray& LVFR);

    // Adds the names of one more array, less preferred than those already added (VOR, NDB, fix
    // in this order; VFR points apart): its names that are taken keep their earlier position.
    void addNavaids(const LinePathArray& items);
    void addVfrPoints(const LinePathArray& items);

    // The position named CTXT; the zero position when no navaid has that name.
    oGeoPos find(const QString& CTXT) const;
    bool isEmpty() const { return named_.isEmpty() && vfr_.isEmpty(); }

private:
    struct LatLon {
        double lat;
        double lon;
    };
    QHash<QString, LatLon> named_; // VOR, NDB and fix names, trimmed and upper-cased
    QHash<QString, LatLon> vfr_;   // VFR point names, trimmed and upper-cased
};

} // namespace kelm
