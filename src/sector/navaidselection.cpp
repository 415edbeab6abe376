/*
 * Shows or hides VORs, NDBs and fixes by changing the LVIS flags in the sector's own parsed lists.
 * The toggles and the select-all each describe the wanted state as a rule per element and hand it
 * to one helper, which rebuilds the list only if some flag differs. Element order stays the same,
 * so row numbers remain valid across a change. The search only reads a list.
 */
#include "sector/navaidselection.h"

namespace kelm {

namespace {

// Sets every element's flag to shown(i, item): the array is built again with the new flags (its
// items are read-only once parsed; a selection is a rare act of the controller).
template <class F>
bool setShown(LinePathArray& list, F shown)
{
    // The first pass stops at the first difference, so an unchanged list is not rebuilt. The rule
    // runs again in the second pass and must give the same answer for the same element.
    bool any = false;
    for (qsizetype i = 0; i < list.size() && !any; ++i)
        any = shown(i, list[i]) != list[i].LVIS;
    if (!any)
        return false;
    LinePathArray rebuilt;
    rebuilt.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        SectorItem item = list[i];
        item.LVIS = shown(i, list[i]);
        // Both positions and the extra data are read separately from the item, so they must be
        // passed on too.
        const oGeoPos frv = list.FRGEOV(i);
        const oGeoPos tov = list.TOGEOV(i);
        rebuilt.append(item, list.extra(i), &frv, &tov);
    }
    list = std::move(rebuilt);
    return true;
}

} // namespace

LinePathArray& navaidList(oSector& sector, NavaidType type)
{
    switch (type) {
    case NavaidType::Vor:
        return sector.LVOR;
    case NavaidType::Ndb:
        return sector.LNDB;
    case NavaidType::Fix:
        break;
    }
    return sector.LFIX;
}

QString navaidSelectionCaption(NavaidType type)
{
    switch (type) {
    case NavaidType::Vor:
        return QStringLiteral("VORs Selection");
    case NavaidType::Ndb:
        return QStringLiteral("NDBs Selection");
    case NavaidType::Fix:
        break;
    }
    return QStringLiteral("FIXES Selection");
}

bool toggleNavaid(oSector& sector, NavaidType type, qsizetype index)
{
    LinePathArray& list = navaidList(sector, type);
    if (index < 0 || index >= list.size())
        return false;
    if (type == NavaidType::Fix && list[index].NTYPE == kFixNeverDrawn)
        return false;
    return setShown(list, [index](qsizetype i, const SectorItem& f) { return i == index ? !f.LVIS : f.LVIS; });
}

void selectAllNavaids(oSector& sector, NavaidType type, bool on)
{
    LinePathArray& list = navaidList(sector, type);
    const bool fixes = type == NavaidType::Fix;
    // With on false every flag goes off; with on true, fixes of type 0 and 3 become shown and
    // hidden.
    setShown(list, [on, fixes](qsizetype, const SectorItem& f) { return on && !(fixes && f.NTYPE >= kFixNeverDrawn); });
}

void toggleFixGroup(oSector& sector, FixGroup group)
{
    // Each member is inverted on its own, so a mixed group stays mixed. Type 2 belongs to two
    // groups: Terminal followed by Enroute leaves it as it was.
    setShown(sector.LFIX, [group](qsizetype, const SectorItem& f) {
        bool member = false;
        switch (group) {
        case FixGroup::Terminal:
            member = f.NTYPE == 1 || f.NTYPE == 2;
            break;
        case FixGroup::Enroute:
            member = f.NTYPE == 0 || f.NTYPE == 2;
            break;
        case FixGroup::Boundary:
            member = f.LBOUND;
            break;
        }
        return member ? !f.LVIS : f.LVIS;
    });
}

qsizetype findNavaid(const LinePathArray& list, const QString& text)
{
    if (list.isEmpty())
        return -1;
    if (text.isEmpty())
        return 0;
    // No early exit: with matches at rows 2 and 7 the result is 7.
    qsizetype found = -1;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].CDESC.startsWith(text, Qt::CaseInsensitive))
            found = i;
    return found;
}

} // namespace kelm
