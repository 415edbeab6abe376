#pragma once
// The demo sector's Schiphol for the weather tests: its twelve runway ends with their courses,
// runways chosen by the wind.
#include <utility>

#include "sector/airport.h"

namespace kelm::test {

inline oAirport demoSchiphol()
{
    oAirport ap;
    ap.ICAO = QStringLiteral("EHAM");
    ap.LAUTRW = true;
    const std::pair<const char*, double> ends[] = { { "04", 41.7 }, { "22", 221.7 }, { "06", 58.2 }, { "24", 238.3 },
        { "09", 87.0 }, { "27", 267.1 }, { "18C", 183.4 }, { "36C", 3.4 }, { "18L", 183.4 }, { "36R", 3.4 },
        { "18R", 183.5 }, { "36L", 3.5 } };
    for (const auto& [id, crs] : ends) {
        oRunWay rw;
        rw.ID = QString::fromLatin1(id);
        rw.CRS = crs;
        ap.ARW.append(rw);
    }
    return ap;
}

} // namespace kelm::test
