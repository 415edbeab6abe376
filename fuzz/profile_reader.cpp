// libFuzzer target: the profile reader must take any bytes without harm, and what it reads must
// be safe to apply: the profile's airport choices and runway line lengths go onto the demo
// sector (loaded once), as loading a profile does.
#include <cstddef>
#include <cstdint>

#include <QList>

#include "profile/profilefile.h"
#include "sector/airportpost.h"
#include "sector/sectorparser.h"
#include "sector/sectorreader.h"

namespace {

const kelm::oSector& demoSector()
{
    static const kelm::oSector sector = [] {
        kelm::oSector s;
        QList<kelm::oATCFreq> atcfreq;
        kelm::SectorReport report;
        const QString path = QStringLiteral(KELM_SOURCE_DIR "/data/demo/SectorFiles/Amsterdam.ksx");
        kelm::SectorReadOptions options;
        options.sectorDir = QStringLiteral(KELM_SOURCE_DIR "/data/demo/SectorFiles");
        if (kelm::FLDSECTOR(path, s, atcfreq, report, options)) {
            kelm::SectorParser parser(kelm::SectorParseSettings {}, kelm::SectorParser::Options {});
            parser.PRDSECTOREXE(s);
        }
        return s;
    }();
    return sector;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kelm::oProfFile prof;
    kelm::oPreferences pref;
    kelm::oSndFl snd;
    kelm::parseProfile(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)),
                       kelm::ProfileData{prof, pref, snd});
    // What was read must write out again.
    const QByteArray text = kelm::formatProfile(prof, pref, snd, prof.CIN);
    if (text.isEmpty())
        return 1;

    // Applied to a loaded sector: the airport choices and the runway lines of the preferences.
    kelm::oSector sector = demoSector();
    for (kelm::oAirport& ap : sector.AAIRP) {
        const kelm::oAPCtrl saved = kelm::FCHECKCTRAP(prof.CIN, ap.ICAO);
        ap.LCTRL = saved.LCTR;
        ap.LAUTRW = saved.LRWACT;
    }
    kelm::SectorParseSettings settings;
    settings.NRDRROT = pref.NRDRROT;
    settings.CIN = prof.CIN;
    settings.NRWCTR = pref.NRWCTR;
    settings.NVECTINTD = pref.NVECTINTD;
    settings.NVECTINTA = pref.NVECTINTA;
    settings.NVECTBL = pref.NVECTBL;
    kelm::PSETRWCENTLN(sector, settings.runwayLines());
    return 0;
}
