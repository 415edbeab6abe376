// Automatic label placement over crowded layouts: after placement no label overlaps another or
// covers a target; nothing jumps when nothing moved; a label moved by hand stays; the selected
// aircraft keeps its place; and the demo's start view is readable.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "radar/paintworld.h"
#include "radar/trafficmouse.h"
#include "scenario.h"
#include "simpilot.h"

using namespace kelm;
using namespace kelm::test;

namespace {

// Pairs of labels that overlap, and labels that cover another aircraft's target.
QStringList overlaps(const std::vector<PaintWorld::LabelBox>& boxes)
{
    QStringList out;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const QRectF a = boxes[i].box.adjusted(0.5, 0.5, -0.5, -0.5);
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (a.intersects(boxes[j].box.adjusted(0.5, 0.5, -0.5, -0.5)))
                out << boxes[i].call + QLatin1Char('/') + boxes[j].call;
        for (std::size_t j = 0; j < boxes.size(); ++j) {
            const QRectF symbol(boxes[j].target - QPointF(4, 4), QSizeF(8, 8));
            if (j != i && a.intersects(symbol))
                out << boxes[i].call + QStringLiteral(" covers ") + boxes[j].call;
        }
    }
    return out;
}

struct Positions {
    std::vector<std::pair<QString, double>> angles; // NLNANG, NLNDST per call sign
    bool operator==(const Positions&) const = default;
};

Positions positionsOf(PaintWorld& w)
{
    Positions p;
    for (const oTraffic& t : w.table) {
        p.angles.emplace_back(t.CCALL + QLatin1Char('@') + QString::number(w.at(t).NLNANG, 'g', 17), w.at(t).NLNDST);
    }
    return p;
}

} // namespace

TEST(LabelPlacement, CrowdedLayoutsEndWithoutOverlap)
{
    struct Layout {
        const char* name;
        std::function<void(PaintWorld&)> build;
        QString byHand; // a label the controller moved: it must stay
    };
    const Layout layouts[] = {
        { "conflict pair",
            [](PaintWorld& w) {
                w.aircraft(QStringLiteral("KLM85X"), offset(0, 0), 30000, QStringLiteral("3001")).LALRT = true;
                w.aircraft(QStringLiteral("DLH4CF"), offset(0.6, 80), 30000, QStringLiteral("3002")).LALRT = true;
                w.aircraft(QStringLiteral("BAW432"), offset(1.2, 200), 18000, QStringLiteral("3003"));
            },
            {} },
        { "ten aircraft in a stack",
            [](PaintWorld& w) {
                for (int i = 0; i < 10; ++i) {
                    oTraffic& t = w.aircraft(QStringLiteral("STK%1").arg(i), offset(0.04 * i, 45), 5000 + 1000 * i,
                        QString::number(4001 + i));
                    t.RFP.CAIRCW = QStringLiteral("M");
                    if (i % 3 == 0)
                        t.RLBL.OWNBY = w.prof.RCON.CALLS; // a three-line label
                }
            },
            {} },
        { "a label moved by hand",
            [](PaintWorld& w) {
                for (int i = 0; i < 5; ++i)
                    w.aircraft(QStringLiteral("HND%1").arg(i), offset(0.8 * i, 100), 7000 + 1000 * i,
                        QString::number(5001 + i));
                w.placeAndRender();
                // The middle-button drag puts HND2's label above HND1, where labels like to go.
                oTraffic& t = *w.table.find(QStringLiteral("HND2"));
                oTraffic& n = *w.table.find(QStringLiteral("HND1"));
                t.LSEL = true;
                trafficLabelDrag(w.table, w.screen, FGEOPOSBRGDST(n.NPOS.FRGEOV, 3, 330), w.sector.NVAR);
                t.LSEL = false;
            },
            QStringLiteral("HND2") },
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        PaintWorld w;
        w.prefs.NTRAFHYSDOTS = 0;
        w.prefs.LPRMOUNAV = false;
        layout.build(w);
        double handAngle = 0, handDist = 0;
        if (!layout.byHand.isEmpty()) {
            handAngle = w.at(*w.table.find(layout.byHand)).NLNANG;
            handDist = w.at(*w.table.find(layout.byHand)).NLNDST;
        }
        w.placeAndRender();
        const std::vector<PaintWorld::LabelBox> placed = w.labelBoxes();
        EXPECT_EQ(overlaps(placed), QStringList());
        if (!layout.byHand.isEmpty()) {
            EXPECT_TRUE(w.placer.movedByHand(layout.byHand));
            EXPECT_EQ(w.at(*w.table.find(layout.byHand)).NLNANG, handAngle);
            EXPECT_EQ(w.at(*w.table.find(layout.byHand)).NLNDST, handDist);
        }

        // Nothing moved: no label jumps, pass after pass.
        const Positions before = positionsOf(w);
        for (int pass = 0; pass < 3; ++pass)
            w.placeAndRender();
        EXPECT_EQ(positionsOf(w), before);
        // A new aircraft far away moves nobody.
        w.aircraft(QStringLiteral("FAR1"), offset(15, 300), 12000, QStringLiteral("6001"));
        w.placeAndRender();
        Positions after = positionsOf(w);
        after.angles.pop_back();
        EXPECT_EQ(after, before);
    }
}

// The selected aircraft's label wins its place: the other one makes way; a label with a free
// place does not move; automatic placement off leaves the records as the controller set them.
TEST(LabelPlacement, SelectedWinsAndOffLeavesRecords)
{
    PaintWorld w;
    w.prefs.NTRAFHYSDOTS = 0;
    w.prefs.LPRMOUNAV = false;
    oTraffic& sel = w.aircraft(QStringLiteral("SEL1"), offset(0, 0), 9000, QStringLiteral("3001"));
    w.placeAndRender();
    sel.LSEL = true;
    w.placeAndRender();
    const double angle = w.at(sel).NLNANG, dist = w.at(sel).NLNDST;
    auto boxOf = [&w](const QString& call) {
        for (const PaintWorld::LabelBox& b : w.labelBoxes())
            if (b.call == call)
                return b.box;
        return QRectF();
    };
    const QRectF selBox = boxOf(QStringLiteral("SEL1"));
    // Another aircraft arrives whose label would start where the selected one's is.
    oTraffic& other = w.aircraft(QStringLiteral("OTH1"), offset(0.3, 270), 9000, QStringLiteral("3002"));
    w.at(other).NLNANG = w.at(sel).NLNANG;
    w.placeAndRender();
    EXPECT_EQ(w.at(sel).NLNANG, angle);
    EXPECT_EQ(w.at(sel).NLNDST, dist);
    EXPECT_EQ(overlaps(w.labelBoxes()), QStringList());
    EXPECT_EQ(boxOf(QStringLiteral("SEL1")), selBox);

    // Off: placement is not run; labels stand where the records put them.
    w.prefs.LLBLAUTO = false;
    oTraffic& fresh = w.aircraft(QStringLiteral("NEW1"), offset(5, 0), 9000, QStringLiteral("3003"));
    w.render();
    EXPECT_EQ(w.at(fresh).NLNDST, 0.01);
}

// The demo as it starts: every flight of the demo scenario that is under way at the start, at
// the profile's home view of the Amsterdam sector on a full-HD screen. No label overlaps another.
// The demo's view at its start and later on: every label readable.
TEST(LabelPlacement, DemoViewIsReadable)
{
    sim::Scenario scenario;
    ASSERT_TRUE(sim::loadScenario(QStringLiteral(KELM_SOURCE_DIR "/data/demo-scenario.txt"), scenario));
    for (const double at : {0.0, 600.0, 1800.0, 2700.0}) {
        SCOPED_TRACE(testing::Message() << "at " << at << " s");
        PaintWorld w(QSize(1920, 970));
        w.sector.RGEO = FGEOTOSTR(52.0 + 18 / 60.0 + 30.964 / 3600, 4.0 + 45 / 60.0 + 50.004 / 3600);
        w.sector.LCTRPNT.FRGEO = w.sector.LCTRPNT.TOGEO = w.sector.RGEO;
        w.sector.MAP_VERTICAL_RATIO = 60;
        w.sector.MAP_HORIZONTAL_RATIO = 37;
        w.sector.NVAR = 0.37;
        w.prefs.NRDRRNGH = 250;
        w.prefs.CAIRCFNT = QStringLiteral("DejaVu Sans");
        w.view.Z = 6;
        std::vector<std::unique_ptr<sim::SimPilot>> pilots;
        for (const sim::ScenarioFlight& f : scenario.flights) {
            if (f.start > at)
                continue;
            // The scenario repeats: the flight's latest start up to now.
            double since = at - f.start;
            if (scenario.cycle > 0)
                since = std::fmod(since, double(scenario.cycle));
            auto p = std::make_unique<sim::SimPilot>(f, scenario);
            bool flying = true;
            for (double done = 0; flying && done < since - 5; done += 1)
                flying = p->advance(1);
            if (flying)
                pilots.push_back(std::move(p));
        }
        ASSERT_GT(pilots.size(), 10u);
        for (int round = 0; round < 2; ++round) {
            for (auto& p : pilots) {
                PANTCPTRAF(w.env, p->reportLine().mid(1));
                p->advance(5);
            }
            w.advance(5000);
            PTRAFREFR(w.env);
        }
        for (oTraffic& t : w.table)
            t.RFP.CAIRCW = QStringLiteral("M");
        for (int pass = 0; pass < 2; ++pass)
            w.placeAndRender();
        const std::vector<PaintWorld::LabelBox> boxes = w.labelBoxes();
        int inView = 0;
        for (const auto& b : boxes)
            inView += QRectF(0, 0, 1920, 970).contains(b.target);
        EXPECT_GT(inView, 10);
        EXPECT_EQ(overlaps(boxes), QStringList());
        // And it stays put while nothing moves.
        const Positions before = positionsOf(w);
        w.placeAndRender();
        EXPECT_EQ(positionsOf(w), before);
    }
}
// Seven labels in a small view: placing them one after another leaves one label on another;
// the second look moves a neighbour aside so that every label is free.
TEST(LabelPlacement, ANeighbourStepsAsideWhenNoPlaceIsFree)
{
    struct Given {
        QPointF target;
        double width;
        int preferred;
    };
    const Given given[] = {{{81, 18}, 55, 7},  {{145, 22}, 52, 7}, {{116, 82}, 47, 5}, {{31, 26}, 41, 6},
                           {{93, 36}, 47, 7},  {{53, 83}, 43, 7},  {{115, 58}, 59, 3}};
    std::vector<PlacedLabel> labels;
    for (const Given& g : given) {
        PlacedLabel l;
        l.target = g.target;
        l.extent = QRectF(0, 0, g.width, 10);
        l.preferred = g.preferred;
        labels.push_back(l);
    }
    PlacementOptions options;
    options.view = QRectF(0, 0, 200, 100);
    LabelLayout layout;
    layout.place(labels, options);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(labels[i].clear);
        const QRectF a = labels[i].extent.translated(labels[i].target + labels[i].corner);
        EXPECT_TRUE(options.view.contains(a));
        for (std::size_t j = 0; j < labels.size(); ++j) {
            if (j != i) {
                EXPECT_FALSE(a.intersects(labels[j].extent.translated(labels[j].target + labels[j].corner)));
                EXPECT_FALSE(a.contains(labels[j].target));
            }
        }
    }
}

// A label turned by a click counts as placed by hand and stays; the controller's way back makes
// the placer place it again.
TEST(LabelPlacement, ALabelMovedByHandCanBePlacedAutomaticallyAgain)
{
    PaintWorld w;
    w.prefs.NTRAFHYSDOTS = 0;
    w.aircraft(QStringLiteral("HND1"), offset(5, 45), 8000);
    w.placeAndRender();
    oTraffic& t = *w.table.find(QStringLiteral("HND1"));
    w.at(t).NLNANG = std::fmod(w.at(t).NLNANG + 45, 360); // a click on the selected aircraft's symbol
    w.at(t).NLNDST = 4;                             // far out, as a hand may leave it
    w.placeAndRender();
    EXPECT_TRUE(w.placer.movedByHand(QStringLiteral("HND1")));
    EXPECT_DOUBLE_EQ(w.at(t).NLNDST, 4);
    w.placer.setAutomatic(t.CCALL, w.at(t).NLNANG, w.at(t).NLNDST);
    w.placeAndRender();
    EXPECT_FALSE(w.placer.movedByHand(QStringLiteral("HND1")));
    EXPECT_LT(w.at(t).NLNDST, 4); // placed beside its target again
}

// Placement settles: once every label has its place, further passes over the same picture move
// nothing and write nothing, in a spread-out picture and in a crowd.
TEST(LabelPlacement, SteadyPassesSettle)
{
    for (const double spread : {60.0, 8.0}) {
        SCOPED_TRACE(spread);
        PaintWorld w;
        w.prefs.NTRAFHYSDOTS = 0;
        w.prefs.LPRMOUNAV = false;
        for (int i = 0; i < 120; ++i)
            w.aircraft(QStringLiteral("S%1").arg(i), offset(spread * ((i * 37) % 100) / 100.0, (i * 53) % 360),
                4000 + 100 * i, QString::number(2001 + i));
        for (int pass = 0; pass < 12; ++pass)
            w.placeAndRender();
        std::vector<std::pair<double, double>> before;
        for (const oTraffic& t : w.table)
            before.emplace_back(w.at(t).NLNANG, w.at(t).NLNDST);
        w.painter.prepare(w.view, w.table, w.screen, w.state);
        EXPECT_EQ(w.placer.place(w.table, w.painter, w.view, &w.sector, w.prefs), 0);
        qsizetype i = 0;
        for (const oTraffic& t : w.table) {
            EXPECT_EQ(w.at(t).NLNANG, before[std::size_t(i)].first) << t.CCALL.toStdString();
            EXPECT_EQ(w.at(t).NLNDST, before[std::size_t(i)].second) << t.CCALL.toStdString();
            ++i;
        }
    }
}
