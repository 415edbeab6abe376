#pragma once
// The coded states of a traffic record, named where they are read. The record keeps its fields as
// the protocol and the files name them (NPSIT, SQKID); these say what a value means.
#include <QLatin1StringView>

#include "traffic/traffic.h"

namespace kelm {

// NPSIT: how the traffic relates to the controlled airports.
inline constexpr qint32 kSituationDeparture = 1; // departs from a controlled airport
inline constexpr qint32 kSituationArrival = 2;   // arrives at one (and is nearer to it)
inline constexpr qint32 kSituationOther = 3;     // overflies, or no flight plan

inline bool isDeparture(const oTraffic& t) { return t.NPSIT == kSituationDeparture; }
inline bool isArrival(const oTraffic& t) { return t.NPSIT == kSituationArrival; }
inline bool isOther(const oTraffic& t) { return t.NPSIT == kSituationOther; }

// SQKID: the transponder mode letter of the displayed report.
inline bool isIdenting(const oTraffic& t) { return t.RPOS.SQKID == QLatin1StringView("Y"); }
inline bool squawksStandby(const oTraffic& t) { return t.RPOS.SQKID == QLatin1StringView("S"); }

} // namespace kelm
