#pragma once
// The display toggle bar as data: every toggle's tag, caption, group, hint and what a press
// does, and the look of its label for the current preferences. The bar widget and the radar's
// keyboard shortcuts both press toggles through pressToggle.
#include <QString>
#include <span>

#include "profile/preferences.h"

namespace kelm {

enum class ToggleGroup { Buttons, Inset, Traffic, Geo, Nav };

enum class ToggleKind {
    GroupButton,  // shows or hides a group panel
    Inset,        // inset window n (Shift: store the current view in it)
    Flag,         // inverts one preference flag
    FlagOrShift,  // without Shift one flag (label colour), with Shift another (underline)
    Navaid,       // without Shift a flag, with Shift the navaid selection window of a type
    Labels,       // "N": LVORL, and LNDBL / LFIXL take its new value
    DefineArea,   // without Shift LDEFAREA, with Shift the areas manager
    SpeedVector,  // NACSPVCT := the caption's minutes
    TrafficOp,    // acts on the selected aircraft (label distance, halo, rings)
    ClearRoutes,  // "CLR": routes, SIDs and STARs off
};

struct ToggleDef {
    int tag;
    const char* caption;
    ToggleGroup group;
    const char* hint;
    ToggleKind kind;
    bool oPreferences::*flag = nullptr;      // the flag (or the non-Shift flag)
    bool oPreferences::*shiftFlag = nullptr; // the Shift flag (FlagOrShift)
    int value = 0; // speed-vector minutes, inset number, navaid selection type, group panel
};

// All toggles, group by group in bar order (buttons, inset, traffic, geo, nav).
std::span<const ToggleDef> toggleDefs();
const ToggleDef* toggleDef(int tag);

// What a press asks of other parts once the preferences are changed.
struct ToggleOutcome {
    enum Request {
        None,
        ShowGroup,         // value: the group panel to show or hide
        Inset,             // value: inset number 1...8; shift: store the current view
        NavaidSelection,   // value: type 0 VOR, 1 NDB, 2 fix
        AreasManager,
        SpeedVectors,      // the speed vectors of all aircraft are to be recomputed
        LabelFurther,      // selected aircraft: label distance, halo and rings
        LabelCloser,
        HaloUp,
        HaloDown,
        RingAdd,
        RingRemove,
        ClearRoutes,       // aircraft routes off (SIDs and STARs are done here)
    };
    Request request = None;
    int value = 0;
    bool shift = false;
    bool preferencesChanged = false; // a flag changed: a repaint and the labels' look
    bool repaintNow = false;         // the table says "repaint"
};

// Presses the toggle `tag` with or without Shift on the preferences.
ToggleOutcome pressToggle(oPreferences& prefs, int tag, bool shift);

// The label's state: on (white) or off (grey), and underlined for the Shift flag. For toggles
// whose state is not a flag (groups, insets, actions) `on` is the given default.
struct ToggleLook {
    bool on = true;
    bool underline = false;
};
ToggleLook toggleLook(const oPreferences& prefs, int tag, bool defaultOn = true);

// Label colours of the bar ($BBGGRR).
inline constexpr quint32 kToggleOn = 0xFFFFFF;
inline constexpr quint32 kToggleOff = 0x949494;

// Layout of the bar: one row when it is wide enough for the group button panel and every
// visible group, else two rows with the inset and geo groups on the first (after the group
// buttons) and the traffic and nav groups on the second from the left edge.
struct PrefBarLayout {
    int height = 0;
    // Left / top of the panels in the order inset, traffic, geo, nav (for visible panels).
    int left[4] = {0, 0, 0, 0};
    int top[4] = {0, 0, 0, 0};
    bool twoRows = false;
};
PrefBarLayout layoutPrefBar(int barWidth, int buttonsWidth, const int widths[4], const bool visible[4], int rowHeight);

} // namespace kelm
