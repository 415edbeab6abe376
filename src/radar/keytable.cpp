#include "radar/keytable.h"

namespace kelm {

namespace {

// CtrlOrShift / AltOrShift: exactly Ctrl (Alt), or exactly Ctrl (Alt) and Shift. The toggles whose
// Shift variant opens a window (VOR, NDB, FIX: the navaid selection; ATC: the own sector) must be
// reachable from the keyboard, and a Shift row of their own would never come first.
enum class Mods { Any, Ctrl, Alt, CtrlHeld, CtrlShiftHeld, CtrlOrShift, AltOrShift };

struct Row {
    int key;
    Mods mods;
    KeyAction::Kind kind;
    int tag;
};

// Menu tags of the drop-down entries (F1 SECTOR, F3 SUPERVISOR, F4 SAVE, F5 COLORS, F6 SOUNDS,
// F7 SETTINGS).
constexpr Row kRows[] = {
    {Qt::Key_Tab, Mods::Any, KeyAction::TrafficRoutes, -1},
    {Qt::Key_F2, Mods::Any, KeyAction::Home, -1},
    {Qt::Key_F1, Mods::Any, KeyAction::Menu, 14},
    {Qt::Key_F3, Mods::Any, KeyAction::Menu, 17},
    {Qt::Key_F4, Mods::Any, KeyAction::Menu, 13},
    {Qt::Key_F5, Mods::Any, KeyAction::Menu, 15},
    {Qt::Key_F6, Mods::Any, KeyAction::Menu, 18},
    {Qt::Key_F7, Mods::Any, KeyAction::Menu, 16},
    {Qt::Key_F8, Mods::Any, KeyAction::FlightPlan, -1},
    {Qt::Key_X, Mods::Ctrl, KeyAction::Toggle, 61},
    {Qt::Key_I, Mods::Ctrl, KeyAction::Group, 62},
    {Qt::Key_T, Mods::Ctrl, KeyAction::Group, 0},
    {Qt::Key_G, Mods::Ctrl, KeyAction::Group, 1},
    {Qt::Key_N, Mods::Ctrl, KeyAction::Group, 2},
    {Qt::Key_1, Mods::CtrlHeld, KeyAction::Inset, 71},
    {Qt::Key_2, Mods::CtrlHeld, KeyAction::Inset, 72},
    {Qt::Key_3, Mods::CtrlHeld, KeyAction::Inset, 73},
    {Qt::Key_4, Mods::CtrlHeld, KeyAction::Inset, 74},
    {Qt::Key_5, Mods::CtrlHeld, KeyAction::Inset, 75},
    {Qt::Key_6, Mods::CtrlHeld, KeyAction::Inset, 76},
    {Qt::Key_7, Mods::CtrlHeld, KeyAction::Inset, 77},
    {Qt::Key_8, Mods::CtrlHeld, KeyAction::Inset, 78},
    {Qt::Key_C, Mods::CtrlShiftHeld, KeyAction::Toggle, 20},
    {Qt::Key_A, Mods::Ctrl, KeyAction::Toggle, 21},
    {Qt::Key_D, Mods::CtrlShiftHeld, KeyAction::Toggle, 24},
    {Qt::Key_D, Mods::Ctrl, KeyAction::Toggle, 25},
    {Qt::Key_Q, Mods::Alt, KeyAction::Toggle, 47},
    {Qt::Key_W, Mods::Alt, KeyAction::Toggle, 48},
    {Qt::Key_E, Mods::Alt, KeyAction::Toggle, 49},
    {Qt::Key_Q, Mods::CtrlOrShift, KeyAction::Toggle, 41},
    {Qt::Key_W, Mods::CtrlOrShift, KeyAction::Toggle, 42},
    {Qt::Key_E, Mods::CtrlOrShift, KeyAction::Toggle, 43},
    {Qt::Key_F, Mods::CtrlShiftHeld, KeyAction::Toggle, 44},
    {Qt::Key_V, Mods::Ctrl, KeyAction::Toggle, 45},
    {Qt::Key_V, Mods::CtrlShiftHeld, KeyAction::Toggle, 57},
    {Qt::Key_M, Mods::Ctrl, KeyAction::Toggle, 46},
    {Qt::Key_H, Mods::Ctrl, KeyAction::Toggle, 53},
    {Qt::Key_L, Mods::Ctrl, KeyAction::Toggle, 54},
    {Qt::Key_L, Mods::CtrlShiftHeld, KeyAction::LabelAuto, -1},
    {Qt::Key_A, Mods::AltOrShift, KeyAction::Toggle, 55},
    {Qt::Key_S, Mods::Ctrl, KeyAction::Toggle, 30},
    {Qt::Key_R, Mods::Ctrl, KeyAction::Toggle, 56},
};

bool matches(Mods m, Qt::KeyboardModifiers mods)
{
    switch (m) {
    case Mods::Any: return true;
    case Mods::Ctrl: return mods == Qt::ControlModifier;
    case Mods::Alt: return mods == Qt::AltModifier;
    case Mods::CtrlHeld: return mods.testFlag(Qt::ControlModifier);
    case Mods::CtrlShiftHeld: return mods.testFlag(Qt::ControlModifier) && mods.testFlag(Qt::ShiftModifier);
    case Mods::CtrlOrShift: return (mods & ~Qt::ShiftModifier) == Qt::ControlModifier;
    case Mods::AltOrShift: return (mods & ~Qt::ShiftModifier) == Qt::AltModifier;
    }
    return false;
}

// With Shift held the digit row reports its shifted symbol; the table means the digit.
int baseKey(int key)
{
    switch (key) {
    case Qt::Key_Exclam: return Qt::Key_1;
    case Qt::Key_At: return Qt::Key_2;
    case Qt::Key_NumberSign: return Qt::Key_3;
    case Qt::Key_Dollar: return Qt::Key_4;
    case Qt::Key_Percent: return Qt::Key_5;
    case Qt::Key_AsciiCircum: return Qt::Key_6;
    case Qt::Key_Ampersand: return Qt::Key_7;
    case Qt::Key_Asterisk: return Qt::Key_8;
    case Qt::Key_Backtab: return Qt::Key_Tab;
    default: return key;
    }
}

} // namespace

int layoutFreeKey(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode)
{
    if (!modifiers.testFlag(Qt::ControlModifier) || nativeScanCode == 0)
        return key;
#ifdef Q_OS_WIN
    constexpr quint32 kOne = 0x02; // scan codes 0x02 ("1") ... 0x0B ("0")
#else
    constexpr quint32 kOne = 10;   // X11 and Wayland key codes 10 ("1") ... 19 ("0")
#endif
    if (nativeScanCode < kOne || nativeScanCode > kOne + 9)
        return key;
    const int digit = int(nativeScanCode - kOne + 1) % 10;
    return Qt::Key_0 + digit;
}

KeyAction keyAction(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag says where a key sits, not which modifier is held.
    const Qt::KeyboardModifiers mods = modifiers & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    const int k = baseKey(key);
    for (const Row& r : kRows) {
        if (r.key == k && matches(r.mods, mods))
            return {r.kind, r.tag, mods.testFlag(Qt::ShiftModifier)};
    }
    return {};
}

} // namespace kelm
