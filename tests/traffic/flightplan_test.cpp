// Flight plans: the "$FP" fields, operator name and SELCAL from the remarks, the route path
// built from the route text, and the estimated times over its points.
#include <gtest/gtest.h>

#include <QDateTime>

#include "trafficfixture.h"
#include "traffic/flightplanmsg.h"
#include "traffic/route.h"
#include "traffic/trafficupdate.h"

using namespace kelm;
using namespace kelm::test;

namespace {

oLinePath point(const QString& name, double lat, double lon)
{
    oLinePath l;
    l.CDESC = name;
    l.FRGEO.LAT = lat;
    l.FRGEO.LON = lon;
    l.TOGEO = l.FRGEO;
    return l;
}

// Departure EHAM, destination EDDH; fixes A, B, C; airway L620 through A, X1, X2, B, Y; a VOR
// and a fix both named SPY; a six-character airway ABCDE1 through M.
LinePathArray array(const QList<oLinePath>& items)
{
    LinePathArray a;
    for (const oLinePath& l : items)
        a.append(l);
    return a;
}

void buildSector(oSector& s)
{
    s.LAIRP = array({ point(QStringLiteral("EHAM"), 52.31, 4.76), point(QStringLiteral("EDDH"), 53.63, 9.99) });
    const QList<oLinePath> fixes { point(QStringLiteral("A"), 52.5, 5.0), point(QStringLiteral("X1"), 52.7, 5.5),
        point(QStringLiteral("X2"), 52.9, 6.0), point(QStringLiteral("B"), 53.1, 6.5), point(QStringLiteral("Y"), 53.3, 7.0),
        point(QStringLiteral("C"), 53.0, 8.0), point(QStringLiteral("SPY"), 50.0, 2.0), point(QStringLiteral("M"), 52.6, 6.2) };
    s.LFIX = array(fixes);
    s.LVOR = array({ point(QStringLiteral("SPY"), 52.54, 4.85) });
    auto fix = [&](const char* n) {
        return *std::find_if(fixes.begin(), fixes.end(), [&](const oLinePath& l) { return l.CDESC == QLatin1String(n); });
    };
    QList<oLinePath> high, low;
    for (const char* n : { "A", "X1", "X2", "B", "Y" }) {
        oLinePath seg = fix(n);
        seg.CDESC = QStringLiteral("L620");
        high.append(seg);
        seg.CDESC = QStringLiteral("UN871");
        low.append(seg);
    }
    for (const char* n : { "A", "M", "B" }) {
        oLinePath seg = fix(n);
        seg.CDESC = QStringLiteral("ABCDE1");
        high.append(seg);
    }
    s.LAWHIGH = array(high);
    s.LAWLOW = array(low);
    oStarSid sid;
    sid.CNM = QStringLiteral("SPY1S");
    oLinePath p1 = point(QString(), 52.40, 4.80);
    p1.CDESC2 = QStringLiteral("S1");
    oLinePath p2 = point(QString(), 52.45, 4.90);
    p2.CDESC2 = QStringLiteral("S2");
    sid.ARTE = { p1, p2 };
    s.ASID = { sid };
    oStarSid star;
    star.CNM = QStringLiteral("C1A");
    oLinePath q = point(QString(), 53.5, 9.5);
    q.CDESC2 = QStringLiteral("HAM");
    star.ARTE = { q };
    s.ASTAR = { star };
    ++s.NGENERATION;
}

QStringList names(const oTraffic& t)
{
    QStringList out;
    for (const oLinePath& l : t.ARTPATH)
        out << l.CDESC;
    return out;
}

QString fpLine(const QString& call, const QString& route, const QString& remarks = QString(),
    const QString& aircraft = QStringLiteral("1/B738/M-SDE2E3FGHIJ1RWY/LB1"))
{
    return call + QStringLiteral(":*A:I:") + aircraft + QStringLiteral(":N0450:EHAM:1230::F350:EDDH:1:5:3:0:EHBK:")
        + remarks + QLatin1Char(':') + route + QStringLiteral(":S:150");
}

struct RouteWorld : TrafficWorld {
    RouteWorld()
    {
        buildSector(sector);
        PANTCPTRAF(env, report(QStringLiteral("KLM1"), offset(5, 0), 3000));
    }
    oTraffic& klm() { return *table.find(QStringLiteral("KLM1")); }
};

} // namespace

TEST(FlightPlanMessage, FieldsAndWidths)
{
    const oFlightPlanMsg m = parseFlightPlan(fpLine(QStringLiteral("KLM1 "), QStringLiteral("A L620 B"),
        QStringLiteral("PBN/A1B1 CS/KLM")));
    EXPECT_EQ(m.callsign, QStringLiteral("KLM1"));
    EXPECT_TRUE(m.aircraftGiven);
    const oFlPlan& p = m.plan;
    EXPECT_EQ(p.CFLTYPE, QStringLiteral("I"));
    EXPECT_EQ(p.CNO, QStringLiteral("1"));
    EXPECT_EQ(p.CAIRC, QStringLiteral("B738"));
    EXPECT_EQ(p.CAIRCW, QStringLiteral("M"));
    EXPECT_EQ(p.CEQUIP, QStringLiteral("SDE2E3FGHIJ1RWY"));
    EXPECT_EQ(p.CSSRMD, QStringLiteral("LB1"));
    EXPECT_EQ(p.CCRSSPD, QStringLiteral("N0450"));
    EXPECT_EQ(p.CDEP, QStringLiteral("EHAM"));
    EXPECT_EQ(p.CESTDEPTM, QStringLiteral("1230"));
    EXPECT_EQ(p.CACTDEPTM, QString()); // "::" is an empty field
    EXPECT_EQ(p.CCRSALT, QStringLiteral("F350"));
    EXPECT_EQ(p.CARR, QStringLiteral("EDDH"));
    EXPECT_EQ(p.CHRSENR, QStringLiteral("1"));
    EXPECT_EQ(p.CMINENR, QStringLiteral("05"));
    EXPECT_EQ(p.CHRSESTFL, QStringLiteral("3"));
    EXPECT_EQ(p.CMINESTFL, QStringLiteral("00"));
    EXPECT_EQ(p.CARRALT, QStringLiteral("EHBK"));
    EXPECT_EQ(p.CREM, QStringLiteral("PBN/A1B1 CS/KLM"));
    EXPECT_EQ(p.CROUTE, QStringLiteral("A L620 B"));
    EXPECT_EQ(p.CFLRULE, QStringLiteral("S"));
    EXPECT_EQ(p.CPERS, QStringLiteral("150"));

    // Texts are cut to their widths; a short line leaves the rest empty.
    const oFlightPlanMsg cut = parseFlightPlan(QStringLiteral("X:*A:IFR:1/B738/M/L:N04501234:EHAMXX"));
    EXPECT_EQ(cut.plan.CFLTYPE, QStringLiteral("I"));
    EXPECT_EQ(cut.plan.CCRSSPD, QStringLiteral("N04501"));
    EXPECT_EQ(cut.plan.CDEP, QStringLiteral("EHAM"));
    EXPECT_EQ(cut.plan.CEQUIP, QString());
    EXPECT_EQ(cut.plan.CARR, QString());
    EXPECT_EQ(cut.plan.CMINENR, QString());
}

TEST(FlightPlanMessage, FormatRoundTrip)
{
    oFlPlan p = parseFlightPlan(fpLine(QStringLiteral("KLM1"), QStringLiteral("A L620 B"), QStringLiteral("CS/KLM"))).plan;
    const oFlightPlanMsg back = parseFlightPlan(formatFlightPlan(QStringLiteral("KLM1"), p));
    EXPECT_EQ(back.callsign, QStringLiteral("KLM1"));
    EXPECT_EQ(back.plan.CAIRC, p.CAIRC);
    EXPECT_EQ(back.plan.CEQUIP, p.CEQUIP);
    EXPECT_EQ(back.plan.CSSRMD, p.CSSRMD);
    EXPECT_EQ(back.plan.CROUTE, p.CROUTE);
    EXPECT_EQ(back.plan.CREM, p.CREM);
    EXPECT_EQ(back.plan.CPERS, p.CPERS);
    // A ":" in a text cannot shift the fields.
    p.CREM = QStringLiteral("A:B");
    EXPECT_EQ(parseFlightPlan(formatFlightPlan(QStringLiteral("X"), p)).plan.CPERS, p.CPERS);
}

TEST(FlightPlanHandler, StoresOnlyForKnownTrafficAndKeepsShortAircraft)
{
    RouteWorld w;
    EXPECT_EQ(PANTCPFLPL(w.env, fpLine(QStringLiteral("NOBODY"), QStringLiteral("A"))), nullptr);
    EXPECT_EQ(w.table.size(), 1);
    ASSERT_NE(PANTCPFLPL(w.env, fpLine(QStringLiteral("KLM1"), QStringLiteral("A"))), nullptr);
    EXPECT_EQ(w.klm().RFP.CAIRC, QStringLiteral("B738"));
    // Three parts or fewer: number, type, wake, equipment and transponder stay.
    PANTCPFLPL(w.env, fpLine(QStringLiteral("KLM1"), QStringLiteral("A"), QString(), QStringLiteral("A320/M/S")));
    EXPECT_EQ(w.klm().RFP.CAIRC, QStringLiteral("B738"));
    EXPECT_EQ(w.klm().RFP.CSSRMD, QStringLiteral("LB1"));
}

TEST(FlightPlanHandler, OperatorNameAndSelcal)
{
    struct Case {
        const char* remarks;
        const char* company;
        const char* selcal;
    };
    const Case cases[] = {
        { "CS/speedbird RMK/TCAS", "SPEEDBIRD ", "" },
        { "PBN/A1 CS/KLM", "KLM", "" },
        { "CS/AB/C", "AB/", "" }, // no blank: cut down to 3 characters
        { "RMK/NONE SEL/ABCD RMK/X", "ROYALDUTCH", "ABCD" },
        { "SEL/ABCDEFGHIJKL", "ROYALDUTCH", "ABCDEFGHIJ" },
        { "", "ROYALDUTCH", "" },
    };
    for (const Case& c : cases) {
        RouteWorld w;
        w.env.hooks.airlineName = [](const QString& code) {
            return code == QLatin1String("KLM") ? QStringLiteral("ROYALDUTCH") : QString();
        };
        PANTCPFLPL(w.env, fpLine(QStringLiteral("KLM1"), QStringLiteral("A"), QString::fromLatin1(c.remarks)));
        EXPECT_EQ(w.klm().CCOMPANY, QString::fromLatin1(c.company)) << c.remarks;
        EXPECT_EQ(w.klm().RFP.CSELLCALL, QString::fromLatin1(c.selcal)) << c.remarks;
    }
}

TEST(RouteConstruction, AirwayBetweenFixesAndWordsThatNameNothing)
{
    RouteWorld w;
    PANTCPFLPL(w.env, fpLine(QStringLiteral("KLM1"), QStringLiteral("N0450F350 A L620 B DCT C")));
    EXPECT_EQ(names(w.klm()), (QStringList { "EHAM", "A", "X1", "X2", "B", "C", "EDDH" }));
}

TEST(RouteConstruction, Cases)
{
    struct Case {
        const char* route;
        const char* cwp;
        QStringList path;
    };
    const Case cases[] = {
        { "SPY", "", { "EHAM", "SPY", "EDDH" } },              // the VOR, not the fix of that name
        { "A UN871 B", "", { "EHAM", "A", "X1", "X2", "B", "EDDH" } }, // low airway when no high one
        { "A ABCDE1 B", "", { "EHAM", "A", "B", "EDDH" } },    // six characters: no airway
        { "A A/B", "", { "EHAM", "A", "B", "EDDH" } },         // a name twice: the first only
        { "FOO BAR1 Q999", "", { "EHAM", "EDDH" } },           // names of nothing
        { "A L620 ZZZ C", "", { "EHAM", "A", "C", "EDDH" } },  // airway exit not on the airway
        { "A", "SPY1S", { "EHAM", "S1", "S2", "A", "EDDH" } }, // SID points by their names
        { "C", "c1a direct", { "EHAM", "C", "HAM", "EDDH" } }, // STAR from the label's first word
    };
    for (const Case& c : cases) {
        RouteWorld w;
        w.klm().RLBL.CWP = QString::fromLatin1(c.cwp);
        PANTCPFLPL(w.env, fpLine(QStringLiteral("KLM1"), QString::fromLatin1(c.route)));
        EXPECT_EQ(names(w.klm()), c.path) << c.route;
    }
    // Without a sector nothing is built, and nothing breaks.
    RouteWorld w;
    w.env.RSECTOR = nullptr;
    PANTCPFLPL(w.env, fpLine(QStringLiteral("KLM1"), QStringLiteral("A L620 B")));
    EXPECT_TRUE(w.klm().ARTPATH.isEmpty());
}

TEST(RouteConstruction, FollowsSectorReplacement)
{
    RouteWorld w;
    PANTCPFLPL(w.env, fpLine(QStringLiteral("KLM1"), QStringLiteral("A")));
    EXPECT_EQ(names(w.klm()).size(), 3);
    oSector other = w.sector;
    other.LFIX = LinePathArray();
    ++other.NGENERATION;
    w.sector = other;
    PSETROUTE(w.env, QStringLiteral("KLM1"));
    EXPECT_EQ(names(w.klm()), (QStringList { "EHAM", "EDDH" }));
}

TEST(RouteTimes, LegTimesAndPointsBehind)
{
    RouteWorld w;
    oTraffic& t = w.klm();
    // Due east at 240 kt: a point 10 NM behind, one 300 NM ahead (75 min), one 60 NM further.
    const oGeoPos here = offset(0, 0);
    t.RPOS.RGEO = here;
    t.RPOS.NSPD = 240;
    t.RPOS.NTRC = 90;
    oLinePath behind = point(QStringLiteral("P0"), 0, 0);
    behind.FRGEO = FGEOPOSBRGDST(here, 10, 270);
    oLinePath ahead = point(QStringLiteral("P1"), 0, 0);
    ahead.FRGEO = FGEOPOSBRGDST(here, 300, 90);
    oLinePath further = point(QStringLiteral("P2"), 0, 0);
    further.FRGEO = FGEOPOSBRGDST(ahead.FRGEO, 60, 90);
    t.ARTPATH = { behind, ahead, further };
    w.clock = QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC).toMSecsSinceEpoch();
    PSETRTM(w.env, t);
    EXPECT_EQ(t.ARTPATH[0].CTM, QString());
    EXPECT_EQ(t.ARTPATH[1].CTM, QStringLiteral("11:15"));
    EXPECT_EQ(t.ARTPATH[2].CTM, QStringLiteral("11:30"));
    // The label's point decides when it is on the route.
    t.RLBL.CWP = QStringLiteral("P2");
    PSETRTM(w.env, t);
    EXPECT_EQ(t.ARTPATH[1].CTM, QString());
    // About 360 NM from here along one great circle, a few seconds short of the two legs.
    EXPECT_TRUE(t.ARTPATH[2].CTM == QLatin1String("11:29") || t.ARTPATH[2].CTM == QLatin1String("11:30"));
    // No ground speed, no times.
    t.RPOS.NSPD = 0;
    PSETRTM(w.env, t);
    EXPECT_EQ(t.ARTPATH[2].CTM, QString());
}
