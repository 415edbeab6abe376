/*
 * Indexes a sector's navigation data by name and by position, so that route building need not
 * search the arrays for each word. The constructor fills the indexes once from sector_, and the
 * lookups only read them. They hold array positions and pointers into sector_, so its arrays must
 * not change afterwards; builtFrom tells whether a sector still matches.
 */
#include "traffic/routenames.h"

namespace kelm {

namespace {

QString key(const QString& name)
{
    return name.trimmed().toUpper();
}

void byName(const LinePathArray& items, QHash<QString, QList<qsizetype>>& out)
{
    // Equal names are all kept, in array order.
    for (qsizetype i = 0; i < items.size(); ++i)
        out[key(items[i].CDESC)].append(i);
}

qsizetype total(const oSector& s)
{
    return s.LAIRP.size() + s.LVOR.size() + s.LNDB.size() + s.LFIX.size() + s.LVFR.size() + s.LAWHIGH.size()
        + s.LAWLOW.size() + s.ASID.size() + s.ASTAR.size();
}

} // namespace

bool RouteNames::builtFrom(const oSector& s) const
{
    // The element count catches additions and removals within one generation; a change that keeps
    // the sum is noticed only through NGENERATION.
    return s.NGENERATION == sector_.NGENERATION && total(s) == total(sector_);
}

QList<oLinePath> RouteNames::lines(const LinePathArray& a, const Names& names, const QString& key)
{
    QList<oLinePath> out;
    // An unknown name gives an empty list. The key must already be in the form the index was built
    // with.
    for (qsizetype i : names.value(key))
        out.append(a.at(i));
    return out;
}

QList<oGeoPos> RouteNames::starts(const LinePathArray& a, const Names& names, const QString& key)
{
    QList<oGeoPos> out;
    for (qsizetype i : names.value(key))
        out.append(a[i].FRGEO());
    return out;
}

RouteNames::RouteNames(const oSector& source)
    : sector_(source)
{
    const oSector& sector = sector_;
    for (qsizetype i = 0; i < sector.LAIRP.size(); ++i)
        airports_[sector.LAIRP[i].CDESC].append(i);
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
    for (const LinePathArray* items : { &sector.LFIX, &sector.LNDB, &sector.LVOR }) {
        // insert() replaces the value of an equal key, which gives the stated preference: a fix
        // and a VOR at 50.0/8.0 leave the VOR.
        QHash<QPair<double, double>, At> own;
        for (qsizetype i = 0; i < items->size(); ++i)
            own.insert({ (*items)[i].FRLAT, (*items)[i].FRLON }, At { items, i });
        for (auto it = own.cbegin(); it != own.cend(); ++it)
            at_.insert(it.key(), it.value());
    }
}

bool RouteNames::navaidAt(const oGeoPos& pos, oLinePath& out) const
{
    // Coordinates must be equal as numbers; there is no tolerance. On a miss, out stays untouched.
    const auto it = at_.constFind({ pos.LAT, pos.LON });
    if (it == at_.cend())
        return false;
    out = it->array->at(it->index);
    return true;
}

} // namespace kelm
