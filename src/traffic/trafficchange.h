#pragma once
// What a change of one traffic record touched: the `what` of TrafficHub::changed, a bit each, so
// a listener refreshes only what it shows. Commands added to the hub add their bit here.
#include <QtGlobal>

namespace kelm::TrafficWhat {

inline constexpr quint32 Report = 1u << 0;     // a position report was taken (RPOST, NRATE)
inline constexpr quint32 FlightPlan = 1u << 1; // RFP, CCOMPANY
inline constexpr quint32 Name = 1u << 2;       // CNM
inline constexpr quint32 Owner = 1u << 3;      // RLBL.OWNBY
inline constexpr quint32 Transfer = 1u << 4;   // RLBL.TRANS
inline constexpr quint32 Clearance = 1u << 5;  // RLBL.CALT, CSPD, CWP, CSSR
inline constexpr quint32 Selection = 1u << 6;  // LSEL
inline constexpr quint32 Display = 1u << 7;    // NHALO, NRINGS, LRTPTH, NSPV, route times
inline constexpr quint32 Visibility = 1u << 8; // LVIS

} // namespace kelm::TrafficWhat
