/*
 * Checks keyAction() against a table of key presses: each row gives a key and its modifiers, and
 * the loop at the end compares the returned KeyAction with the expected one. Rows are independent,
 * so their order does not matter.
 */
#include <gtest/gtest.h>

#include "radar/keytable.h"

using namespace kelm;

TEST(KeyTable, Rows)
{
    const auto C = Qt::ControlModifier, A = Qt::AltModifier, S = Qt::ShiftModifier;
    struct Case {
        const char* name;
        // The key as Qt reports it after Shift is applied: the Ctrl+Shift+3 row passes
        // Key_NumberSign, not Key_3, and still expects inset 73.
        int key;
        // The whole combination counts: Q gives 47 with Alt and 41 with Ctrl, but nothing with
        // Ctrl+Alt. The keypad bit is the exception, as Ctrl+5 from the keypad still gives 75.
        Qt::KeyboardModifiers mods;
        // An empty {} expects a default KeyAction, the result for a press that matches no row.
        KeyAction expect;
    } cases[] = {
        {"Tab with anything", Qt::Key_Tab, C | S, {KeyAction::TrafficRoutes, -1, true}},
        {"F2 home", Qt::Key_F2, Qt::NoModifier, {KeyAction::Home, -1, false}},
        {"F4 save", Qt::Key_F4, A, {KeyAction::Menu, 13, false}},
        {"F8 flight plan", Qt::Key_F8, Qt::NoModifier, {KeyAction::FlightPlan, -1, false}},
        {"Ctrl+T is always the TRAFFIC group", Qt::Key_T, C, {KeyAction::Group, 0, false}},
        {"Ctrl+3 inset 3", Qt::Key_3, C, {KeyAction::Inset, 73, false}},
        {"Ctrl+Shift+3 stores the view in inset 3", Qt::Key_NumberSign, C | S, {KeyAction::Inset, 73, true}},
        {"Ctrl+Shift+D gates", Qt::Key_D, C | S, {KeyAction::Toggle, 24, true}},
        {"Ctrl+D taxiways", Qt::Key_D, C, {KeyAction::Toggle, 25, false}},
        {"Alt+Q danger areas", Qt::Key_Q, A, {KeyAction::Toggle, 47, false}},
        {"Ctrl+Q VORs", Qt::Key_Q, C, {KeyAction::Toggle, 41, false}},
        {"Ctrl+Shift+Q VOR selection", Qt::Key_Q, C | S, {KeyAction::Toggle, 41, true}},
        {"Ctrl+Shift+W NDB selection", Qt::Key_W, C | S, {KeyAction::Toggle, 42, true}},
        {"Ctrl+Shift+E fix selection", Qt::Key_E, C | S, {KeyAction::Toggle, 43, true}},
        {"Ctrl+Alt+Q: no row", Qt::Key_Q, C | A, {}},
        {"Alt+Shift+Q: no row", Qt::Key_Q, A | S, {}},
        {"Alt+Shift+A own sector", Qt::Key_A, A | S, {KeyAction::Toggle, 55, true}},
        {"Ctrl+V VFR points", Qt::Key_V, C, {KeyAction::Toggle, 45, false}},
        {"Ctrl+Shift+V VFR routes", Qt::Key_V, C | S, {KeyAction::Toggle, 57, true}},
        {"Ctrl+Shift+C coast", Qt::Key_C, C | S, {KeyAction::Toggle, 20, true}},
        {"Ctrl+C alone: nothing", Qt::Key_C, C, {}},
        {"Alt+A ATC online", Qt::Key_A, A, {KeyAction::Toggle, 55, false}},
        {"Ctrl+A airports", Qt::Key_A, C, {KeyAction::Toggle, 21, false}},
        {"Ctrl+Alt+A: neither exact row", Qt::Key_A, C | A, {}},
        {"Ctrl+S labels", Qt::Key_S, C, {KeyAction::Toggle, 30, false}},
        {"Ctrl+X mouse labels", Qt::Key_X, C, {KeyAction::Toggle, 61, false}},
        {"plain letter", Qt::Key_R, Qt::NoModifier, {}},
        {"keypad digit with Ctrl", Qt::Key_5, C | Qt::KeypadModifier, {KeyAction::Inset, 75, false}},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing row by
    // name.
    for (const Case& c : cases)
        EXPECT_EQ(keyAction(c.key, c.mods), c.expect) << c.name;
}
