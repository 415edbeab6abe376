#pragma once
// What of the preferences and the session the background map depends on: the layer flags,
// fonts and ranges, and who is online for the sector fills. A plain value: the cached map is
// reused while it compares equal.
#include <QString>
#include <QStringList>

#include "profile/preferences.h"

namespace kelm {

// The layers (oLayerFlags, the same record as in the preferences), then fonts and ranges.
struct MapSettings : oLayerFlags {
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

    // The map of an inset radar: its own zoom limits for some layers, no range rings, no
    // default centre mark, no fill of the own sector and no polygon-file override; the runway
    // centre lines of the sector file follow LRUNWAYC.
    bool inset = false;

    bool operator==(const MapSettings&) const = default;
};

MapSettings mapSettings(const oPreferences& prefs);

} // namespace kelm
