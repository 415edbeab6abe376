// Navaid look-ups by name and by position, and the index that answers the name look-up fast.
#include <random>

#include <gtest/gtest.h>

#include "geo/navaidlookup.h"
#include "qstringprint.h"

using namespace kelm;

namespace {

oLinePath navaid(const char* name, double lat, double lon, const char* freq = "")
{
    oLinePath p;
    p.FRGEO = FGEOTOSTR(lat, lon);
    p.TOGEO = p.FRGEO;
    p.CDESC = QString::fromUtf8(name);
    p.FREQ = QString::fromLatin1(freq);
    return p;
}

struct Arrays {
    QVector<oLinePath> LVOR, LNDB, LFIX, LVFR;
};

Arrays fixture()
{
    Arrays a;
    a.LVOR = {navaid("SPY", 52.54, 4.85, "113.950"), navaid(" spl ", 52.33, 4.75, "108.400"),
              navaid("PAM", 52.33, 5.09)};
    a.LNDB = {navaid("SPY", 10, 10), navaid("EH", 51.45, 5.37), navaid("VH", 52.2, 4.9)};
    a.LFIX = {navaid("ARTIP", 52.51, 5.57), navaid("EH", 1, 1), navaid("ARTIP", 52.6, 5.6),
              navaid("Straße", 50, 8), navaid("SPY", 20, 20), navaid("", 3, 3)};
    a.LVFR = {navaid("Castricum", 52.55, 4.64), navaid("SPY", 30, 30), navaid("vh", 40, 40)};
    return a;
}

} // namespace

TEST(FindPathFromText, PreferenceAndMatching)
{
    const Arrays a = fixture();
    const struct {
        const char* name;
        double lat; // 0: not found
    } cases[] = {
        {"SPY", 52.54},      // VOR before NDB, fix and VFR point
        {"EH", 51.45},       // NDB before fix
        {"ARTIP", 52.6},     // the later of two fixes
        {"SPL", 52.33},      // stored names are trimmed and upper-cased
        {"spl", 0},          // a lower-case name finds no VOR, NDB or fix...
        {"castricum", 52.55}, // ...but VFR points are compared upper-cased
        {"CASTRICUM", 52.55},
        {"VH", 52.2},
        {"vh", 40},          // not the NDB VH: the VFR point vh
        {"STRASSE", 50},     // full upper-casing of stored names
        {"Straße", 0},
        {"NOPE", 0},
        {"", 0},             // even though a fix has an empty name
        {" SPY", 0},         // the text looked for is not trimmed
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        const oGeoPos g = FFINDPATHFROMTEXT(name, a.LVOR, a.LNDB, a.LFIX, a.LVFR);
        EXPECT_DOUBLE_EQ(g.LAT, c.lat) << c.name;
        if (c.lat == 0)
            EXPECT_TRUE(g.isZero() && g.CLAT.isEmpty()) << c.name;
        else
            EXPECT_EQ(g.CLAT, FGEOTOSTR(g.LAT, g.LON).CLAT) << "the whole position comes back";
        EXPECT_DOUBLE_EQ(FFINDPATHFROMTEXT(name, a).LAT, c.lat) << c.name;
        EXPECT_DOUBLE_EQ(NavaidIndex(a).find(name).LAT, c.lat) << c.name;
    }
}

TEST(FindLineFromPos, PreferenceAndNotFound)
{
    const Arrays a = fixture();
    oLinePath probe;
    probe.FRGEO = FGEOTOSTR(52.54, 4.85);
    probe.CDESC = QStringLiteral("MOUSE");
    probe.NTYPE = 42;

    oLinePath r = FFINDLINEFROMPOS(probe, false, a);
    EXPECT_EQ(r.CDESC, QStringLiteral("SPY"));
    EXPECT_EQ(r.FREQ, QStringLiteral("113.950"));
    EXPECT_EQ(r.NTYPE, 0); // the navaid's record replaces the probe

    probe.FRGEO = FGEOTOSTR(52.6, 5.6);
    EXPECT_EQ(FFINDLINEFROMPOS(probe, false, a).CDESC, QStringLiteral("ARTIP"));

    // VFR points only when asked for.
    probe.FRGEO = FGEOTOSTR(52.55, 4.64);
    EXPECT_EQ(FFINDLINEFROMPOS(probe, true, a).CDESC, QStringLiteral("Castricum"));
    r = FFINDLINEFROMPOS(probe, false, a);
    EXPECT_TRUE(r.CDESC.isEmpty());
    EXPECT_EQ(r.NTYPE, 42);
    EXPECT_EQ(r.FRGEO.LAT, 52.55);

    // Positions must be exactly equal.
    probe.FRGEO = FGEOTOSTR(52.54 + 1e-12, 4.85);
    EXPECT_TRUE(FFINDLINEFROMPOS(probe, true, a).CDESC.isEmpty());

    // The last of several navaids at one position.
    Arrays twice = a;
    twice.LNDB.clear();
    twice.LVOR = {navaid("ONE", 1, 2), navaid("TWO", 1, 2)};
    probe.FRGEO = FGEOTOSTR(1, 2);
    EXPECT_EQ(FFINDLINEFROMPOS(probe, false, twice).CDESC, QStringLiteral("TWO"));
}

// The index gives the linear look-up's answer on messy data.
TEST(NavaidIndex, AgreesWithTheLinearLookUp)
{
    std::mt19937 rng(5);
    const char* pool[] = {"ab", "AB", " ab", "AB ", "ba", "BA", "b", "B", "", " ", "ß", "SS", "é", "É"};
    auto pick = [&] { return QString::fromUtf8(pool[rng() % std::size(pool)]); };
    for (int round = 0; round < 50; ++round) {
        Arrays a;
        for (QVector<oLinePath>* v : {&a.LVOR, &a.LNDB, &a.LFIX, &a.LVFR}) {
            const int n = rng() % 6;
            for (int i = 0; i < n; ++i) {
                oLinePath p;
                p.FRGEO.LAT = double(rng() % 1000) + 1;
                p.FRGEO.LON = double(rng() % 1000);
                p.CDESC = pick() + (rng() % 3 ? QString() : pick());
                v->append(p);
            }
        }
        const NavaidIndex index(a);
        for (int q = 0; q < 40; ++q) {
            const QString name = pick() + (rng() % 3 ? QString() : pick());
            const oGeoPos want = FFINDPATHFROMTEXT(name, a);
            const oGeoPos got = index.find(name);
            ASSERT_EQ(got.LAT, want.LAT) << name.toStdString();
            ASSERT_EQ(got.LON, want.LON) << name.toStdString();
        }
    }
}
