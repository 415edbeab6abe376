#pragma once
// After a paint of a view: where each aircraft was drawn goes into the view's screen index
// (symbol, label and label-line boxes, the leader's end, LPAINTED, the draw order) for the mouse
// code. The traffic table is not written: the secondary targets the paint found on standby are
// returned, for the traffic hub to take off the picture.
#include <QStringList>

namespace kelm {

class TrafficScreenIndex;
class TrafficTable;
struct TrafficScreen;

QStringList recordTrafficHits(TrafficScreenIndex& index, const TrafficTable& table, const TrafficScreen& screen);

} // namespace kelm
