#include "app/sectorlink.h"

#include "app/client.h"
#include "sector/airportpost.h"
#include "sector/sectorparser.h"

namespace kelm {

namespace {

SectorParseSettings parseSettings(const Client& c, int rotation)
{
    SectorParseSettings s;
    s.NRDRROT = rotation;
    s.CIN = c.RCPROF.CIN;
    s.NRWCTR = c.RCPREF.NRWCTR;
    s.NVECTINTD = c.RCPREF.NVECTINTD;
    s.NVECTINTA = c.RCPREF.NVECTINTA;
    s.NVECTBL = c.RCPREF.NVECTBL;
    return s;
}

} // namespace

void linkProfileToSector(Client& client)
{
    Client* c = &client;
    ProfileLinks& links = client.profileLinks;
    links.sectorLoaded = [c] { return !c->RSECTOR.CFILE.isEmpty(); };
    // Loading a sector (from the chooser or a profile naming another one) replaces the picture:
    // traffic and the ATC list belong to the old sector and empty at once, even when the new
    // file is rejected; while connected they refill from the next reports.
    links.loadSector = [c](const QString& path, int rotation) {
        c->traffic.emptyTable();
        c->comms.clearAtc();
        c->sectorLoader().load(path, parseSettings(*c, rotation));
        return true;
    };
    links.reparseSector = [c](int rotation) { c->sectorLoader().reparse(parseSettings(*c, rotation)); };
    links.airportChoices = [c] { return airportChoicesText(c->RSECTOR.AAIRP); };
    links.rebuildRunwayLines = [c] {
        if (!c->RSECTOR.AAIRP.isEmpty())
            PSETRWCENTLN(c->RSECTOR, parseSettings(*c, c->RCPREF.NRDRROT).runwayLines());
    };
    links.profilePicked = [c] {
        for (oAirport& ap : c->RSECTOR.AAIRP) {
            for (oRunWay& rw : ap.ARW)
                rw.LARR = rw.LDEP = false;
            const oAPCtrl saved = FCHECKCTRAP(c->RCPROF.CIN, ap.ICAO);
            ap.LCTRL = saved.LCTR;
            ap.LAUTRW = saved.LRWACT;
        }
        // The active runways are chosen anew from the METARs by the weather part.
        c->notifyPreferencesChanged();
    };

    // A sector read to the end is the one in use and the one the profile names.
    QObject::connect(&client.sectorLoader(), &SectorLoader::finished, &client, [c](bool ok, const QString& path) {
        if (!ok || path.isEmpty())
            return;
        c->RCFILES.CSECTOR = path;
        c->RCPROF.RFL.CSECTOR = path;
    });
}

} // namespace kelm
