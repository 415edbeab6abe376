#pragma once
// Name and position look-ups over one loaded sector for the route construction: built once per
// sector (its generation) instead of scanning the navaid arrays for every route word. It keeps
// its own (implicitly shared) copy of the sector, so what it hands out stays valid.
#include <QHash>
#include <QList>
#include <QString>

#include "sector/sector.h"

namespace kelm {

class RouteNames {
public:
    explicit RouteNames(const oSector& sector);

    // The sector lines of one kind with that name (airports compared exactly, the others
    // trimmed and upper-cased), in sector order.
    QList<oLinePath> airports(const QString& exactName) const { return lines(sector_.LAIRP, airports_, exactName); }
    QList<oLinePath> vors(const QString& upperName) const { return lines(sector_.LVOR, vor_, upperName); }
    QList<oLinePath> ndbs(const QString& upperName) const { return lines(sector_.LNDB, ndb_, upperName); }
    QList<oLinePath> fixes(const QString& upperName) const { return lines(sector_.LFIX, fix_, upperName); }
    QList<oLinePath> vfrPoints(const QString& upperName) const { return lines(sector_.LVFR, vfr_, upperName); }
    // The start positions of the airway segments with that name, in sector order.
    QList<oGeoPos> highAirway(const QString& upperName) const { return starts(sector_.LAWHIGH, awHigh_, upperName); }
    QList<oGeoPos> lowAirway(const QString& upperName) const { return starts(sector_.LAWLOW, awLow_, upperName); }
    QList<const oStarSid*> sids(const QString& upperName) const { return sid_.value(upperName); }
    QList<const oStarSid*> stars(const QString& upperName) const { return star_.value(upperName); }
    // The navaid at exactly this position (VOR, then NDB, then fix; the last of an array), as
    // FFINDLINEFROMPOS finds it without VFR points; false when none.
    bool navaidAt(const oGeoPos& pos, oLinePath& out) const;

    // Whether this was built from that sector as it is now.
    bool builtFrom(const oSector& s) const;

private:
    using Names = QHash<QString, QList<qsizetype>>;
    static QList<oLinePath> lines(const LinePathArray& a, const Names& names, const QString& key);
    static QList<oGeoPos> starts(const LinePathArray& a, const Names& names, const QString& key);

    oSector sector_;
    Names airports_, vor_, ndb_, fix_, vfr_, awHigh_, awLow_;
    QHash<QString, QList<const oStarSid*>> sid_, star_;
    struct At {
        const LinePathArray* array;
        qsizetype index;
    };
    QHash<QPair<double, double>, At> at_;
};

} // namespace kelm
