// libFuzzer target: bytes as pilot position reports, flight plans, removals and name replies
// into the traffic table of a small world, with a refresh pass, route times and a paint of the
// result; and as a scenario file for kelm-sim's pilots, flown for a while. (Fontconfig's font
// cache that the paint sets up lives until exit: cmake/lsan_defaults.cpp excuses it.)
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

#include "profile/colorscheme.h"
#include "profile/preferences.h"
#include "profile/proffile.h"
#include "radar/trafficpainter.h"
#include "radar/trafficscreenindex.h"
#include "scenario.h"
#include "sector/sector.h"
#include "simpilot.h"
#include "traffic/route.h"
#include "traffic/traffichub.h"
#include "traffic/trafficrefresh.h"
#include "traffic/traffictable.h"
#include "traffic/trafficupdate.h"

using namespace kelm;

namespace {

struct World {
    TrafficTable table;
    oSector sector;
    oPreferences prefs;
    oProfFile prof;
    oColorScheme colors;
    TrafficEnv env;
    TrafficPainter painter;
    TrafficScreenIndex index; // the one view's label places and hit boxes
    qint64 clock = 1'700'000'000'000;

    World()
    {
        sector.RGEO.LAT = 52.3;
        sector.RGEO.LON = 4.76;
        sector.NVAR = -2;
        sector.NGENERATION = 1;
        oLinePath fix;
        fix.CDESC = QStringLiteral("SPY");
        fix.FRGEO.LAT = 52.54;
        fix.FRGEO.LON = 4.85;
        fix.TOGEO = fix.FRGEO;
        sector.LFIX.append(fix);
        prof.RCON.CALLS = QStringLiteral("EHAA_CTR");
        prefs.LANCHOR = true;
        env.ATRAF = &table;
        env.RSECTOR = &sector;
        env.RCPREF = &prefs;
        env.RCPROF = &prof;
        env.now = [this] { return clock; };
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char arg0[] = "fuzz";
    static char* argv[] = { arg0, nullptr };
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);
    static World w;

    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    int n = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (++n > 200)
            break;
        if (line.startsWith(QLatin1Char('@')))
            PANTCPTRAF(w.env, line.mid(1));
        else if (line.startsWith(QLatin1String("$FP")))
            PANTCPFLPL(w.env, line.mid(3));
        else if (line.startsWith(QLatin1String("#DP")))
            PDELTRAF(w.env, line.mid(3));
        w.clock += 700;
    }
    for (qsizetype i = 0; i < w.table.size(); ++i) {
        w.table[i].LRTPTH = true;
        w.table[i].NHALO = 3;
        w.table[i].LSEL = i == 0;
    }
    PTRAFREFR(w.env);
    QImage img(200, 150, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&img);
        ViewTransform view;
        view.setViewSize(QSizeF(200, 150));
        view.Z = 10;
        TrafficPaintState s;
        s.sector = &w.sector;
        s.prefs = &w.prefs;
        s.colors = &w.colors;
        s.ownCall = w.prof.RCON.CALLS;
        w.painter.paint(p, view, w.table, w.index, s);
    }
    if (w.table.size() > 500)
        w.table.clear();

    // The same bytes as a scenario: every flight flown for ten simulated minutes.
    const sim::Scenario sc = sim::parseScenario(text);
    for (qsizetype i = 0; i < sc.flights.size() && i < 5; ++i) {
        sim::SimPilot pilot(sc.flights.at(i), sc);
        for (int k = 0; k < 600 && pilot.advance(1.0); ++k) { }
        (void)pilot.reportLine();
    }
    return 0;
}
