#include "traffic/routenames.h"

#include "sector/sector.h"

namespace kelm {

namespace {

QString key(const QString& name)
{
    return name.trimmed().toUpper();
}

void byName(const QList<oLinePath>& items, QHash<QString, QList<const oLinePath*>>& out)
{
    for (const oLinePath& l : items)
        out[key(l.CDESC)].append(&l);
}

} // namespace

bool RouteNames::builtFrom(const oSector& s) const
{
    return s.NGENERATION == sector_.NGENERATION && s.LAIRP.constData() == sector_.LAIRP.constData()
        && s.LVOR.constData() == sector_.LVOR.constData() && s.LNDB.constData() == sector_.LNDB.constData()
        && s.LFIX.constData() == sector_.LFIX.constData() && s.LVFR.constData() == sector_.LVFR.constData()
        && s.LAWHIGH.constData() == sector_.LAWHIGH.constData() && s.LAWLOW.constData() == sector_.LAWLOW.constData()
        && s.ASID.constData() == sector_.ASID.constData() && s.ASTAR.constData() == sector_.ASTAR.constData();
}

RouteNames::RouteNames(const oSector& source)
    : sector_(source)
{
    const oSector& sector = sector_;
    for (const oLinePath& l : sector.LAIRP)
        airports_[l.CDESC].append(&l);
    byName(sector.LVOR, vor_);
    byName(sector.LNDB, ndb_);
    byName(sector.LFIX, fix_);
    byName(sector.LVFR, vfr_);
    byName(sector.LAWHIGH, awHigh_);
    byName(sector.LAWLOW, awLow_);
    for (const oStarSid& s : sector.ASID)
        sid_[key(s.CNM)].append(&s);
    for (const oStarSid& s : sector.ASTAR)
        star_[key(s.CNM)].append(&s);
    // Least preferred first, so a VOR overrides an NDB or fix at the same place, and a later
    // element of one array an earlier one.
    for (const QList<oLinePath>* items : { &sector.LFIX, &sector.LNDB, &sector.LVOR }) {
        QHash<QPair<double, double>, const oLinePath*> own;
        for (const oLinePath& l : *items)
            own.insert({ l.FRGEO.LAT, l.FRGEO.LON }, &l);
        for (auto it = own.cbegin(); it != own.cend(); ++it)
            at_.insert(it.key(), it.value());
    }
}

const oLinePath* RouteNames::navaidAt(double lat, double lon) const
{
    return at_.value({ lat, lon }, nullptr);
}

} // namespace kelm
