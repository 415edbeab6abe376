/*
 * Turns the pixel under the mouse into positions and then into caption values. mouseReadout runs
 * first: it undoes pan, zoom and map ratio, and all later fields derive from that one position.
 * captionData only reads the stored state.
 */
#include "radar/mousereadout.h"

namespace kelm {

void mouseReadout(oMouseMove& mouse, const ViewTransform& view, const QPointF& px,
                  const MapFrame& frame, double NVAR)
{
    // Pixel y grows downwards, hence NCY - y. With T = 0, 100 pixels above NCY at Z = 50 is 2 map
    // units; a vertical ratio of 60 makes that 0.033 degrees north of the centre.
    const double lat = (view.T + (view.NCY - px.y()) / view.Z) / frame.MAP_VERTICAL_RATIO + frame.RGEO.LAT;
    const double lon = ((px.x() - view.NCX) / view.Z - view.L) / frame.MAP_HORIZONTAL_RATIO + frame.RGEO.LON;
    mouse.RGEO = FGEOTOSTR(lat, lon);
    // The map centre's own LAT/LON are 0: RGEOC equals RGEO.
    mouse.RGEOC = FGEOTOSTR(lat - 0.0, lon - 0.0);
    mouse.RQDM = FQDM(frame.RGEO, mouse.RGEO);
    // Needs RQDM from the line before. Bearing 90 with NVAR 3 and NRDRROT 10 is looked up at 77,
    // same distance.
    mouse.RGEOVAR = FGEOPOSBRGDST(frame.RGEO, mouse.RQDM.DIST, mouse.RQDM.BEAR - NVAR - frame.NRDRROT);
    mouse.NPOS = oLinePath();
    mouse.NPOS.FRGEO = mouse.NPOS.TOGEO = mouse.NPOS.FRGEOV = mouse.NPOS.TOGEOV = mouse.RGEO;
    // The mouse point is already in the display frame: its map point is the pixel's.
    const QPointF m = view.toMap(px);
    mouse.NPOS.FRX = mouse.NPOS.TOX = m.x();
    mouse.NPOS.FRY = mouse.NPOS.TOY = m.y();
    mouse.NPOS.LVIS = true;
}

CaptionData captionData(const oMouseMove& mouse, const ViewTransform& view, bool useAnchor,
                        const oGeoPos& anchor, const oGeoPos& centrePoint, const QString& callsign,
                        const QString& version)
{
    CaptionData d;
    d.version = version;
    d.callsign = callsign;
    // Each start point is paired with its own mouse position; swapping them would mix display and
    // true positions.
    const oQDM q = useAnchor ? FQDM(anchor, mouse.RGEOC) : FQDM(centrePoint, mouse.RGEOVAR);
    d.distance = q.DIST;
    d.bearing = q.BEAR;
    d.zoom = view.Z;
    const oGeoPos shown = FGEOTOSTR(mouse.RGEOVAR.LAT, normalizedLongitude(mouse.RGEOVAR.LON));
    d.clat = shown.CLAT;
    d.clon = shown.CLON;
    return d;
}

} // namespace kelm
