// Text forms of positions: FGEOTOSTR and FSTRTOGEO.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "geo/geopos.h"
#include "qstringprint.h"

using namespace kelm;

namespace {

// "N 052° 30' 31\"" built from its parts: hemisphere, degrees, minutes, seconds.
QString dms(const char* hemi, const char* d, const char* m, const char* s)
{
    // The degree sign goes in by code point: fromLatin1 on a UTF-8 literal would turn its two
    // bytes into two characters.
    return QString::fromLatin1(hemi) + QLatin1Char(' ') + QString::fromLatin1(d) + QChar(0x00B0)
           + QLatin1Char(' ') + QString::fromLatin1(m) + QLatin1String("' ")
           + QString::fromLatin1(s) + QLatin1Char('"');
}

} // namespace

// Texts show magnitudes after a hemisphere letter, while the components carry the sign themselves:
// -33.5 is S 033 30 00 in text but -33, -30 and 0 in the fields.
TEST(GeoToStr, TextFormsAndComponents)
{
    // -0.5 has no whole degree to hold a sign, so only the -30 minutes tell south. Values are not
    // wrapped: 1234.5 prints four degree digits, so three is a minimum width.
    const struct {
        double lat, lon;
        QString clat, clon;
        double latD, latM, latS;
    } cases[] = {
        // 4.76 is 4° 45' 35.99999...": truncated, not rounded.
        {52.5087, 4.76, dms("N", "052", "30", "31"), dms("E", "004", "45", "35"), 52, 30, 31},
        {-33.5, 151.25, dms("S", "033", "30", "00"), dms("E", "151", "15", "00"), -33, -30, 0},
        {0, 0, dms("N", "000", "00", "00"), dms("E", "000", "00", "00"), 0, 0, 0},
        {-0.5, -181, dms("S", "000", "30", "00"), dms("W", "181", "00", "00"), 0, -30, 0},
        {89.999, 1234.5, dms("N", "089", "59", "56"), dms("E", "1234", "30", "00"), 89, 59, 56},
    };
    for (const auto& c : cases) {
        const oGeoPos g = FGEOTOSTR(c.lat, c.lon);
        EXPECT_EQ(g.CLAT, c.clat) << c.lat;
        EXPECT_EQ(g.CLON, c.clon) << c.lon;
        EXPECT_EQ(g.LAT, c.lat);
        EXPECT_EQ(g.LON, c.lon);
        EXPECT_EQ(g.CLATDEGR, c.latD) << c.lat;
        EXPECT_EQ(g.CLATMIN, c.latM) << c.lat;
        EXPECT_EQ(g.CLATSEC, c.latS) << c.lat;
        // Unlike the other components, the milliseconds stay non-negative south and west too.
        EXPECT_GE(g.CLATMS, 0);
        EXPECT_GE(g.CLONMS, 0);
        EXPECT_EQ(g.NCX, 0);
        EXPECT_EQ(g.NCY, 0);
    }
}

TEST(GeoToStr, TruncatesNeverRounds)
{
    const oGeoPos g = FGEOTOSTR(52.5087, -4.999999);
    // 0.5087 degrees is 30.522 minutes, and 0.522 minutes is 31.32 seconds, which leaves 320
    // milliseconds.
    EXPECT_NEAR(g.CLATMS, 320, 1e-6);
    // 15 bytes in UTF-8: the degree sign takes two.
    EXPECT_EQ(g.CLAT.toUtf8().size(), 15);
    // 4.999999 degrees is 4° 59' 59.9964": the seconds are not rounded up to a minute.
    EXPECT_EQ(g.CLON, dms("W", "004", "59", "59"));
    EXPECT_EQ(g.CLONDEGR, -4);
    EXPECT_EQ(g.CLONMIN, -59);
    EXPECT_EQ(g.CLONSEC, -59);
    // The part below a second keeps its fraction: 59.9964 seconds leaves 996.4.
    EXPECT_NEAR(g.CLONMS, 996.4, 1e-3);
}

// Only the text length is checked: 1e300 in full would need 301 digits, so the limit kGeoTextMax
// must hold here too.
TEST(GeoToStr, NonsenseNumbersDoNotBreakIt)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double v : {nan, std::numeric_limits<double>::infinity(), 1e300, -1e300}) {
        const oGeoPos g = FGEOTOSTR(v, v);
        EXPECT_LE(g.CLAT.size(), kGeoTextMax);
        EXPECT_LE(g.CLON.size(), kGeoTextMax);
    }
}

TEST(StrToGeo, Table)
{
    // Degrees, minutes and seconds each need a closing '.'; the thousandths take all the rest, so
    // 500.7 fails as one group. A group that is no number counts 0 while the others still add up:
    // "5 2" then 30 gives 0 + 30/60 = 0.5.
    const struct {
        const char* text;
        bool latitude;
        double value;
    } cases[] = {
        {"N052.30.15.500", true, 52 + 30 / 60.0 + 15.5 / 3600},
        {"E004.45.30.000", false, 4 + 45 / 60.0 + 30 / 3600.0},
        {"S033.30.00.000", true, -33.5},
        {"W033.30.00.000", false, -33.5},
        {"n052.30.00.000", true, -52.5}, // only a capital N is north
        {"e004.30.00.000", false, -4.5},
        {"N052.30.00.000", true, 52.5},
        {"E004", false, 0},              // no '.' ends the degrees
        {"N052.30.15", true, 52.5},      // the seconds have no closing '.'
        {"N052.30.15.", true, 52 + 30 / 60.0 + 15 / 3600.0},
        {"N052.30.15.5", true, 52 + 30 / 60.0 + 15.005 / 3600}, // 5 thousandths
        {"N052.30.15.500.7", true, 52 + 30 / 60.0 + 15 / 3600.0}, // bad thousandths count 0
        {"N052.3x.00.000", true, 52},
        {"N052..15.000", true, 52 + 15 / 3600.0},
        {"N 52.30.00.000", true, 52.5},  // blanks around a number are allowed
        {"N052 .30.00.000", true, 52.5},
        {"N5 2.30.00.000", true, 0.5},
        {"N+52.-30.00.000", true, 51.5},
        {"N99999999999.30.00.000", true, 0.5}, // beyond 32 bits counts as 0
        {"N2147483647.00.00.000", true, 2147483647.0},
        {"E181.00.00.000", false, 181},
        {"W181.00.00.000", false, -181},
        {"ARTIP", true, 0}, // a fix name, looked up by the caller
        {"SPY", false, 0},
        {"", true, 0},
        {"N", true, 0},
        {".", true, 0},
        {"N...", true, 0},
        {"N\u0665\u0662.00.00.000", true, 0}, // only ASCII digits count
    };
    for (const auto& c : cases) {
        const QString t = QString::fromUtf8(c.text);
        // The other half is passed empty, so each row tests one reading alone.
        const oGeoPos g = c.latitude ? FSTRTOGEO(t, QString()) : FSTRTOGEO(QString(), t);
        const double v = c.latitude ? g.LAT : g.LON;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        // EXPECT_DOUBLE_EQ takes -0 and 0 as equal, so the sign bit needs its own check: SPY does
        // not start with E, and its zero must not be negated.
        EXPECT_FALSE(std::signbit(v) && v == 0) << c.text << " gives -0";
    }
}

TEST(StrToGeo, RecordFields)
{
    const oGeoPos g = FSTRTOGEO(QStringLiteral("S033.30.15.250"), QStringLiteral("E151.12.07.000"));
    EXPECT_EQ(g.CLAT, QStringLiteral("S033.30.15.250"));
    EXPECT_EQ(g.CLON, QStringLiteral("E151.12.07.000"));
    // The groups as read, without the hemisphere's sign; no thousandths component.
    EXPECT_EQ(g.CLATDEGR, 33);
    EXPECT_EQ(g.CLATMIN, 30);
    EXPECT_EQ(g.CLATSEC, 15);
    // The text's 250 thousandths do not show up here; the table's 15.500 row shows that such
    // digits reach LAT.
    EXPECT_EQ(g.CLATMS, 0);
    EXPECT_EQ(g.CLONDEGR, 151);
    EXPECT_EQ(g.CLONMIN, 12);
    EXPECT_EQ(g.CLONSEC, 7);
    EXPECT_EQ(g.CLONMS, 0);
    EXPECT_EQ(g.NCX, 0);
    EXPECT_EQ(g.NCY, 0);

    // The texts are kept as given, cut to 20 characters.
    const oGeoPos names = FSTRTOGEO(QStringLiteral("ARTIP"), QStringLiteral("N052.30.00.000.0000000000000"));
    EXPECT_TRUE(names.isZero() || names.LAT == 0);
    EXPECT_EQ(names.CLAT, QStringLiteral("ARTIP"));
    // 28 characters go in, the first 20 stay.
    EXPECT_EQ(names.CLON, QStringLiteral("N052.30.00.000.00000"));
}

TEST(StrToGeo, NamesGiveTheZeroPosition)
{
    // None of these has a '.', so no degrees group closes and both halves read 0, even for
    // N5230E00445 with its leading N and digits.
    for (const char* name : {"ARTIP", "SPL", "EH-1", "12345", "N5230E00445"}) {
        const oGeoPos g = FSTRTOGEO(QString::fromLatin1(name), QString::fromLatin1(name));
        EXPECT_TRUE(g.isZero()) << name;
    }
}
