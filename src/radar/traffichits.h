#pragma once
// After a paint of the main view: where each aircraft was drawn goes into its record (symbol,
// label and label-line boxes, the leader's end, LPAINTED) for the mouse code, a standby target's
// LVIS is cleared, and the selected aircraft goes to the end of the table (it was drawn on top).
// The painter itself only reads the table; this is the one step of a paint that writes it.
namespace kelm {

class TrafficTable;
struct TrafficScreen;

void recordTrafficHits(TrafficTable& table, const TrafficScreen& screen);

} // namespace kelm
