#pragma once
// What of the preferences and the session the background map depends on: the layer flags,
// fonts and ranges, and who is online for the sector fills. A plain value: the cached map is
// reused while it compares equal.
#include <QString>
#include <QStringList>

#include "profile/preferences.h"

namespace kelm {

struct MapSettings {
    bool LCOAST = true, LAIRP = true, LRUNWAY = true, LTAXI = true, LRUNWAYC = true, LRWCI = true,
         LTAXIC = true, LTAXIL = true, LSTOP = true, LAPPR = true, LPIER = true, LBUILD = true,
         LPROHIB = true, LDANGER = true, LRESTRIC = true, LGATE = true;
    bool LVOR = true, LNDB = true, LFIX = true, LVORL = true, LNDBL = true, LFIXL = true;
    bool LARTCC = true, LARTCCH = true, LARTCCL = true, LAWLOW = true, LAWHIGH = true;
    bool LATCONL = true, LATCSELF = false;
    bool LRANGER = true, LFREQ = true, LSHORTFIX = false;
    bool LVFR = true, LMRV = true, LVFRRTE = true;
    bool LPRMOUNAV = true, LPOLYFILE = true, LVECT = true, LANCHOR = false;
    qint32 NNAVFNT = 8;
    QString CNAVFNT;
    qint32 NMOUSERANGE = 15;
    qint32 NRDRRNGH = 200;
    qint32 NRANGER = 20;
    qint32 NRDRROT = 0;

    // Sector fills of stations online: the call signs of the ATC stations that are
    // transmitting, the own call sign and whether this client is connected.
    QStringList atcOnline;
    QString ownCallsign;
    bool connected = false;

    bool operator==(const MapSettings&) const = default;
};

MapSettings mapSettings(const oPreferences& prefs);

} // namespace kelm
