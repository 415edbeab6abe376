#pragma once
// Look-ups in the sector's navaid arrays: a position by name, a navaid by position.
#include <QHash>
#include <QVector>

#include "geo/linepath.h"

namespace kelm {

// Position of the VOR, NDB, fix or VFR point named CTXT (in that order of preference; within
// one array the last match wins); the zero position when none. VOR, NDB and fix names are
// compared with CTXT exactly after trimming and upper-casing the stored name, so a lower-case
// CTXT finds only VFR points, which are compared with CTXT upper-cased.
oGeoPos FFINDPATHFROMTEXT(const QString& CTXT, const QVector<oLinePath>& LVOR,
                          const QVector<oLinePath>& LNDB, const QVector<oLinePath>& LFIX,
                          const QVector<oLinePath>& LVFR);

// The navaid whose position equals CLN.FRGEO exactly (VOR, then NDB, then fix, then VFR point
// when LVFR); when none, a copy of CLN with an empty CDESC.
oLinePath FFINDLINEFROMPOS(const oLinePath& CLN, bool LVFR, const QVector<oLinePath>& AVOR,
                           const QVector<oLinePath>& ANDB, const QVector<oLinePath>& AFIX,
                           const QVector<oLinePath>& AVFR);

// The same on any sector type with the arrays LVOR, LNDB, LFIX and LVFR.
template <class Sector>
oGeoPos FFINDPATHFROMTEXT(const QString& CTXT, const Sector& sector)
{
    return FFINDPATHFROMTEXT(CTXT, sector.LVOR, sector.LNDB, sector.LFIX, sector.LVFR);
}
template <class Sector>
oLinePath FFINDLINEFROMPOS(const oLinePath& CLN, bool LVFR, const Sector& sector)
{
    return FFINDLINEFROMPOS(CLN, LVFR, sector.LVOR, sector.LNDB, sector.LFIX, sector.LVFR);
}

// An index over the four arrays that answers FFINDPATHFROMTEXT in constant time, for parsing
// large sectors where every named coordinate is looked up. Build it after the navaid arrays
// are complete; it copies the positions it needs and keeps no reference to the arrays.
class NavaidIndex {
public:
    NavaidIndex() = default;
    NavaidIndex(const QVector<oLinePath>& LVOR, const QVector<oLinePath>& LNDB,
                const QVector<oLinePath>& LFIX, const QVector<oLinePath>& LVFR);
    template <class Sector>
    explicit NavaidIndex(const Sector& sector)
        : NavaidIndex(sector.LVOR, sector.LNDB, sector.LFIX, sector.LVFR)
    {
    }

    // Same answer as FFINDPATHFROMTEXT on the arrays the index was built from.
    oGeoPos find(const QString& CTXT) const;

private:
    QHash<QString, oGeoPos> m_named; // VOR, NDB and fix names, the preferred match per name
    QHash<QString, oGeoPos> m_vfr;   // VFR points by upper-cased name
};

} // namespace kelm
