/*
 * Applies the toggle bar's steps to a whole traffic table. Each editing function walks the rows
 * once, writes the record in place and reports whether a value moved, so that the caller decides
 * on signals and repaint. Speed vectors are handed on to PTRAFSPDVCT row by row.
 */
#include "traffic/trafficdisplayops.h"

#include "traffic/traffictable.h"
#include "traffic/trafficupdate.h"

namespace kelm {

bool trafficHalo(TrafficTable& table, bool up)
{
    bool changed = false;
    for (qsizetype i = 0; i < table.size(); ++i) {
        oTraffic& t = table[i];
        if (!t.LSEL)
            continue;
        const qint32 before = t.NHALO;
        // From 0 the steps up run 4, 5, 6 and on to 10, where the minimum yields 10 again and the
        // comparison below finds no change. Stepping down ignores LONGR.
        if (up && !t.RPOS.LONGR)
            t.NHALO = t.NHALO <= 0 ? 4 : std::min(10, t.NHALO + 1);
        else if (!up && t.NHALO > 0)
            --t.NHALO;
        changed = changed || t.NHALO != before;
    }
    return changed;
}

bool trafficRings(TrafficTable& table, bool add)
{
    bool changed = false;
    for (qsizetype i = 0; i < table.size(); ++i) {
        oTraffic& t = table[i];
        if (!t.LSEL)
            continue;
        if (add && t.NRINGS < 6) {
            ++t.NRINGS;
            changed = true;
        } else if (!add && t.NRINGS > 0) {
            --t.NRINGS;
            changed = true;
        }
    }
    return changed;
}

void trafficSpeedVectors(const TrafficEnv& env)
{
    if (!env.ATRAF)
        return;
    for (qsizetype i = 0; i < env.ATRAF->size(); ++i)
        PTRAFSPDVCT(env, (*env.ATRAF)[i]);
}

bool trafficRoutesToggle(TrafficTable& table)
{
    bool changed = false;
    for (qsizetype i = 0; i < table.size(); ++i)
        if (table[i].LSEL) {
            table[i].LRTPTH = !table[i].LRTPTH;
            changed = true;
        }
    return changed;
}

bool trafficRoutesOff(TrafficTable& table)
{
    bool changed = false;
    for (qsizetype i = 0; i < table.size(); ++i) {
        // The flag is read before the next line clears it.
        changed = changed || table[i].LRTPTH;
        table[i].LRTPTH = false;
    }
    return changed;
}

} // namespace kelm
