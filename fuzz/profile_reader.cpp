// libFuzzer target: the profile reader must take any bytes without harm, and what it reads must
// be safe to apply: the profile's airport choices and runway line lengths go onto a sector, as
// loading a profile does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QList>

#include "profile/profilefile.h"
#include "sector/airportpost.h"
#include "sector/sectorparser.h"
#include "sector/sectorreader.h"

namespace {

// The demo sector, loaded once and cut down to what applying a profile reads: the projection,
// the variation and the airports, with one runway end that has lines. Copying the whole parsed
// sector and drawing lines for its every runway end cost most of the time per input; the lines
// of every end take the same code paths.
const kelm::oSector& appliedSector()
{
    static const kelm::oSector sector = [] {
        kelm::oSector demo;
        QList<kelm::oATCFreq> atcfreq;
        kelm::SectorReport report;
        const QString path = QStringLiteral(KELM_SOURCE_DIR "/data/demo/SectorFiles/Amsterdam.ksx");
        kelm::SectorReadOptions options;
        options.sectorDir = QStringLiteral(KELM_SOURCE_DIR "/data/demo/SectorFiles");
        if (kelm::FLDSECTOR(path, demo, atcfreq, report, options)) {
            kelm::SectorParser parser(kelm::SectorParseSettings {}, kelm::SectorParser::Options {});
            parser.PRDSECTOREXE(demo);
        }
        kelm::oSector s;
        s.AAIRP = demo.AAIRP;
        bool kept = false;
        for (kelm::oAirport& ap : s.AAIRP) {
            QList<kelm::oRunWay> ends;
            for (const kelm::oRunWay& r : std::as_const(ap.ARW)) {
                // Lines are drawn from an end with a course only.
                if (!kept && r.CRSO > 0) {
                    ends.append(r);
                    kept = true;
                }
            }
            ap.ARW = ends;
        }
        // Without a runway end the target would test nothing of the applied settings.
        if (!kept) {
            std::fprintf(stderr, "fuzz_profile_reader: the demo sector has no runway (%s)\n", qPrintable(path));
            std::abort();
        }
        // The projection and variation the runway lines are drawn with.
        s.RGEO = demo.RGEO;
        s.MAP_HORIZONTAL_RATIO = demo.MAP_HORIZONTAL_RATIO;
        s.MAP_VERTICAL_RATIO = demo.MAP_VERTICAL_RATIO;
        s.NVAR = demo.NVAR;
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
    kelm::oSector sector = appliedSector();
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
