/*
 * Presses display toggles and works out how their labels and panels look, without touching a
 * widget. One static table drives it: toggleDef finds the entry for a tag, pressToggle switches on
 * the entry's kind to change the preferences, and toggleLook reads the same flags back, so press
 * and label agree on which flag a tag means. pressToggle does half of the work itself and returns
 * the rest as a ToggleOutcome, which the caller has to carry out. layoutPrefBar stands apart from
 * the table and computes panel positions from widths and visibility alone.
 */
#include "app/toggletable.h"

#include <vector>

namespace kelm {

namespace {

using P = oPreferences;
using G = ToggleGroup;
using K = ToggleKind;

// Built on the first call and kept until the program ends, so the pointers from toggleDef and the
// span from toggleDefs stay valid between calls.
const std::vector<ToggleDef>& table()
{
    // The kind decides which fields an entry must fill. Flag, Navaid, Labels and DefineArea need
    // `flag`, FlagOrShift needs both flags, because toggleLook reads through them without a null
    // test. The last field changes meaning with the kind: "NAV" holds int(G::Nav), which is 4,
    // speed vector "4" holds 4 minutes, and "L+" holds a Request number. Tags must be unique,
    // since the lookup stops at the first match; they need not be in order, as 23 and 30 among the
    // navigation toggles show.
    static const std::vector<ToggleDef> defs = {
        // Group buttons, always at the left.
        {62, "INSET", G::Buttons, "INSET (ctrl+I)", K::GroupButton, nullptr, nullptr, int(G::Inset)},
        {0, "TRAFFIC", G::Buttons, "Traffic (ctrl+T)", K::GroupButton, nullptr, nullptr, int(G::Traffic)},
        {1, "GEO", G::Buttons, "Geographic (ctrl+G)", K::GroupButton, nullptr, nullptr, int(G::Geo)},
        {2, "NAV", G::Buttons, "Navigation (ctrl+N)", K::GroupButton, nullptr, nullptr, int(G::Nav)},
        // Insets.
        {71, "1", G::Inset, "Show / Hide INSET 1 (ctrl+1)", K::Inset, nullptr, nullptr, 1},
        {72, "2", G::Inset, "Show / Hide INSET 2 (ctrl+2)", K::Inset, nullptr, nullptr, 2},
        {73, "3", G::Inset, "Show / Hide INSET 3 (ctrl+3)", K::Inset, nullptr, nullptr, 3},
        {74, "4", G::Inset, "Show / Hide INSET 4 (ctrl+4)", K::Inset, nullptr, nullptr, 4},
        {75, "5", G::Inset, "Show / Hide INSET 5 (ctrl+5)", K::Inset, nullptr, nullptr, 5},
        {76, "6", G::Inset, "Show / Hide INSET 6 (ctrl+6)", K::Inset, nullptr, nullptr, 6},
        {77, "7", G::Inset, "Show / Hide INSET 7 (ctrl+7)", K::Inset, nullptr, nullptr, 7},
        {78, "8", G::Inset, "Show / Hide INSET 8 (ctrl+8)", K::Inset, nullptr, nullptr, 8},
        // Traffic.
        {3, "L+", G::Traffic, "Moves the aircraft label away from the plane (ctrl+shift+L: placed automatically again)", K::TrafficOp, nullptr, nullptr,
            ToggleOutcome::LabelFurther},
        {4, "L-", G::Traffic, "Moves the aircraft label towards the plane (ctrl+shift+L: placed automatically again)", K::TrafficOp, nullptr, nullptr,
            ToggleOutcome::LabelCloser},
        {63, "H+", G::Traffic, "INCREASE HALO", K::TrafficOp, nullptr, nullptr, ToggleOutcome::HaloUp},
        {64, "H-", G::Traffic, "DECREASE HALO", K::TrafficOp, nullptr, nullptr, ToggleOutcome::HaloDown},
        {59, "R+", G::Traffic, "Add RING", K::TrafficOp, nullptr, nullptr, ToggleOutcome::RingAdd},
        {60, "R-", G::Traffic, "Remove RING", K::TrafficOp, nullptr, nullptr, ToggleOutcome::RingRemove},
        {5, "0", G::Traffic, "Set speedvector off", K::SpeedVector, nullptr, nullptr, 0},
        {6, "1", G::Traffic, "Set speedvector to 1 minutes.", K::SpeedVector, nullptr, nullptr, 1},
        {7, "2", G::Traffic, "Set speedvector to 2 minutes.", K::SpeedVector, nullptr, nullptr, 2},
        {8, "4", G::Traffic, "Set speedvector to 4 minutes.", K::SpeedVector, nullptr, nullptr, 4},
        {9, "8", G::Traffic, "Set speedvector to 8 minutes.", K::SpeedVector, nullptr, nullptr, 8},
        {66, "GTR", G::Traffic, "Show / Hide Ground Traffic", K::Flag, &P::LGRNDTRF},
        // Geography and airspace areas.
        {20, "CST", G::Geo, "Show / Hide COAST LINES (ctrl+shift+C)", K::Flag, &P::LCOAST},
        {21, "AP", G::Geo, "Show / Hide Airportdata (ctrl+A)", K::Flag, &P::LAIRP},
        {22, "RWY", G::Geo, "Show / Hide RUNWAYS", K::Flag, &P::LRUNWAY},
        {31, "RWC", G::Geo, "Show / Hide Runway Centerlines", K::FlagOrShift, &P::LRUNWAYC, &P::LRWCI},
        {24, "GTS", G::Geo, "Show / Hide GATES PARKINGS (ctrl+shift+D)", K::Flag, &P::LGATE},
        {65, "TXL", G::Geo, "Show / Hide TAXIWAYS LABELS", K::Flag, &P::LTAXIL},
        {25, "TXI", G::Geo, "Show / Hide TAXIWAYS", K::Flag, &P::LTAXI},
        {58, "TXC", G::Geo, "Show / Hide TAXI CENTERLINES", K::Flag, &P::LTAXIC},
        {26, "STP", G::Geo, "Show / Hide STOPLINE", K::Flag, &P::LSTOP},
        {27, "APR", G::Geo, "Show / Hide APPRON", K::Flag, &P::LAPPR},
        {28, "PIER", G::Geo, "Show / Hide PIER", K::Flag, &P::LPIER},
        {29, "BLD", G::Geo, "Show / Hide BUILDINGS", K::Flag, &P::LBUILD},
        {68, "PLF", G::Geo, "Show / Hide Poly Line Files", K::Flag, &P::LPOLYFILE},
        {47, "DA", G::Geo, "Show / Hide Danger areas (alt+Q)", K::Flag, &P::LDANGER},
        {48, "PA", G::Geo, "Show / Hide Prohibited Areas (alt+W)", K::Flag, &P::LPROHIB},
        {49, "RA", G::Geo, "Show / Hide Restricted Areas (alt+E)", K::Flag, &P::LRESTRIC},
        {69, "DEFA", G::Geo, "Define area", K::DefineArea, &P::LDEFAREA},
        // Navigation data.
        {41, "VOR", G::Nav, "Show / Hide / Manage VOR's (ctrl+Q)", K::Navaid, &P::LVOR, nullptr, 0},
        {42, "NDB", G::Nav, "Show / Hide / Manage NDB's (ctrl+W)", K::Navaid, &P::LNDB, nullptr, 1},
        {43, "FIX", G::Nav, "Show / Hide / Manage FIXES (ctrl+E)", K::Navaid, &P::LFIX, nullptr, 2},
        {44, "FRQ", G::Nav, "Show / Hide Frequencies of VOR's and NDB's (ctrl+shift+F)", K::Flag, &P::LFREQ},
        {45, "VFR", G::Nav, "Show / Hide VFR Intersections (ctrl+V)", K::Flag, &P::LVFR},
        {57, "VFRR", G::Nav, "Show / Hide VFR Routes (ctrl+shift+V)", K::Flag, &P::LVFRRTE},
        {46, "MRV", G::Nav, "Show / Hide Minimum Radar Vectoring Altitudes (ctrl+M)", K::Flag, &P::LMRV},
        {50, "ACC", G::Nav, "Show / Hide AIRSPACE", K::Flag, &P::LARTCC},
        {51, "HS", G::Nav, "Show / Hide High Sector", K::Flag, &P::LARTCCH},
        {52, "LS", G::Nav, "Show / Hide Low Sector", K::Flag, &P::LARTCCL},
        {53, "H", G::Nav, "Show / Hide High Airways (ctrl+H)", K::Flag, &P::LAWHIGH},
        {54, "L", G::Nav, "Show / Hide Low Airways (ctrl+L)", K::Flag, &P::LAWLOW},
        {55, "ATC", G::Nav, "Show / Hide ATC Online (alt+A)\nUse SHIFT to show/hide own position", K::FlagOrShift,
            &P::LATCONL, &P::LATCSELF},
        {30, "N", G::Nav, "Show / Hide Labels of all objects (ctrl+S)", K::Labels, &P::LVORL},
        {56, "RR", G::Nav, "Show / Hide Range rings (ctrl+R)", K::Flag, &P::LRANGER},
        {23, "T", G::Nav, "Show / Hide Vectoring T's of arrival runways", K::Flag, &P::LVECT},
        {61, "MA", G::Nav, "Shows NAVAIDS labels only in area of mouse (ctrl+X)", K::Flag, &P::LPRMOUNAV},
        {67, "CLR", G::Nav, "Clears ROUTES SID STAR ", K::ClearRoutes},
    };
    return defs;
}

} // namespace

// A view of the static table, not a copy; its order is the order of the entries above.
std::span<const ToggleDef> toggleDefs() { return table(); }

// Linear search by tag; null when no entry has it, which both callers below test. Zero is a real
// tag ("TRAFFIC"), so it can't stand for "no toggle".
const ToggleDef* toggleDef(int tag)
{
    // The loop variable has to be a reference: the address returned is that of the table's own
    // element, while a copy would be gone after the loop.
    for (const ToggleDef& d : table()) {
        if (d.tag == tag)
            return &d;
    }
    return nullptr;
}

// Writes the preferences at once and describes the remaining work in the result. Tag 8, for
// example, sets NACSPVCT to 4 and returns SpeedVectors with preferencesChanged and repaintNow set;
// tag 72 changes no preference and returns Inset with value 2.
ToggleOutcome pressToggle(oPreferences& prefs, int tag, bool shift)
{
    ToggleOutcome out;
    // Passed on whatever the kind, because for an inset it is the caller who tells "show or hide"
    // from "store the view".
    out.shift = shift;
    const ToggleDef* d = toggleDef(tag);
    // An unknown tag leaves the preferences alone and returns request None.
    if (!d)
        return out;
    // Takes a pointer to member, so one lambda serves every flag in the table, and it sets
    // preferencesChanged along with the inversion so that no branch using it can forget to report
    // the change.
    auto flip = [&](bool P::*f) {
        prefs.*f = !(prefs.*f);
        out.preferencesChanged = true;
    };
    switch (d->kind) {
    // Group visibility is not kept in the preferences here, so preferencesChanged stays false and
    // the caller gets the panel number, such as 3 for "GEO".
    case K::GroupButton:
        out.request = ToggleOutcome::ShowGroup;
        out.value = d->value;
        break;
    case K::Inset:
        out.request = ToggleOutcome::Inset;
        out.value = d->value;
        break;
    case K::Flag:
        flip(d->flag);
        // Ground traffic is repainted at once; the rest shows at the next repaint.
        out.repaintNow = tag == 66;
        break;
    case K::FlagOrShift:
        // Shift picks the flag and the other one keeps its value: tag 55 flips LATCONL without
        // Shift and LATCSELF with it.
        flip(shift ? d->shiftFlag : d->flag);
        // Tag 55 repaints at once for either of its flags; the other toggle of this kind, tag 31,
        // waits for the next repaint.
        out.repaintNow = tag == 55;
        break;
    case K::Navaid:
        // With Shift the flag keeps its value and preferencesChanged stays false; for "NDB" the
        // request carries type 1.
        if (shift) {
            out.request = ToggleOutcome::NavaidSelection;
            out.value = d->value;
        } else {
            flip(d->flag);
        }
        break;
    case K::Labels:
        // Just LVORL is inverted and the other two are assigned from it. Inverting all three would
        // keep them apart once they differ: with LVORL off and LNDBL on, one press turns all of
        // them on.
        flip(&P::LVORL);
        prefs.LNDBL = prefs.LVORL;
        prefs.LFIXL = prefs.LVORL;
        break;
    case K::DefineArea:
        if (shift)
            out.request = ToggleOutcome::AreasManager;
        else
            flip(&P::LDEFAREA);
        break;
    case K::SpeedVector:
        // An assignment, not an inversion: pressing the active button again keeps its minutes but
        // still asks for the recomputation and the repaint.
        prefs.NACSPVCT = d->value;
        out.preferencesChanged = true;
        out.request = ToggleOutcome::SpeedVectors;
        out.repaintNow = true;
        break;
    case K::TrafficOp:
        // The table stores the Request itself as an int, so an entry of this kind must hold a
        // valid enumerator. The outcome's own value stays 0.
        out.request = ToggleOutcome::Request(d->value);
        break;
    case K::ClearRoutes:
        out.request = ToggleOutcome::ClearRoutes;
        out.repaintNow = true;
        break;
    }
    return out;
}

// Derives the label from the preferences on each call and keeps no state, so it has to be asked
// again after a press that reports preferencesChanged.
ToggleLook toggleLook(const oPreferences& prefs, int tag, bool defaultOn)
{
    ToggleLook look;
    // Set before the lookup, so that an unknown tag and the kinds without a state in the
    // preferences both return the caller's default.
    look.on = defaultOn;
    const ToggleDef* d = toggleDef(tag);
    if (!d)
        return look;
    switch (d->kind) {
    // The four kinds with one state flag. For Labels the flag is LVORL, which speaks for LNDBL and
    // LFIXL too, as a press makes them equal.
    case K::Flag:
    case K::Navaid:
    case K::Labels:
    case K::DefineArea:
        look.on = prefs.*(d->flag);
        break;
    // Colour and underline are independent: with LATCONL off and LATCSELF on, "ATC" is grey and
    // underlined.
    case K::FlagOrShift:
        look.on = prefs.*(d->flag);
        look.underline = prefs.*(d->shiftFlag);
        break;
    // The five buttons hold different minutes, so at most one is on; a stored value of 3 would
    // light none of them.
    case K::SpeedVector:
        look.on = prefs.NACSPVCT == d->value;
        break;
    default:
        break;
    }
    return look;
}

// Example: buttons 100 wide and visible groups of 80, 200, 300 and 250 need 930. At 930 they share
// one row with lefts 100, 180, 380 and 680. At 929 inset and geo go to 100 and 180 on the first
// row, traffic and nav to 0 and 200 on the second.
PrefBarLayout layoutPrefBar(int barWidth, int buttonsWidth, const int widths[4], const bool visible[4], int rowHeight)
{
    PrefBarLayout l;
    int need = buttonsWidth;
    for (int i = 0; i < 4; ++i)
        need += visible[i] ? widths[i] : 0;
    // Indexes into widths, visible, left and top. They start at the inset group, so they are one
    // less than the ToggleGroup values, which begin with Buttons.
    enum { Ins, Traf, Geo, Nav };
    // Strictly less, so an exact fit still gives one row.
    if (barWidth < need) {
        l.twoRows = true;
        l.height = 2 * rowHeight;
        int x = buttonsWidth;
        // A hidden group gets a position too but doesn't advance x, so the next panel takes the
        // same left edge and no gap appears.
        for (int i : {Ins, Geo}) {
            l.left[i] = x;
            l.top[i] = 0;
            if (visible[i])
                x += widths[i];
        }
        // The group buttons take space on the first row alone, so the second starts at the left
        // edge.
        x = 0;
        for (int i : {Traf, Nav}) {
            l.left[i] = x;
            l.top[i] = rowHeight;
            if (visible[i])
                x += widths[i];
        }
    } else {
        l.height = rowHeight;
        int x = buttonsWidth;
        for (int i : {Ins, Traf, Geo, Nav}) {
            l.left[i] = x;
            l.top[i] = 0;
            if (visible[i])
                x += widths[i];
        }
    }
    return l;
}

} // namespace kelm
