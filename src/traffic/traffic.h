#pragma once
// One aircraft of the traffic table (ATRAF).
#include <QList>
#include <QString>

#include <bit>

#include "geo/geodesy.h"
#include "geo/linepath.h"
#include "traffic/flplan.h"
#include "traffic/trafhistory.h"
#include "traffic/traflbl.h"
#include "traffic/trafpos.h"

namespace kelm {

// A geodesic kept with the ends it was computed for, so that a later computation between the
// same ends (bit for bit) takes it instead.
struct KeptQdm {
    double fromLat = 0, fromLon = 0, toLat = 0, toLon = 0;
    bool valid = false;
    oQDM qdm;

    bool keptFor(const oGeoPos& from, const oGeoPos& to) const
    {
        auto same = [](double a, double b) { return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b); };
        return valid && same(fromLat, from.LAT) && same(fromLon, from.LON) && same(toLat, to.LAT) && same(toLon, to.LON);
    }
};

inline constexpr int kCallMax = 15;
inline constexpr int kCompanyMax = 30;

struct oTraffic {
    bool LVIS = false;    // shown on the radar (inside the secondary coverage or owned)
    bool LSEL = false;    // selected by the controller
    bool LALRT = false;   // in conflict with another traffic
    bool LRTPTH = false;  // show the route path
    bool LVISPSR = false; // inside the primary coverage
    bool LDUPE = false;   // another visible traffic squawks the same code
    QString CCALL;        // call sign, the key (at most 15)
    QString CCOMPANY;     // radio call name of the operator (at most 30)
    QString CNM;          // pilot's full name
    qint32 NRATE = 0;     // pilot rating
    qint32 FLAGS = 0;     // pressure-altitude difference of the last report, feet
    oLinePath NPOS;       // current position: both ends the position, projected
    oLinePath NSPV;       // speed vector
    QList<oLinePath> ARTPATH; // route path from the flight plan
    // Where a view starts this aircraft's label: the angle a view's NLNANG takes when the view
    // meets it (the first report's heading + 90). Each view keeps its own label place.
    double labelStartAngle = 0;
    qint32 NRINGS = 0;    // rings around the target, 0..6
    qint32 NHALO = 0;     // halo step 0..10; 0 on the ground
    oTrafPos RPOS;        // displayed (promoted) report
    oTrafPos RPOST;       // latest received report, not yet promoted
    // Whether RPOS can start a vertical-speed interval. The first report of a new traffic may be
    // one the server replays at sign-on, received long after it was made: its reception time
    // says nothing about its altitude's age, so no rate is measured from it.
    bool LVSBASE = false;
    // Whether a refresh pass has taken a report of this traffic. Its first report is promoted as
    // it arrives, so without this the pass would leave it undrawn until the second one (the
    // whole picture a server sends at sign-on would stay blank for a report interval).
    bool LREFRESHED = false;
    TrafHistory AHIS;     // position history, element 0 newest
    oFlPlan RFP;          // flight plan
    qint32 NPSIT = 3;     // 1 departure, 2 arrival, 3 other
    oQDM RQDMCTR;         // distance and bearing from the station's centre point
    // The map centre to NPOS's position, from NPOS's last projection: the next refresh pass
    // measures RQDMCTR to that same position, usually from the same centre.
    KeptQdm NPOSQDM;
    oTrafLbl RLBL;        // label and coordination data
};

} // namespace kelm
