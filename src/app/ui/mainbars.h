#pragma once
// Puts the menu bar and the display toggle bar into the main window and wires them to the
// radar view: its function keys and shortcuts press their entries and toggles, a press on the
// map closes the drop-down lists, a new layout of the window lays the bars out again.
#include <QObject>

namespace kelm {

class MenuBar;
class PrefBar;
class RadarView;
class TfH;

struct MainBars {
    MenuBar* menu = nullptr;
    PrefBar* prefs = nullptr;

    static MainBars install(TfH& window, RadarView& view);
};

} // namespace kelm
