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
