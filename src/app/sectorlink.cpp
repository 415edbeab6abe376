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
    s.CIN = c.profile().RCPROF.CIN;
    s.NRWCTR = c.profile().RCPREF.NRWCTR;
    s.NVECTINTD = c.profile().RCPREF.NVECTINTD;
    s.NVECTINTA = c.profile().RCPREF.NVECTINTA;
    s.NVECTBL = c.profile().RCPREF.NVECTBL;
    return s;
}

} // namespace

void linkProfileToSector(Client& client)
{
    Client* c = &client;
    ProfileLinks& links = client.profile().profileLinks;
    links.sectorLoaded = [c] { return !c->sector().RSECTOR.CFILE.isEmpty(); };
    // Loading a sector (from the chooser or a profile naming another one) replaces the picture:
    // traffic and the ATC list belong to the old sector and empty at once, even when the new
    // file is rejected; while connected they refill from the next reports.
    links.loadSector = [c](const QString& path, int rotation) {
        c->traffic().emptyTable();
        c->comms().clearAtc();
        c->sector().sectorLoader().load(path, parseSettings(*c, rotation));
        return true;
    };
    links.reparseSector = [c](int rotation) { c->sector().sectorLoader().reparse(parseSettings(*c, rotation)); };
    links.airportChoices = [c] { return airportChoicesText(c->sector().RSECTOR.AAIRP); };
    links.rebuildRunwayLines = [c] {
        if (!c->sector().RSECTOR.AAIRP.isEmpty())
            PSETRWCENTLN(c->sector().RSECTOR, parseSettings(*c, c->profile().RCPREF.NRDRROT).runwayLines());
    };
    links.profilePicked = [c] {
        for (oAirport& ap : c->sector().RSECTOR.AAIRP) {
            for (oRunWay& rw : ap.ARW)
                rw.LARR = rw.LDEP = false;
            const oAPCtrl saved = FCHECKCTRAP(c->profile().RCPROF.CIN, ap.ICAO);
            ap.LCTRL = saved.LCTR;
            ap.LAUTRW = saved.LRWACT;
        }
        // The active runways are chosen anew from the METARs by the weather part.
        c->profile().notifyPreferencesChanged();
    };

    // A sector read to the end is the one in use and the one the profile names.
    QObject::connect(&client.sector().sectorLoader(), &SectorLoader::finished, &client, [c](bool ok, const QString& path) {
        if (!ok || path.isEmpty())
            return;
        c->profile().RCFILES.CSECTOR = path;
        c->profile().RCPROF.RFL.CSECTOR = path;
    });
}

} // namespace kelm
