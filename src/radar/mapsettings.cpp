/*
 * Copies the map's preferences into a MapSettings value; station, connection and inset fields keep
 * their defaults.
 */
#include "radar/mapsettings.h"

namespace kelm {

MapSettings mapSettings(const oPreferences& p)
{
    MapSettings s;
    static_cast<oLayerFlags&>(s) = p;
    s.NNAVFNT = p.NNAVFNT;
    s.CNAVFNT = p.CNAVFNT;
    s.NMOUSERANGE = p.NMOUSERANGE;
    s.NRDRRNGH = p.NRDRRNGH;
    s.NRANGER = p.NRANGER;
    s.NRDRROT = p.NRDRROT;
    return s;
}

} // namespace kelm
