#pragma once
// Flight plans and routes: the "$FP" handler (PANTCPFLPL), the route path of a traffic built
// from its route text and the sector's navigation data (PSETROUTE), and the estimated times
// over its points (PSETRTM).
#include <QString>

#include "traffic/trafficenv.h"

namespace kelm {

// Stores the flight plan of an existing traffic, its operator name and SELCAL, and rebuilds its
// route. A plan for a call sign that is not in the table stores nothing.
oTraffic* PANTCPFLPL(const TrafficEnv& env, const QString& text);

void PSETROUTE(const TrafficEnv& env, const QString& call);
void PSETROUTE(const TrafficEnv& env, oTraffic& t);

void PSETRTM(const TrafficEnv& env, const QString& call);
void PSETRTM(const TrafficEnv& env, oTraffic& t);

// The highest group of route points kept (points of later groups are dropped).
inline constexpr int kRouteGroups = 50;

} // namespace kelm
