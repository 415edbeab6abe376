#pragma once
// The keyboard table of the radar view: which action a key with its modifiers runs. Rows are
// tested in order and the first match wins; "exact" rows need exactly the modifiers named,
// "held" rows need at least them.
#include <Qt>
#include <QtGlobal>

namespace kelm {

struct KeyAction {
    enum Kind {
        None,
        TrafficRoutes, // Tab: show or hide the planned routes of the selected aircraft
        Home,          // F2: the home view
        Menu,          // a menu entry by its tag (F1 sector, F3 supervisor, F4 save, F5 colours, ...)
        FlightPlan,    // F8: the flight plan window
        Group,         // a toggle-bar group button by its tag
        Toggle,        // a display toggle by its tag
        Inset,         // an inset button by its tag (71 ... 78)
        LabelAuto,     // Ctrl+Shift+L: the selected aircraft's label is placed automatically again
    };
    Kind kind = None;
    int tag = -1;
    bool shift = false; // Shift was held: the toggle's Shift variant runs

    bool operator==(const KeyAction&) const = default;
};

KeyAction keyAction(int key, Qt::KeyboardModifiers modifiers);

// The key as the table means it: with Ctrl held, a key of the digit row is its digit whatever
// the keyboard layout prints on it (AZERTY gives "&" for the 1 key, QWERTZ "§" for Shift+3),
// taken from the physical key (nativeScanCode: X11/Wayland key code, Windows scan code; 0 when
// not known, and then the key stays as it is).
int layoutFreeKey(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode);

} // namespace kelm
