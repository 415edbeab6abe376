/*
 * Looks up navigation items by name or by position across VOR, NDB, fix and VFR arrays, in that
 * order of preference, with the last duplicate in an array winning. The free functions scan the
 * arrays on each call, while NavaidIndex loads the names into hashes once and answers name queries
 * with the same precedence. Stored names are trimmed and upper-cased for comparison; the caller's
 * text is upper-cased for the VFR step alone.
 */
#include "geo/navaidlookup.h"

namespace kelm {

namespace {

bool isAsciiOnly(QStringView s)
{
    for (const QChar c : s) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

char16_t asciiUpper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}

// Whether key equals name trimmed and upper-cased, without building that text for the
// usual plain-ASCII names.
bool matchesStoredName(QStringView key, const QString& name)
{
    const QStringView n = QStringView(name).trimmed();
    // Upper-casing can change the length outside ASCII, as ß becomes SS, so the length test and
    // the character loop below hold for ASCII names only.
    if (!isAsciiOnly(n))
        return key == n.toString().toUpper();
    if (n.size() != key.size())
        return false;
    for (qsizetype i = 0; i < n.size(); ++i) {
        if (key[i].unicode() != asciiUpper(n[i].unicode()))
            return false;
    }
    return true;
}

// The last element of the array whose name matches; nullptr when none.
const oLinePath* lastMatch(QStringView key, const QVector<oLinePath>& items)
{
    const oLinePath* found = nullptr;
    for (const oLinePath& item : items) {
        if (matchesStoredName(key, item.CDESC))
            found = &item;
    }
    return found;
}

// Coordinates must be exactly equal, with no tolerance, so a position that was recomputed or
// rounded may find nothing.
const oLinePath* lastAt(const oGeoPos& pos, const QVector<oLinePath>& items)
{
    const oLinePath* found = nullptr;
    for (const oLinePath& item : items) {
        if (item.FRGEO.LAT == pos.LAT && item.FRGEO.LON == pos.LON)
            found = &item;
    }
    return found;
}

QString storedKey(const QString& name)
{
    return name.trimmed().toUpper();
}

} // namespace

oGeoPos FFINDPATHFROMTEXT(const QString& CTXT, const QVector<oLinePath>& LVOR,
                          const QVector<oLinePath>& LNDB, const QVector<oLinePath>& LFIX,
                          const QVector<oLinePath>& LVFR)
{
    // An empty key would otherwise match an item whose name is blank.
    if (CTXT.isEmpty())
        return oGeoPos();
    const oLinePath* found = lastMatch(CTXT, LVOR);
    if (!found)
        found = lastMatch(CTXT, LNDB);
    if (!found)
        found = lastMatch(CTXT, LFIX);
    // The key spy can match an item named Spy here, but not in the three arrays above, where the
    // key stays as given.
    if (!found)
        found = lastMatch(CTXT.toUpper(), LVFR);
    return found ? found->FRGEO : oGeoPos();
}

oLinePath FFINDLINEFROMPOS(const oLinePath& CLN, bool LVFR, const QVector<oLinePath>& AVOR,
                           const QVector<oLinePath>& ANDB, const QVector<oLinePath>& AFIX,
                           const QVector<oLinePath>& AVFR)
{
    const oLinePath* found = lastAt(CLN.FRGEO, AVOR);
    if (!found)
        found = lastAt(CLN.FRGEO, ANDB);
    if (!found)
        found = lastAt(CLN.FRGEO, AFIX);
    if (!found && LVFR)
        found = lastAt(CLN.FRGEO, AVFR);
    if (found)
        return *found;
    // With no match the caller gets its own line back, with CDESC emptied and the other fields
    // kept.
    oLinePath r = CLN;
    r.CDESC.clear();
    return r;
}

NavaidIndex::NavaidIndex(const QVector<oLinePath>& LVOR, const QVector<oLinePath>& LNDB,
                         const QVector<oLinePath>& LFIX, const QVector<oLinePath>& LVFR)
{
    // Least preferred first, so that a VOR overrides an NDB of the same name, an NDB a fix,
    // and within one array the later element the earlier one.
    for (const QVector<oLinePath>* items : {&LFIX, &LNDB, &LVOR}) {
        QHash<QString, oGeoPos> own;
        for (const oLinePath& item : *items)
            own.insert(storedKey(item.CDESC), item.FRGEO);
        for (auto it = own.cbegin(); it != own.cend(); ++it)
            m_named.insert(it.key(), it.value());
    }
    // Kept apart from m_named because find upper-cases the key for this hash alone and consults it
    // last.
    for (const oLinePath& item : LVFR)
        m_vfr.insert(storedKey(item.CDESC), item.FRGEO);
}

oGeoPos NavaidIndex::find(const QString& CTXT) const
{
    if (CTXT.isEmpty())
        return oGeoPos();
    auto it = m_named.constFind(CTXT);
    if (it != m_named.cend())
        return it.value();
    it = m_vfr.constFind(CTXT.toUpper());
    if (it != m_vfr.cend())
        return it.value();
    return oGeoPos();
}

} // namespace kelm
