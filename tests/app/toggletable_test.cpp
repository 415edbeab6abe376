#include <gtest/gtest.h>

#include "app/toggletable.h"

using namespace kelm;

// Every plain flag toggle flips its flag, and the label follows it.
TEST(ToggleTable, EachFlagToggleFlipsItsFlagAndLook)
{
    int flags = 0;
    for (const ToggleDef& d : toggleDefs()) {
        if (d.kind != ToggleKind::Flag && d.kind != ToggleKind::Navaid && d.kind != ToggleKind::DefineArea)
            continue;
        oPreferences p;
        const bool before = p.*(d.flag);
        EXPECT_EQ(toggleLook(p, d.tag).on, before) << d.caption;
        const ToggleOutcome out = pressToggle(p, d.tag, false);
        EXPECT_EQ(p.*(d.flag), !before) << d.caption;
        EXPECT_TRUE(out.preferencesChanged) << d.caption;
        EXPECT_EQ(toggleLook(p, d.tag).on, !before) << d.caption;
        oPreferences q;
        q.*(d.flag) = !before;
        EXPECT_EQ(p, q) << d.caption << ": only its own flag changes";
        ++flags;
    }
    EXPECT_EQ(flags, 32);
}

TEST(ToggleTable, ShiftVariants)
{
    oPreferences p;
    // RWC: without Shift only the colour (LRUNWAYC), with Shift only the underline (LRWCI).
    ToggleLook before = toggleLook(p, 31);
    pressToggle(p, 31, true);
    EXPECT_TRUE(p.LRUNWAYC);
    EXPECT_FALSE(p.LRWCI);
    EXPECT_EQ(toggleLook(p, 31).on, before.on);
    EXPECT_NE(toggleLook(p, 31).underline, before.underline);
    before = toggleLook(p, 31);
    pressToggle(p, 31, false);
    EXPECT_FALSE(p.LRUNWAYC);
    EXPECT_NE(toggleLook(p, 31).on, before.on);
    EXPECT_EQ(toggleLook(p, 31).underline, before.underline);
    // ATC online: Shift switches the own sector (underline), and the view is refreshed.
    const ToggleOutcome atc = pressToggle(p, 55, true);
    EXPECT_TRUE(p.LATCSELF);
    EXPECT_TRUE(p.LATCONL);
    EXPECT_TRUE(toggleLook(p, 55).underline);
    EXPECT_TRUE(atc.repaintNow);
    // VOR with Shift opens the navaid selection for VORs and leaves the flag.
    const ToggleOutcome vor = pressToggle(p, 41, true);
    EXPECT_EQ(vor.request, ToggleOutcome::NavaidSelection);
    EXPECT_EQ(vor.value, 0);
    EXPECT_TRUE(p.LVOR);
    EXPECT_EQ(pressToggle(p, 43, true).value, 2);
    // DEFA with Shift: the areas manager; without: define-area mode.
    EXPECT_EQ(pressToggle(p, 69, true).request, ToggleOutcome::AreasManager);
    EXPECT_FALSE(p.LDEFAREA);
    pressToggle(p, 69, false);
    EXPECT_TRUE(p.LDEFAREA);
}

TEST(ToggleTable, LabelsSpeedVectorsAndActions)
{
    oPreferences p;
    p.LNDBL = false;
    pressToggle(p, 30, false); // "N": LVORL off, the others follow it
    EXPECT_FALSE(p.LVORL);
    EXPECT_FALSE(p.LNDBL);
    EXPECT_FALSE(p.LFIXL);
    pressToggle(p, 30, false);
    EXPECT_TRUE(p.LNDBL && p.LFIXL && p.LVORL);

    const ToggleOutcome sv = pressToggle(p, 8, false); // "4"
    EXPECT_EQ(p.NACSPVCT, 4);
    EXPECT_EQ(sv.request, ToggleOutcome::SpeedVectors);
    EXPECT_TRUE(sv.repaintNow);
    for (int tag : {5, 6, 7, 8, 9})
        EXPECT_EQ(toggleLook(p, tag).on, tag == 8);
    p.NACSPVCT = 3; // no label for other values
    for (int tag : {5, 6, 7, 8, 9})
        EXPECT_FALSE(toggleLook(p, tag).on);

    const oPreferences untouched = p;
    EXPECT_EQ(pressToggle(p, 63, false).request, ToggleOutcome::HaloUp);
    EXPECT_EQ(pressToggle(p, 4, false).request, ToggleOutcome::LabelCloser);
    EXPECT_EQ(pressToggle(p, 67, false).request, ToggleOutcome::ClearRoutes);
    const ToggleOutcome inset = pressToggle(p, 73, true);
    EXPECT_EQ(inset.request, ToggleOutcome::Inset);
    EXPECT_EQ(inset.value, 3);
    EXPECT_TRUE(inset.shift);
    EXPECT_EQ(pressToggle(p, 1, false).request, ToggleOutcome::ShowGroup);
    EXPECT_EQ(p, untouched);
    EXPECT_TRUE(pressToggle(p, 66, false).repaintNow); // ground traffic repaints at once
    EXPECT_FALSE(pressToggle(p, 20, false).repaintNow); // coast waits for the next repaint
    EXPECT_EQ(pressToggle(p, 999, false).request, ToggleOutcome::None);
}

TEST(ToggleTable, TagsAreUniqueAndHintsSet)
{
    std::set<int> tags;
    for (const ToggleDef& d : toggleDefs()) {
        EXPECT_TRUE(tags.insert(d.tag).second) << d.tag;
        EXPECT_NE(std::string(d.hint), "") << d.caption;
    }
    EXPECT_EQ(tags.size(), 59u);
}

TEST(ToggleTable, OneOrTwoRows)
{
    const int widths[4] = {200, 300, 500, 400}; // inset, traffic, geo, nav
    const bool all[4] = {true, true, true, true};
    // Wide enough: one row after the group buttons, in order.
    PrefBarLayout one = layoutPrefBar(1600, 150, widths, all, 26);
    EXPECT_FALSE(one.twoRows);
    EXPECT_EQ(one.height, 26);
    EXPECT_EQ(one.left[0], 150);
    EXPECT_EQ(one.left[1], 350);
    EXPECT_EQ(one.left[2], 650);
    EXPECT_EQ(one.left[3], 1150);
    // Narrower: inset and geo on the first row, traffic starts the second row at the left.
    PrefBarLayout two = layoutPrefBar(1549, 150, widths, all, 26);
    EXPECT_TRUE(two.twoRows);
    EXPECT_EQ(two.height, 52);
    EXPECT_EQ(two.left[0], 150);
    EXPECT_EQ(two.left[2], 350);
    EXPECT_EQ(two.top[2], 0);
    EXPECT_EQ(two.left[1], 0);
    EXPECT_EQ(two.top[1], 26);
    EXPECT_EQ(two.left[3], 300);
    EXPECT_EQ(two.top[3], 26);
    // Hidden groups take no room: the same width fits in one row without the geo group.
    const bool noGeo[4] = {true, true, false, true};
    PrefBarLayout fits = layoutPrefBar(1549, 150, widths, noGeo, 26);
    EXPECT_FALSE(fits.twoRows);
    EXPECT_EQ(fits.left[3], 650);
}
