#pragma once
// The demo sector, colours and preferences the painting benchmarks draw with, loaded once per
// program, and aircraft spread at random over a view of it.
#include <QDir>
#include <QImage>
#include <QRandomGenerator>
#include <QRectF>

#include <memory>
#include <vector>

#include "profile/colorfile.h"
#include "profile/preferences.h"
#include "geo/geodesy.h"
#include "radar/viewtransform.h"
#include "sector/sectorloader.h"

namespace kelm::bench {

struct DemoScene {
    oSector sector;
    oColorScheme colors;
    oPreferences prefs;
};

// The bundled demo sector (Amsterdam) and its colour file, read as the client reads them.
inline void loadDemoSector(oSector& sector, oColorScheme& colors)
{
    const QString root = QStringLiteral(KELM_SOURCE_DIR "/data/demo");
    QList<oATCFreq> freq;
    SectorLoader loader(sector, freq);
    loader.setSectorDir(root + QStringLiteral("/SectorFiles"));
    loader.load(root + QStringLiteral("/SectorFiles/Amsterdam.ksx"), SectorParseSettings {});
    loader.waitForIdle(120000);
    FLDCLRS(root + QStringLiteral("/ColorSchemes/Demo.clr"), colors);
}

inline const DemoScene& demoScene()
{
    static std::unique_ptr<DemoScene> d;
    if (!d) {
        d = std::make_unique<DemoScene>();
        loadDemoSector(d->sector, d->colors);
        d->prefs.CAIRCFNT = QStringLiteral("DejaVu Sans Mono");
        d->prefs.NACSPVCT = 1;
        d->prefs.NTRAFHYSDOTS = 10;
        d->prefs.NRDRRNGH = 400;
        d->prefs.LPRMOUNAV = false;
    }
    return *d;
}

// Where an aircraft of the benchmark flies: a start, a heading, a level and a speed.
struct Plan {
    oGeoPos pos;
    double hdg;
    int alt, speed;
};

// n aircraft at random (always the same) over what the view shows.
inline std::vector<Plan> spreadOver(const DemoScene& d, const ViewTransform& view, int n)
{
    QRandomGenerator rng(7);
    const QRectF map = view.visibleMapRect();
    std::vector<Plan> plans;
    plans.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const double u = map.left() + rng.bounded(map.width()), v = map.top() + rng.bounded(map.height());
        Plan pl;
        pl.pos.LAT = d.sector.RGEO.LAT - (v - kMapCentre) / d.sector.MAP_VERTICAL_RATIO;
        pl.pos.LON = d.sector.RGEO.LON + (u - kMapCentre) / d.sector.MAP_HORIZONTAL_RATIO;
        pl.hdg = rng.bounded(360.0);
        pl.alt = 3000 + int(rng.bounded(35)) * 1000;
        pl.speed = 250 + int(rng.bounded(200));
        plans.push_back(pl);
    }
    return plans;
}

// With KELM_BENCH_FRAMES naming a folder, the first frames a benchmark paints are written there,
// so the pictures of two builds can be compared pixel by pixel (a change for speed must not
// change a pixel). Returns whether frames are wanted.
inline bool framesWanted()
{
    return qEnvironmentVariableIsSet("KELM_BENCH_FRAMES");
}
inline void saveFrame(const QImage& frame, const QString& name)
{
    const QString dir = qEnvironmentVariable("KELM_BENCH_FRAMES");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    frame.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace kelm::bench
