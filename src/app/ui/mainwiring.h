#pragma once
// The windows and bars of the main window, installed and connected to each other: what main()
// builds, and what the wiring test builds to check that nothing is left unconnected.
namespace kelm {

class MenuBar;
class PrefBar;
class RadarView;
class TfH;
class TrafficOverlay;

struct MainWiring {
    RadarView* radar = nullptr;
    TrafficOverlay* traffic = nullptr;
    MenuBar* menu = nullptr;
    PrefBar* prefs = nullptr;
};

MainWiring wireMainWindow(TfH& window);

} // namespace kelm
