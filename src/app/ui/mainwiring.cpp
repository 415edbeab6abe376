/*
 * Builds the parts of the main window in one pass and returns pointers to four of them. The radar
 * view comes first because the overlay, the bars, the map tools and the insets are installed on
 * it, and the bars come before the windows that take the menu bar. After that, toggle presses
 * travel by signal from the display bar to its receivers.
 */
#include "app/ui/mainwiring.h"

#include <QDesktopServices>

#include "app/ui/mainbars.h"
#include "app/ui/prefbar.h"
#include "app/ui/tfh.h"
#include "comms/ui/commswindows.h"
#include "net/ui/tflines.h"
#include "radar/ui/insets.h"
#include "radar/ui/maptools.h"
#include "radar/ui/radarview.h"
#include "radar/ui/trafficoverlay.h"
#include "sector/ui/tfairport.h"

namespace kelm {

MainWiring wireMainWindow(TfH& window)
{
    MainWiring w;
    // The voice client's address opens in the desktop's handler (every sign-on, the automatic
    // one of --connect included).
    window.client().session().hooks().openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    w.radar = RadarView::install(window);
    w.traffic = TrafficOverlay::install(*w.radar, window);
    const MainBars bars = MainBars::install(window, *w.radar);
    w.menu = bars.menu;
    w.prefs = bars.prefs;
    // This signal is connected to two receivers, here and below, so each of them gets every
    // outcome.
    QObject::connect(bars.prefs, &PrefBar::toggleRequested, w.traffic, &TrafficOverlay::toggleRequested);
    MapTools* tools = MapTools::install(*w.radar, window);
    QObject::connect(bars.prefs, &PrefBar::toggleRequested, tools, &MapTools::toggleRequested);
    InsetSet::install(*w.radar, window, *bars.prefs);
    TfAirport::install(window, *bars.menu);
    CommsWindows::install(window, *bars.menu, w.radar);
    TfLines::install(window, *bars.menu);
    return w;
}

} // namespace kelm
