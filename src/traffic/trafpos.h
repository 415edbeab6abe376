#pragma once
// One position report of an aircraft, as received ("@") or as displayed after the refresh.
#include <QString>

#include "geo/geopos.h"

namespace kelm {

struct oTrafPos {
    QString SQKID;    // transponder mode letter: "S" standby, "Y" ident, else normal (1 character)
    qint32 NALT = 0;  // feet, as displayed (pressure altitude applied above the transition altitude)
    qint32 NSPD = 0;  // ground speed, knots
    qint32 NBNK = 0;  // bank, raw 10-bit value of the packed field
    qint32 NVS = 0;   // vertical speed, feet per minute (computed by the refresh)
    qint32 NPTCH = 0; // pitch from the packed field
    qint32 NHDG = 0;  // heading, whole degrees 0..360
    double NTRC = 0;  // track in degrees from the history; 0 until known
    oGeoPos RGEO;     // only LAT and LON are set
    QString CSSR;     // squawk, at least 4 digits (at most 6 characters)
    qint64 NTM = 0;   // reception time, milliseconds since the epoch (0 = none)
    QString CPS;      // the packed field as 32 characters "0"/"1", most significant bit first
    bool LONGR = false; // on the ground
};

} // namespace kelm
