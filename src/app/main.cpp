// kelm-atc: the KELM ATC radar client. The working directory is the program folder that holds
// the profiles, sector files, colour schemes and sounds.
#include <QApplication>
#include <QLocale>

#include "app/ui/mainbars.h"
#include "app/ui/prefbar.h"
#include "app/ui/tfh.h"
#include "geo/vectorstate.h"
#include "radar/ui/radarview.h"
#include "radar/ui/trafficoverlay.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    kelm::clearVectorState();
    QApplication::setApplicationName(QStringLiteral("KELM ATC"));
    QApplication::setOrganizationName(QStringLiteral("KELM"));
    // "." as decimal separator whatever the user's regional settings: files and protocol depend on it.
    QLocale::setDefault(QLocale::c());

    kelm::TfH mainWindow;
    kelm::RadarView* radar = kelm::RadarView::install(mainWindow);
    kelm::TrafficOverlay* traffic = kelm::TrafficOverlay::install(*radar, mainWindow);
    const kelm::MainBars bars = kelm::MainBars::install(mainWindow, *radar);
    QObject::connect(bars.prefs, &kelm::PrefBar::toggleRequested, traffic, &kelm::TrafficOverlay::toggleRequested);
    mainWindow.show();
    return app.exec();
}
