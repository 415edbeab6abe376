// The "@" line: packed attitude field, squawk padding, defaults for garbage, and the encoder
// kelm-sim's pilots use agreeing with the decoder.
#include <gtest/gtest.h>

#include "trafficfixture.h"
#include "traffic/pilotreport.h"

using namespace kelm;

namespace {

// Pins down the bit layout and text form of a pilot report from both directions. Packed words
// built by hand with shifts check the decoder on its own, so an error shared by encoder and
// decoder cannot hide; encoded words are then decoded to check that the two agree. The report
// tests do the same for the text line, first with literal fields and then with a formatted line
// parsed back. Nothing is masked while packing by hand, so pitch, bank and heading must stay below
// 1024 or they spill into the neighbouring field.
quint32 packRaw(quint32 pitch, quint32 bank, quint32 heading, bool ground)
{
    return (pitch << 22) | (bank << 12) | (heading << 2) | (ground ? 2u : 0u);
}

} // namespace

TEST(PackedField, DecodesEveryPart)
{
    struct Case {
        quint32 pitch, bank, heading;
        bool ground;
        int NPTCH, NBNK, NHDG;
    };
    // Pitch is the negated 10-bit two's complement value: raw 1016 is -8 and gives 8. Raw 512
    // stays -512 because 512 is out of range. Heading 1023 is 359.65 degrees, which rounds to 360
    // and is not wrapped to 0.
    const Case cases[] = {
        { 8, 0, 0, false, -8, 0, 0 },
        { 1016, 0, 0, false, 8, 0, 0 },
        { 512, 0, 0, false, -512, 0, 0 },
        { 513, 0, 0, false, 511, 0, 0 },
        { 0, 1023, 1023, false, 0, 1023, 360 },
        { 0, 17, 512, true, 0, 17, 180 },
        { 0, 0, 256, false, 0, 0, 90 },
        { 0, 0, 1, false, 0, 0, 0 }, // 0.35 degrees rounds down
        { 0, 0, 2, false, 0, 0, 1 }, // 0.70 degrees rounds up
    };
    for (const Case& c : cases) {
        const oPackedAttitude a = decodePacked(packRaw(c.pitch, c.bank, c.heading, c.ground));
        EXPECT_EQ(a.NPTCH, c.NPTCH) << c.pitch;
        EXPECT_EQ(a.NBNK, c.NBNK);
        EXPECT_EQ(a.NHDG, c.NHDG) << c.heading;
        EXPECT_EQ(a.LONGR, c.ground);
    }
    // Bit 0 means nothing.
    EXPECT_FALSE(decodePacked(1u).LONGR);
}

TEST(PackedField, EncoderMatchesDecoder)
{
    for (int pitch : { -512, -30, -1, 0, 1, 45, 511 })
        for (double hdg : { 0.0, 45.0, 179.6, 270.0, 359.0, -90.0, 725.0 })
            for (bool ground : { false, true }) {
                const oPackedAttitude a = decodePacked(encodePacked(pitch, 900, hdg, ground));
                EXPECT_EQ(a.NPTCH, pitch);
                EXPECT_EQ(a.NBNK, 900);
                // fmod keeps the sign of its argument, so 360 is added before the second fmod: -90
                // becomes 270, and 725 becomes 5.
                double want = std::fmod(std::fmod(hdg, 360.0) + 360.0, 360.0);
                EXPECT_NEAR(a.NHDG, want, 0.51) << hdg;
                EXPECT_EQ(a.LONGR, ground);
            }
    EXPECT_EQ(anglePackedUnits(90), 256);
    // -5 * 1024 / 360 is -14.2; the units keep their sign here and are not wrapped to 1010.
    EXPECT_EQ(anglePackedUnits(-5), -14);
}

TEST(PilotReport, ParsesFieldsAndDefaults)
{
    oPilotReport r = parsePilotReport(QStringLiteral("N:KLM123 :7:3:52.5:4.75:12000:280:4294967295:120"));
    EXPECT_EQ(r.mode, QStringLiteral("N"));
    EXPECT_EQ(r.callsign, QStringLiteral("KLM123"));
    EXPECT_EQ(r.squawk, QStringLiteral("0007"));
    EXPECT_EQ(r.rating, 3);
    EXPECT_DOUBLE_EQ(r.lat, 52.5);
    EXPECT_DOUBLE_EQ(r.lon, 4.75);
    EXPECT_EQ(r.alt, 12000);
    EXPECT_EQ(r.speed, 280);
    EXPECT_EQ(r.packed, 0xFFFFFFFFu);
    EXPECT_EQ(r.pressureDiff, 120);

    r = parsePilotReport(QStringLiteral("S:X:7000:abc:abc:nan:high:-:junk:?"));
    EXPECT_EQ(r.squawk, QStringLiteral("7000"));
    EXPECT_EQ(r.rating, 0);
    EXPECT_DOUBLE_EQ(r.lat, 0.01);
    EXPECT_DOUBLE_EQ(r.lon, 0.01);
    EXPECT_EQ(r.alt, 0);
    EXPECT_EQ(r.speed, 0);
    EXPECT_EQ(r.packed, 0u);
    EXPECT_EQ(r.pressureDiff, 0);

    // Missing fields and empty ones ("::") take defaults too.
    r = parsePilotReport(QStringLiteral("N:AB::"));
    EXPECT_EQ(r.callsign, QStringLiteral("AB"));
    EXPECT_EQ(r.squawk, QStringLiteral("0000"));
    EXPECT_DOUBLE_EQ(r.lat, 0.01);
    EXPECT_DOUBLE_EQ(r.lon, 0.01);
}

TEST(PilotReport, SquawkPadding)
{
    EXPECT_EQ(padSquawk(QStringLiteral("7")), QStringLiteral("0007"));
    EXPECT_EQ(padSquawk(QStringLiteral("7000")), QStringLiteral("7000"));
    EXPECT_EQ(padSquawk(QStringLiteral("12345")), QStringLiteral("12345"));
    // Padding only fills up to four characters, but longer codes are cut at six.
    EXPECT_EQ(padSquawk(QStringLiteral("123456789")), QStringLiteral("123456"));
    EXPECT_EQ(padSquawk(QString()), QStringLiteral("0000"));
}

TEST(PilotReport, FormatRoundTrip)
{
    oPilotReport r;
    r.mode = QStringLiteral("Y");
    r.callsign = QStringLiteral("DLH4AB");
    r.squawk = QStringLiteral("1234");
    r.rating = 2;
    // The line carries six decimals, so this value survives exactly; a seventh would break the
    // equality below.
    r.lat = 51.123456;
    r.lon = -3.5;
    r.alt = 35000;
    r.speed = 460;
    r.packed = encodePacked(-12, 3, 275, false);
    r.pressureDiff = -80;
    const QString line = formatPilotReport(r);
    ASSERT_TRUE(line.startsWith(QLatin1Char('@')));
    // The parser takes the text after the "@" prefix.
    const oPilotReport back = parsePilotReport(line.mid(1));
    EXPECT_EQ(back.mode, r.mode);
    EXPECT_EQ(back.callsign, r.callsign);
    EXPECT_EQ(back.squawk, r.squawk);
    EXPECT_EQ(back.rating, r.rating);
    EXPECT_DOUBLE_EQ(back.lat, r.lat);
    EXPECT_DOUBLE_EQ(back.lon, r.lon);
    EXPECT_EQ(back.alt, r.alt);
    EXPECT_EQ(back.speed, r.speed);
    EXPECT_EQ(back.packed, r.packed);
    EXPECT_EQ(back.pressureDiff, r.pressureDiff);
}
