// Display unit conversion and bit strings.
#include <gtest/gtest.h>

#include "geo/bitstring.h"
#include "geo/unitconv.h"

using namespace kelm;

TEST(UnitConv, EachValueByItsOwnPreference)
{
    // Unit 1 turns nautical miles and knots into kilometres (10 * 1.852 = 18.52, 100 * 1.852 =
    // 185.2) and feet into metres (1000 * 0.3048 = 304.8).
    const oUnitConv in{10, 1000, 100};
    const struct {
        int d, h, s;
        double dist, alt, spd;
    } cases[] = {
        {1, 0, 1, 18.52, 1000, 185.2},
        {0, 1, 0, 10, 304.8, 100},
        {1, 1, 1, 18.52, 304.8, 185.2},
        {0, 0, 0, 10, 1000, 100},
        {2, -1, 7, 10, 1000, 100}, // unknown unit numbers leave the values alone
    };
    for (const auto& c : cases) {
        const oUnitConv r = FUNITCONV(in, c.d, c.h, c.s);
        EXPECT_DOUBLE_EQ(r.DIST, c.dist);
        EXPECT_DOUBLE_EQ(r.ALT, c.alt);
        EXPECT_DOUBLE_EQ(r.SPD, c.spd);
    }
}

TEST(BitString, BothWays)
{
    EXPECT_EQ(FINTTOBIN(5), QString(29, QLatin1Char('0')) + QStringLiteral("101"));
    EXPECT_EQ(FINTTOBIN(0x80000000u), QStringLiteral("1") + QString(31, QLatin1Char('0')));
    EXPECT_EQ(FINTTOBIN(0).size(), 32);
    EXPECT_EQ(FBINTOINT(FINTTOBIN(5)), 5);
    // The text is read back as a signed 32-bit number, so 32 ones give -1.
    EXPECT_EQ(FBINTOINT(FINTTOBIN(0xFFFFFFFFu)), -1);
    EXPECT_EQ(FBINTOINT(FINTTOBIN(0x12345678u)), 0x12345678);
    EXPECT_EQ(FBINTOINT(u"101"), 5);
    // One character other than 0 or 1 voids the whole text; the valid "10" before it does not
    // count as 2.
    EXPECT_EQ(FBINTOINT(u"102"), 0);
    EXPECT_EQ(FBINTOINT(u"1 1"), 0);
    EXPECT_EQ(FBINTOINT(u""), 0);
    // Longer texts keep their lowest 32 bits.
    EXPECT_EQ(FBINTOINT(QStringLiteral("11") + QString(32, QLatin1Char('0'))), 0);
    // FINTTOBIN pads to 32 digits, so the extra 1 lands on bit 32 and drops out.
    EXPECT_EQ(FBINTOINT(QStringLiteral("1") + FINTTOBIN(9)), 9);
}
