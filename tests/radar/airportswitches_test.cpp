// The airports screen's switches on the sector model: which flag each one changes, and whether
// the cached map sees the change (the painter reads the flags through it).
#include <gtest/gtest.h>

#include <cmath>

#include "geo/geodesy.h"
#include "radar/maprenderer.h"
#include "sector/airportscreen.h"

using namespace kelm;

namespace {

// Builds three airports whose order the tests use by index: EBBR 0, EHAM 1, EHRD 2. EHRD alone is
// without VFR points, and the procedures all belong to EHAM.
oSector airports()
{
    oSector s;
    for (const char* icao : {"EBBR", "EHAM", "EHRD"}) {
        oAirport a;
        a.ICAO = QLatin1String(icao);
        a.LVFR = a.ICAO != QLatin1String("EHRD");
        a.LMRV = true;
        oRunWay r27, r09;
        r27.ID = QStringLiteral("27");
        r09.ID = QStringLiteral("09L");
        a.ARW = {r27, r09};
        s.AAIRP.append(a);
    }
    auto proc = [](const char* name, const char* rw) {
        oStarSid p;
        p.CICAO = QStringLiteral("EHAM");
        p.CNM = QLatin1String(name);
        p.CRW = QLatin1String(rw);
        return p;
    };
    // ARTIP1A is both a STAR and a SID, so a switch that looked only at the name would touch both.
    // The runway texts cover a side letter, a pair joined by a slash, a plain number and a runway
    // that must not match.
    s.ASTAR = {proc("ARTIP1A", "27L"), proc("RIVER1A", "09L/27R"), proc("SUGOL1A", "06")};
    s.ASID = {proc("ANDIK1S", "27R"), proc("ARTIP1A", "27")};
    return s;
}

// Returns a reference into the sector passed in, so switching through it changes that sector, and
// it is good only while the airport list is not resized.
oAirport& ehamOf(oSector& s)
{
    return s.AAIRP[1];
}

} // namespace

// A table of switches, each run on a fresh sector. The rows marked as not drawn matter as much as
// the others: they keep the cached map from being thrown away for a flag it does not show.
TEST(AirportSwitches, EachSwitchChangesItsFlagAndTheMapSeesWhatItDraws)
{
    struct Case {
        const char* name;
        std::function<bool(oSector&)> act; // false: the switch refused
        std::function<bool(const oSector&)> flag;
        bool drawn; // the map shows the difference
    } cases[] = {
        {"C", [](oSector& s) { return toggleAirportSwitch(ehamOf(s), AirportSwitch::Controlled); },
         [](const oSector& s) { return s.AAIRP[1].LCTRL; }, false},
        {"R", [](oSector& s) { return toggleAirportSwitch(ehamOf(s), AirportSwitch::AutoRunways); },
         [](const oSector& s) { return s.AAIRP[1].LAUTRW; }, false},
        {"V", [](oSector& s) { return toggleAirportSwitch(ehamOf(s), AirportSwitch::Vfr); },
         [](const oSector& s) { return s.AAIRP[1].LVFRC; }, true},
        {"M", [](oSector& s) { return toggleAirportSwitch(ehamOf(s), AirportSwitch::Mva); },
         [](const oSector& s) { return s.AAIRP[1].LMRVC; }, true},
        {"A of 27", [](oSector& s) { toggleRunwayMark(ehamOf(s).ARW[0], RunwayMark::Arrival); return true; },
         [](const oSector& s) { return s.AAIRP[1].ARW[0].LARR; }, true},
        {"D of 27", [](oSector& s) { toggleRunwayMark(ehamOf(s).ARW[0], RunwayMark::Departure); return true; },
         [](const oSector& s) { return s.AAIRP[1].ARW[0].LDEP; }, false},
        {"R of a STAR", [](oSector& s) { toggleProcedureRoute(s, QStringLiteral("EHAM"), QStringLiteral("ARTIP1A")); return true; },
         [](const oSector& s) { return s.ASTAR[0].LVIS && s.ASTAR[0].LVISL && !s.ASID[1].LVIS; }, true},
        {"L of a SID", [](oSector& s) { toggleProcedureLabels(s, QStringLiteral("EHAM"), QStringLiteral("ANDIK1S")); return true; },
         [](const oSector& s) { return s.ASID[0].LVISL && s.ASID[0].LVIS; }, true},
    };
    for (const Case& c : cases) {
        oSector s = airports();
        const quint64 before = MapRenderer::sectorDisplayHash(s);
        ASSERT_TRUE(c.act(s)) << c.name;
        EXPECT_TRUE(c.flag(s)) << c.name;
        // The hash must differ exactly when the row says the map shows the switch, so both a
        // missed redraw and a needless one fail here.
        EXPECT_EQ(MapRenderer::sectorDisplayHash(s) != before, c.drawn) << c.name;
        // The same call a second time must undo the first. For the two procedure rows the check
        // below needs only one of their joined conditions to have gone.
        c.act(s); // and back
        EXPECT_FALSE(c.flag(s)) << c.name;
    }
    // An airport without VFR points has no V switch.
    oSector s = airports();
    // A refusal is reported by the return value, and the flag must also stay down.
    EXPECT_FALSE(toggleAirportSwitch(s.AAIRP[2], AirportSwitch::Vfr));
    EXPECT_FALSE(s.AAIRP[2].LVFRC);
    // Switching a route off hides its labels too.
    toggleProcedureLabels(s, QStringLiteral("EHAM"), QStringLiteral("RIVER1A"));
    // Switching the labels on has already switched the route on, so this call turns the route off,
    // and the labels must go with it.
    toggleProcedureRoute(s, QStringLiteral("EHAM"), QStringLiteral("RIVER1A"));
    EXPECT_FALSE(s.ASTAR[1].LVIS);
    EXPECT_FALSE(s.ASTAR[1].LVISL);
}

TEST(AirportSwitches, ListsFindAndProcedureMatch)
{
    oSector s = airports();
    // The second argument limits the list to airports under control. None is at the start, so one
    // call gives three and the other gives none.
    EXPECT_EQ(listedAirports(s, false).size(), 3);
    EXPECT_TRUE(listedAirports(s, true).isEmpty());
    controlFound(s, QStringLiteral("EH"));
    // The answers are indexes into AAIRP, not names: EH finds EHAM at 1 and EHRD at 2, and leaves
    // EBBR at 0 out.
    EXPECT_EQ(listedAirports(s, true), QList<int>({1, 2}));
    controlFound(s, QString());
    controlAll(s, false);
    EXPECT_TRUE(listedAirports(s, true).isEmpty());
    controlAll(s, true);
    EXPECT_EQ(listedAirports(s, true).size(), 3);
    // QNH cells.
    EXPECT_EQ(qnhText(1013), QStringLiteral("1013"));
    EXPECT_EQ(qnhText(29.92), QStringLiteral("29.92"));
    // Zero and not-a-number both mean an empty cell, while real values keep decimals only where
    // they have them.
    EXPECT_EQ(qnhText(0), QString());
    EXPECT_EQ(qnhText(std::nan("")), QString());
    // Runway 27 lists what is written for 27L and 27R, STARs first; 09L/27R under 09L too.
    auto names = [&](const QString& rw) {
        QStringList out;
        for (const ProcedureRow& r : proceduresFor(s, QStringLiteral("EHAM"), rw))
            out << (r.star ? s.ASTAR : s.ASID).at(r.index).CNM;
        return out;
    };
    // For 27, the STARs for 27L and 09L/27R match and the one for 06 does not, then the SIDs for
    // 27R and 27 follow. ARTIP1A appears twice because it comes once from each list.
    EXPECT_EQ(names(QStringLiteral("27")), (QStringList{"ARTIP1A", "RIVER1A", "ANDIK1S", "ARTIP1A"}));
    EXPECT_EQ(names(QStringLiteral("09L")), (QStringList{"RIVER1A"}));
    EXPECT_TRUE(names(QString()).isEmpty());
    EXPECT_EQ(procedureWaypointText(QStringLiteral("ABC1A"), QStringLiteral("27")), QStringLiteral("ABC1A 27"));
}

TEST(AirportSwitches, GatesOfTheAirportWithTheirAircraft)
{
    oSector s;
    // A gate is a line whose two ends are the same point, so its position can be read from either
    // end.
    auto gate = [](const char* icao, const char* name, const char* kind, double lat) {
        oLinePath g;
        g.RWICAO = QLatin1String(icao);
        g.CDESC = QLatin1String(name);
        g.CDESC2 = QLatin1String(kind);
        g.FRGEO = g.TOGEO = FGEOTOSTR(lat, 4.76);
        return g;
    };
    s.LGATES = {gate("EHAM", "D7", "Heavy", 52.30), gate("EBBR", "A1", "M", 50.9),
                gate("EHAM", "B12-VERY-LONG-GATE-NAME-X", "L", 52.31)};
    QList<oGates> gates = readGates(s, QStringLiteral("EHAM"));
    // The EBBR gate between the two is left out and the order of the rest is kept, so index 0 is
    // D7 and index 1 is the long name.
    ASSERT_EQ(gates.size(), 2);
    EXPECT_EQ(gates[0].CID, QStringLiteral("D7"));
    // The kind is cut to its first letter, and the 25 characters of the second gate's name to
    // kGateIdMax.
    EXPECT_EQ(gates[0].CTYPE, QStringLiteral("H"));
    EXPECT_EQ(gates[1].CID.size(), kGateIdMax);
    // 0.01 NM from D7: on it; 0.03 NM from B12: not.
    occupyGates(gates, FGEOPOSBRGDST(FGEOTOSTR(52.30, 4.76), 0.01, 90), QStringLiteral("KLM1"));
    // The gates lie 0.01 degree of latitude apart, about 0.6 NM, so neither aircraft can be taken
    // for one standing at the other gate. The limit is thus held between 0.01 and 0.03 NM.
    occupyGates(gates, FGEOPOSBRGDST(FGEOTOSTR(52.31, 4.76), 0.03, 90), QStringLiteral("KLM2"));
    EXPECT_EQ(gates[0].CCALL, QStringLiteral("KLM1"));
    EXPECT_TRUE(gates[1].CCALL.isEmpty());
    clearGates(gates);
    EXPECT_TRUE(gates[0].CCALL.isEmpty());
    EXPECT_TRUE(readGates(s, QStringLiteral("EHRD")).isEmpty());
}
