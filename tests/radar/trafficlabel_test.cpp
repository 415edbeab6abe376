// The label composition without pixels: the altitude line in feet and in metres.
#include <gtest/gtest.h>

#include "traffic/trafficfixture.h"
#include "profile/colorscheme.h"
#include "radar/trafficlabel.h"

using namespace kelm;
using namespace kelm::test;

namespace {

QString altitudeLine(const TrafficLabel& label)
{
    for (const TrafficLabelLine& l : label.lines)
        if (l.slot == LabelSlot::Altitude)
            return l.text;
    return QStringLiteral("(none)");
}

} // namespace

// A flight level is named in hundreds of feet whatever the altitude unit; the transition
// altitude (feet) is compared with the altitude in feet; below it the altitude is shown in the
// display unit, in hundreds.
TEST(TrafficLabel, MetricAltitudeTable)
{
    struct Case {
        qint32 alt, ta, unit;
        bool reduced;
        const char* want;
    };
    const Case cases[] = {
        { 24000, 5000, 0, false, "F240" },
        { 24000, 5000, 1, false, "F240" }, // was "F073": 7315 m / 100
        { 6000, 5000, 1, false, "F060" },  // above the transition altitude, though 1829 < 5000
        { 3000, 5000, 0, false, "A030" },
        { 3000, 5000, 1, false, "A009" },  // 914 m
        { 5001, 5000, 0, true, "A050" },   // the reduced label: "F" only above TA + 1
        { 5002, 5000, 1, true, "F050" },
        { -300, 0, 1, false, "A-001" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(labelAltitudeText(c.alt, c.ta, c.unit, c.reduced), QLatin1String(c.want)) << c.alt << " unit " << c.unit;

    // In a full label: a cleared level equal to the flight level is not repeated.
    TrafficWorld w;
    oColorScheme colors;
    oTraffic t;
    t.LVIS = true;
    t.CCALL = QStringLiteral("KLM1");
    t.RPOS.CSSR = QStringLiteral("4521");
    t.RPOS.NALT = 24000;
    t.RLBL.CALT = QStringLiteral("240");
    t.RFP.NTRANSALT = 5000;
    for (qint32 unit : { 0, 1 }) {
        w.prefs.NUNITH = unit;
        const TrafficLabelInputs in { &w.prefs, &colors, w.prof.RCON.CALLS, 0, false, false, false, {}, 20, 14 };
        EXPECT_EQ(altitudeLine(composeTrafficLabel(t, in)), QStringLiteral("F240")) << unit;
    }
    t.RLBL.CALT = QStringLiteral("200");
    const TrafficLabelInputs in { &w.prefs, &colors, w.prof.RCON.CALLS, 0, false, false, false, {}, 20, 14 };
    EXPECT_EQ(altitudeLine(composeTrafficLabel(t, in)), QStringLiteral("F240 200"));
}

// An inset's full label: the wake category moves to the speed line, the compact speed and
// waypoint lines go, and the cleared altitude shows down to -1999 ft.
TEST(TrafficLabel, InsetLines)
{
    TrafficWorld w;
    oColorScheme colors;
    oTraffic t;
    t.LVIS = true;
    t.CCALL = QStringLiteral("KLM1");
    t.RPOS.CSSR = QStringLiteral("4521");
    t.RPOS.NALT = 9000;
    t.RPOS.NSPD = 85;
    t.RFP.CAIRCW = QStringLiteral("M");
    t.RLBL.LVOICE = true;
    t.RLBL.OWNBY = w.prof.RCON.CALLS; // controlled here: the compact speed line shows in the main view
    t.RLBL.CWP = QStringLiteral("ARTIP");
    t.RLBL.CALT = QStringLiteral("70");
    auto texts = [&](bool inset, const oTraffic& r) {
        TrafficLabelInputs in{&w.prefs, &colors, w.prof.RCON.CALLS, 0, false, false, false, {}, 20, 14};
        in.inset = inset;
        QStringList out;
        for (const TrafficLabelLine& l : composeTrafficLabel(r, in).lines)
            if (l.counts && !l.text.isEmpty())
                out << l.text;
        return out;
    };
    EXPECT_EQ(texts(false, t), (QStringList{"KLM1 M", "F090 70", "N085", "ARTIP"}));
    EXPECT_EQ(texts(true, t), (QStringList{"KLM1", "F090 70"}));
    struct Case {
        qint32 alt;
        bool main, inset; // the cleared altitude is on the altitude line
    } cases[] = {{-199, true, true}, {-200, false, true}, {-1999, false, true}, {-2000, false, false}};
    for (const Case& c : cases) {
        oTraffic low = t;
        low.RPOS.NALT = c.alt;
        EXPECT_EQ(texts(false, low).value(1).endsWith(QLatin1String(" 70")), c.main) << c.alt;
        EXPECT_EQ(texts(true, low).value(1).endsWith(QLatin1String(" 70")), c.inset) << c.alt;
    }
    // Expanded (selected): the speed line starts with the wake category in an inset.
    t.LSEL = true;
    EXPECT_TRUE(texts(true, t).contains(QStringLiteral("M085")));
    EXPECT_TRUE(texts(false, t).contains(QStringLiteral("N085")));
}

// An alert wins over the selection: a picked aircraft in conflict keeps the alert colour.
TEST(TrafficLabel, AConflictKeepsItsColourWhenSelected)
{
    TrafficWorld w;
    oColorScheme colors;
    colors.CL_AC_ALERT = 0x0000FF;
    colors.CL_AC_SELECT = 0x00FF00;
    colors.CL_AC_SELECT_LBL = 0x00FF00;
    oTraffic t;
    t.LVIS = true;
    t.CCALL = QStringLiteral("KLM1");
    t.RPOS.CSSR = QStringLiteral("4521");
    t.RPOS.NALT = 9000;
    const TrafficLabelInputs in{&w.prefs, &colors, w.prof.RCON.CALLS, 0, false, false, false, {}, 20, 14};
    const struct {
        bool selected, conflict;
        ColorValue line;
    } cases[] = { {true, true, 0x0000FF}, {false, true, 0x0000FF}, {true, false, 0x00FF00} };
    for (const auto& c : cases) {
        t.LSEL = c.selected;
        t.LALRT = c.conflict;
        const TrafficLabel label = composeTrafficLabel(t, in);
        EXPECT_EQ(label.lineColor, toQColor(c.line)) << c.selected << c.conflict;
    }
}
