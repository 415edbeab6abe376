#include "radar/traffichits.h"

#include "radar/trafficmouse.h"
#include "radar/trafficpainter.h"
#include "radar/trafficscreenindex.h"
#include "traffic/traffictable.h"

namespace kelm {

namespace {

// The hover mark (LVIS) is the mouse code's and stays.
void setBox(oScreenBox& r, const QRectF& rect)
{
    r.FRX = rect.left();
    r.FRY = rect.top();
    r.TOX = rect.right();
    r.TOY = rect.bottom();
}

} // namespace

QStringList recordTrafficHits(TrafficScreenIndex& index, const TrafficTable& table, const TrafficScreen& screen)
{
    index.sync(table);
    for (qsizetype i = 0; i < table.size(); ++i)
        index.row(i).LPAINTED = false;
    for (const TrafficScreenEntry& e : screen.drawn) {
        // Only what this table's paint drew (a table changed since has nothing to record).
        if (e.index < 0 || e.index >= table.size() || &table[e.index] != e.traffic)
            continue;
        TrafficViewEntry& v = index.row(e.index);
        v.LPAINTED = true;
        setBox(v.RPOSMDL, e.symbol);
        setBox(v.RPOSLBL, e.callsign);
        v.RPOSLABLINE.FRX = e.leaderEnd.x();
        v.RPOSLABLINE.FRY = e.leaderEnd.y();
        setBox(v.RPOSALT, e.altitude);
        setBox(v.RPOSSPD, e.speed);
        setBox(v.RPOSWP, e.waypoint);
    }
    index.setTopmostFirst(topmostFirst(screen));
    QStringList standby;
    for (qsizetype i : screen.standby)
        if (i >= 0 && i < table.size() && table[i].LVIS)
            standby << table[i].CCALL;
    return standby;
}

} // namespace kelm
