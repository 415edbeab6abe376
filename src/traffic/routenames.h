#pragma once
// Name and position look-ups over one loaded sector for the route construction: built once per
// sector (its generation) instead of scanning the navaid arrays for every route word. It keeps
// its own (implicitly shared) copy of the sector, so what it points into stays valid.
#include <QHash>
#include <QList>
#include <QString>

#include "sector/sector.h"

namespace kelm {

class RouteNames {
public:
    explicit RouteNames(const oSector& sector);

    // The sector lines of one kind named `upperName` (names compared trimmed and upper-cased),
    // in sector order.
    QList<const oLinePath*> airports(const QString& exactName) const { return airports_.value(exactName); }
    QList<const oLinePath*> vors(const QString& upperName) const { return vor_.value(upperName); }
    QList<const oLinePath*> ndbs(const QString& upperName) const { return ndb_.value(upperName); }
    QList<const oLinePath*> fixes(const QString& upperName) const { return fix_.value(upperName); }
    QList<const oLinePath*> vfrPoints(const QString& upperName) const { return vfr_.value(upperName); }
    QList<const oLinePath*> highAirway(const QString& upperName) const { return awHigh_.value(upperName); }
    QList<const oLinePath*> lowAirway(const QString& upperName) const { return awLow_.value(upperName); }
    QList<const oStarSid*> sids(const QString& upperName) const { return sid_.value(upperName); }
    QList<const oStarSid*> stars(const QString& upperName) const { return star_.value(upperName); }
    // The navaid at exactly this position (VOR, then NDB, then fix; the last of an array), as
    // FFINDLINEFROMPOS finds it without VFR points; nullptr when none.
    const oLinePath* navaidAt(double lat, double lon) const;

    // Whether this was built from that sector as it is now.
    bool builtFrom(const oSector& s) const;

private:
    using Names = QHash<QString, QList<const oLinePath*>>;
    oSector sector_;
    Names airports_, vor_, ndb_, fix_, vfr_, awHigh_, awLow_;
    QHash<QString, QList<const oStarSid*>> sid_, star_;
    QHash<QPair<double, double>, const oLinePath*> at_;
};

} // namespace kelm
