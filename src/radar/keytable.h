#pragma once
// The keyboard table of the radar view: which action a key with its modifiers runs. Rows are
// tested in order and the first match wins; "exact" rows need exactly the modifiers named,
// "held" rows need at least them.
#include <Qt>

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
    };
    Kind kind = None;
    int tag = -1;
    bool shift = false; // Shift was held: the toggle's Shift variant runs

    bool operator==(const KeyAction&) const = default;
};

KeyAction keyAction(int key, Qt::KeyboardModifiers modifiers);

} // namespace kelm
