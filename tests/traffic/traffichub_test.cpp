// Protocol lines injected into the session's dispatcher, without a socket: the traffic
// handlers take "@", "$FP", "$CR" name replies and "#DP".
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <functional>

#include "trafficfixture.h"
#include "net/tcpsession.h"
#include "traffic/traffichub.h"
#include "traffic/trafficmodel.h"
#include "traffic/trafficrefresh.h"

using namespace kelm;
using namespace kelm::test;

TEST(TrafficHub, HandlersOnTheDispatcher)
{
    TcpSession session;
    TrafficHub hub;
    TrafficWorld w;
    hub.env.RSECTOR = &w.sector;
    hub.env.RCPREF = &w.prefs;
    hub.env.RCPROF = &w.prof;
    hub.attach(session);
    int changes = 0;
    QObject::connect(&hub, &TrafficHub::tableChanged, [&] { ++changes; });

    EXPECT_TRUE(session.PANTCPDATA.dispatch(QLatin1Char('@') + report(QStringLiteral("KLM1"), offset(5, 0), 3000)));
    ASSERT_EQ(hub.table().size(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(session.PANTCPDATA.dispatch(
        QStringLiteral("$FPKLM1:*A:I:1/B738/M-S/C:N0450:EHAM:1230::F350:EDDH:1:5:3:0:EHBK:CS/KLM:A:S:150")));
    EXPECT_EQ(hub.table()[0].RFP.CARR, QStringLiteral("EDDH"));
    EXPECT_TRUE(session.PANTCPDATA.dispatch(QStringLiteral("$CRKLM1:EHAA_CTR:RN:Jan Jansen")));
    EXPECT_EQ(hub.table()[0].CNM, QStringLiteral("Jan Jansen"));
    EXPECT_TRUE(session.PANTCPDATA.dispatch(QStringLiteral("#DPKLM1:1234")));
    EXPECT_EQ(hub.table().size(), 0);
    EXPECT_EQ(changes, 2);

    // The disconnect empties the table.
    session.PANTCPDATA.dispatch(QLatin1Char('@') + report(QStringLiteral("KLM2"), offset(5, 0), 3000));
    emit session.listsCleared();
    EXPECT_EQ(hub.table().size(), 0);
    EXPECT_FALSE(hub.tmrTraf().isActive());
}

namespace {

// A hub on the traffic world's sector, profile and clock, with the item model over its table.
struct HubWorld {
    TrafficWorld w;
    TrafficHub hub;
    TrafficModel model { hub };
    struct Change {
        QString call;
        quint32 what;
    };
    std::vector<Change> changes;
    QStringList removedCalls;
    QStringList selections;

    HubWorld()
    {
        hub.env.RSECTOR = &w.sector;
        hub.env.RCPREF = &w.prefs;
        hub.env.RCPROF = &w.prof;
        hub.env.now = [this] { return w.clock; };
        QObject::connect(&hub, &TrafficHub::changed, [this](const QString& c, quint32 what) {
            changes.push_back({ c, what });
        });
        QObject::connect(&hub, &TrafficHub::removed, [this](const QString& c) { removedCalls << c; });
        QObject::connect(&hub, &TrafficHub::selectionChanged, [this](const QString& c) { selections << c; });
    }
    // Two reports and a refresh pass: the aircraft is shown.
    void fly(const QString& call, int alt = 9000)
    {
        hub.applyReport(report(call, offset(5, 0), alt));
        w.advance(1000);
        hub.applyReport(report(call, offset(5, 0), alt));
        hub.PTRAFREFR();
    }
    const oTraffic& at(const QString& call) { return *hub.table().find(call); }
    QString cell(const QString& call, int column)
    {
        return model.index(model.rowOf(call), column).data().toString();
    }
};

} // namespace

// Each command writes its record, tells its row with the right bit, and the model's row shows it;
// the same command again changes nothing and tells nothing.
TEST(TrafficHub, EachCommandChangesItsRecordTellsItsRowAndTheModelShowsIt)
{
    HubWorld f;
    f.fly(QStringLiteral("KLM1"));
    f.fly(QStringLiteral("BAW2"));
    f.hub.select(QStringLiteral("BAW2"));
    using C = TrafficHub::Clearance;
    const QString klm = QStringLiteral("KLM1"), baw = QStringLiteral("BAW2");
    struct Case {
        const char* name;
        std::function<bool()> command;
        QString call;
        quint32 what;
        std::function<QString(const oTraffic&)> field;
        QString want;
        int column; // where the model shows it (-1: not a column)
        bool steps = false; // the same command again changes again (a plan taken anew, a step, a toggle)
    };
    const Case cases[] = {
        { "owner", [&] { return f.hub.setOwner(klm, QStringLiteral("EHAA_CTR")); }, klm, TrafficWhat::Owner,
            [](const oTraffic& t) { return t.RLBL.OWNBY; }, QStringLiteral("EHAA_CTR"), TrafficModel::Owner },
        { "owner cut to 20", [&] { return f.hub.setOwner(klm, QStringLiteral("EHAA_CTR_WEST_LOWER_X")); }, klm,
            TrafficWhat::Owner, [](const oTraffic& t) { return t.RLBL.OWNBY; }, QStringLiteral("EHAA_CTR_WEST_LOWER_"),
            TrafficModel::Owner },
        { "transfer", [&] { return f.hub.setTransfer(klm, QStringLiteral("EHAM_APP")); }, klm, TrafficWhat::Transfer,
            [](const oTraffic& t) { return t.RLBL.TRANS; }, QStringLiteral("EHAM_APP"), -1 },
        { "cleared level", [&] { return f.hub.setClearance(klm, C::Level, QStringLiteral("F240")); }, klm,
            TrafficWhat::Clearance, [](const oTraffic& t) { return t.RLBL.CALT; }, QStringLiteral("F240"), -1 },
        { "speed", [&] { return f.hub.setClearance(klm, C::Speed, QStringLiteral(".78")); }, klm,
            TrafficWhat::Clearance, [](const oTraffic& t) { return t.RLBL.CSPD; }, QStringLiteral(".78"), -1 },
        { "direct-to", [&] { return f.hub.setClearance(klm, C::Waypoint, QStringLiteral("SPY")); }, klm,
            TrafficWhat::Clearance, [](const oTraffic& t) { return t.RLBL.CWP; }, QStringLiteral("SPY"), -1 },
        { "squawk cut to 4", [&] { return f.hub.setClearance(klm, C::Squawk, QStringLiteral("452199")); }, klm,
            TrafficWhat::Clearance, [](const oTraffic& t) { return t.RLBL.CSSR; }, QStringLiteral("4521"), -1 },
        { "name", [&] { return f.hub.setName(klm, QStringLiteral("Jan Jansen")); }, klm, TrafficWhat::Name,
            [](const oTraffic& t) { return t.CNM; }, QStringLiteral("Jan Jansen"), -1 },
        { "flight plan",
            [&] {
                return f.hub.applyFlightPlan(QStringLiteral("KLM1:*A:I:1/B738/M-S/C:N0450:EHAM:1230::F350:EDDH:1:5:3:0:EHBK:CS/KLM:A:S:150"))
                    != nullptr;
            },
            klm, TrafficWhat::FlightPlan, [](const oTraffic& t) { return t.RFP.CARR; }, QStringLiteral("EDDH"),
            TrafficModel::Arrival, true },
        { "halo up (selected)", [&] { return f.hub.stepHalo(true); }, baw, TrafficWhat::Display,
            [](const oTraffic& t) { return QString::number(t.NHALO); }, QStringLiteral("4"), -1, true },
        { "ring added (selected)", [&] { return f.hub.stepRings(true); }, baw, TrafficWhat::Display,
            [](const oTraffic& t) { return QString::number(t.NRINGS); }, QStringLiteral("1"), -1, true },
        { "route shown (selected)", [&] { return f.hub.toggleRoutes(); }, baw, TrafficWhat::Display,
            [](const oTraffic& t) { return QString::number(t.LRTPTH); }, QStringLiteral("1"), -1, true },
        { "routes off", [&] { return f.hub.routesOff(); }, baw, TrafficWhat::Display,
            [](const oTraffic& t) { return QString::number(t.LRTPTH); }, QStringLiteral("0"), -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.changes.clear();
        QSignalSpy rows(&f.model, &QAbstractItemModel::dataChanged);
        EXPECT_TRUE(c.command());
        EXPECT_EQ(c.field(f.at(c.call)), c.want);
        ASSERT_EQ(f.changes.size(), 1u);
        EXPECT_EQ(f.changes[0].call, c.call);
        EXPECT_EQ(f.changes[0].what, c.what);
        if (c.column >= 0) {
            EXPECT_EQ(f.cell(c.call, c.column), c.want);
            ASSERT_EQ(rows.size(), 1);
            EXPECT_EQ(rows[0][0].toModelIndex().row(), f.model.rowOf(c.call));
        }
        f.changes.clear();
        if (c.steps)
            continue;
        EXPECT_FALSE(c.command()); // nothing new
        EXPECT_TRUE(f.changes.empty());
    }
    // No such aircraft: nothing happens.
    EXPECT_FALSE(f.hub.setOwner(QStringLiteral("NONE"), QStringLiteral("EHAA_CTR")));
    EXPECT_FALSE(f.hub.setClearance(QStringLiteral("NONE"), C::Level, QStringLiteral("F100")));
}

// Selection is the hub's: one aircraft at a time, told by record and as the selection; an
// aircraft that leaves the table (removed, aged out, emptied) takes its selection along.
TEST(TrafficHub, SelectionAndRemoval)
{
    HubWorld f;
    f.fly(QStringLiteral("KLM1"));
    f.fly(QStringLiteral("BAW2"));
    f.fly(QStringLiteral("AFR3"));

    f.hub.select(QStringLiteral("KLM1"));
    f.hub.select(QStringLiteral("BAW2"));
    EXPECT_EQ(f.hub.selected(), QStringLiteral("BAW2"));
    EXPECT_FALSE(f.at(QStringLiteral("KLM1")).LSEL);
    EXPECT_TRUE(f.at(QStringLiteral("BAW2")).LSEL);
    EXPECT_EQ(f.selections, QStringList({ QStringLiteral("KLM1"), QStringLiteral("BAW2") }));
    f.hub.select(QStringLiteral("BAW2")); // again: nothing to tell
    EXPECT_EQ(f.selections.size(), 2);
    f.hub.select(QStringLiteral("NOBODY")); // an unknown call sign picks nothing
    EXPECT_TRUE(f.hub.selected().isEmpty());
    EXPECT_FALSE(f.at(QStringLiteral("BAW2")).LSEL);

    // Removed by command and by its line: the row goes, the model's row with it, the order stays.
    f.hub.select(QStringLiteral("KLM1"));
    EXPECT_TRUE(f.hub.remove(QStringLiteral("KLM1")));
    EXPECT_FALSE(f.hub.remove(QStringLiteral("KLM1")));
    EXPECT_EQ(f.removedCalls, QStringList({ QStringLiteral("KLM1") }));
    EXPECT_TRUE(f.hub.selected().isEmpty());
    EXPECT_EQ(f.selections.last(), QString());
    ASSERT_EQ(f.model.rowCount(), 2);
    EXPECT_EQ(f.model.callAt(0), QStringLiteral("BAW2"));
    EXPECT_EQ(f.model.callAt(1), QStringLiteral("AFR3"));
    f.hub.PDELTRAF(QStringLiteral("BAW2:1234"));
    EXPECT_EQ(f.model.callAt(0), QStringLiteral("AFR3"));

    // Aged out by the refresh pass: told as a removal too.
    f.w.advance((kTrafficAgeoutSeconds + 2) * 1000);
    f.hub.PTRAFREFR();
    EXPECT_EQ(f.removedCalls.last(), QStringLiteral("AFR3"));
    EXPECT_EQ(f.model.rowCount(), 0);
    EXPECT_TRUE(f.hub.table().isEmpty());
}

// The model over a table that keeps changing, checked by Qt's model tester, sorted by the proxy:
// call signs byte by byte, levels as numbers; rows come, change and go without a rebuild.
TEST(TrafficModel, FollowsAChangingTableAndSortsByBytes)
{
    HubWorld f;
    TrafficSortModel sorted;
    sorted.setSourceModel(&f.model);
    QAbstractItemModelTester sourceTester(&f.model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester sortedTester(&sorted, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&f.model, &QAbstractItemModel::modelReset);
    sorted.sort(TrafficModel::CallSign);
    auto order = [&] {
        QStringList out;
        for (int r = 0; r < sorted.rowCount(); ++r)
            out << sorted.index(r, TrafficModel::CallSign).data().toString();
        return out;
    };
    const char* calls[] = { "KLM10", "KLM2", "Klm1", "KLM1", "AFR7", "klm3" };
    const int levels[] = { 900, 10000, 5000, 31000, 2500, 12000 };
    for (int i = 0; i < 6; ++i)
        f.fly(QString::fromLatin1(calls[i]), levels[i]);
    EXPECT_EQ(order(), QStringList({ "AFR7", "KLM1", "KLM10", "KLM2", "Klm1", "klm3" }));
    EXPECT_EQ(f.model.callAt(0), QStringLiteral("KLM10")); // the source keeps the table's order
    EXPECT_EQ(f.cell(QStringLiteral("KLM2"), TrafficModel::Level), QStringLiteral("10000"));
    EXPECT_EQ(f.cell(QStringLiteral("KLM2"), TrafficModel::Squawk), QStringLiteral("4521"));
    EXPECT_EQ(f.cell(QStringLiteral("KLM2"), TrafficModel::Situation), QStringLiteral("Overflight"));

    // Levels sort as numbers (as text 10000 would come before 900).
    sorted.sort(TrafficModel::Level);
    EXPECT_EQ(order(), QStringList({ "KLM10", "AFR7", "Klm1", "KLM2", "klm3", "KLM1" }));

    // A new level shows after the refresh pass takes it, and the sorted order follows.
    f.w.advance(5000);
    f.hub.applyReport(report(QStringLiteral("KLM10"), offset(5, 0), 40000));
    f.hub.PTRAFREFR();
    EXPECT_EQ(f.cell(QStringLiteral("KLM10"), TrafficModel::Level), QStringLiteral("40000"));
    EXPECT_EQ(order().last(), QStringLiteral("KLM10"));

    sorted.sort(TrafficModel::CallSign);
    f.fly(QStringLiteral("BAW9"));
    f.hub.remove(QStringLiteral("KLM1"));
    f.hub.setOwner(QStringLiteral("AFR7"), QStringLiteral("EHAA_CTR"));
    EXPECT_EQ(order(), QStringList({ "AFR7", "BAW9", "KLM10", "KLM2", "Klm1", "klm3" }));
    EXPECT_EQ(sorted.index(0, TrafficModel::Owner).data().toString(), QStringLiteral("EHAA_CTR"));

    // Emptied (another sector) and refilled.
    f.hub.emptyTable();
    EXPECT_EQ(f.model.rowCount(), 0);
    EXPECT_EQ(sorted.rowCount(), 0);
    f.fly(QStringLiteral("KLM5"));
    EXPECT_EQ(order(), QStringList({ "KLM5" }));
    EXPECT_EQ(resets.size(), 0); // row by row, never rebuilt
}
