#include "radar/traffichits.h"

#include "radar/trafficpainter.h"
#include "traffic/traffictable.h"

namespace kelm {

namespace {

void setPath(oLinePath& r, const QRectF& rect)
{
    r.FRX = rect.left();
    r.FRY = rect.top();
    r.TOX = rect.right();
    r.TOY = rect.bottom();
}

void setLine(oLinePath& r, const QRectF& rect)
{
    r.FRGEO.NCX = rect.left();
    r.FRGEO.NCY = rect.top();
    r.TOGEO.NCX = rect.right();
    r.TOGEO.NCY = rect.bottom();
}

} // namespace

void recordTrafficHits(TrafficTable& table, const TrafficScreen& screen)
{
    for (oTraffic& t : table)
        t.LPAINTED = false;
    for (const TrafficScreenEntry& e : screen.drawn) {
        // Only what this table's paint drew (a table changed since has nothing to record).
        if (e.index < 0 || e.index >= table.size() || &table[e.index] != e.traffic)
            continue;
        oTraffic& t = table[e.index];
        t.LPAINTED = true;
        setPath(t.RPOSMDL, e.symbol);
        setPath(t.RPOSLBL, e.callsign);
        t.RPOSLABLINE.FRX = e.leaderEnd.x();
        t.RPOSLABLINE.FRY = e.leaderEnd.y();
        setLine(t.RPOSALT, e.altitude);
        setLine(t.RPOSSPD, e.speed);
        setLine(t.RPOSWP, e.waypoint);
    }
    for (qsizetype i : screen.standby)
        if (i >= 0 && i < table.size())
            table[i].LVIS = false;
    table.moveSelectedLast();
}

} // namespace kelm
