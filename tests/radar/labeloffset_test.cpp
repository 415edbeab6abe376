// The label offset of a moving aircraft: the painter keeps the whole-pixel offset while the
// target moves a little and works it out anew when it may have changed. At every step of many
// flights, over latitudes, label distances, zooms and turned displays, the kept offset must be
// the one worked out from scratch.
#include <gtest/gtest.h>

#include "geo/geodesy.h"
#include "geo/linepath.h"
#include "profile/colorscheme.h"
#include "profile/preferences.h"
#include "radar/trafficpainter.h"
#include "sector/sector.h"
#include "traffic/traffic.h"
#include "traffic/traffictable.h"

using namespace kelm;

namespace {

struct OffsetWorld {
    oSector sector;
    oPreferences prefs;
    oColorScheme colors;
    TrafficPaintState state;
    ViewTransform view;
    TrafficTable empty;
    TrafficScreenIndex screen;

    OffsetWorld(double lat, double nvar, int rot, double zoom)
    {
        sector.RGEO.LAT = lat;
        sector.RGEO.LON = 4.8;
        sector.NVAR = nvar;
        sector.MAP_VERTICAL_RATIO = 120;
        sector.MAP_HORIZONTAL_RATIO = 74;
        prefs.NRDRROT = rot;
        state.sector = &sector;
        state.prefs = &prefs;
        state.colors = &colors;
        view.setViewSize({ 800, 600 });
        view.Z = zoom;
    }
    // The aircraft at pos, projected as the refresh pass projects it.
    void place(oTraffic& t, const oGeoPos& pos) const
    {
        MapFrame frame;
        frame.RGEO = sector.RGEO;
        frame.MAP_HORIZONTAL_RATIO = sector.MAP_HORIZONTAL_RATIO;
        frame.MAP_VERTICAL_RATIO = sector.MAP_VERTICAL_RATIO;
        frame.NRDRROT = prefs.NRDRROT;
        t.NPOS.FRGEO = pos;
        t.NPOS.TOGEO = pos;
        projectLinePath(frame, frame.RGEO, t.NPOS, sector.NVAR, true);
    }
};

} // namespace

TEST(LabelOffset, KeptOffsetIsTheOneWorkedOutAnew)
{
    struct Case {
        double lat, nvar;
        int rot;
        double zoom, dist;
    };
    const Case cases[] = {
        { 52.3, -1.5, 0, 8, 2 },  // the terminal area
        { 52.3, 0, 0, 44, 2 },    // an inset zoomed in, no variation
        { 0.5, 3, 30, 8, 5 },     // the equator, a turned display
        { 68, -12, 0, 1, 30 },    // far north, zoomed out, a long leader
        { -35, 8, 350, 20, 0.5 }, // the south
    };
    quint64 kept = 0, steps = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lat " << c.lat << " zoom " << c.zoom << " dist " << c.dist);
        OffsetWorld w(c.lat, c.nvar, c.rot, c.zoom);
        TrafficPainter kept1, fresh;
        kept1.prepare(w.view, w.empty, w.screen, w.state);
        fresh.prepare(w.view, w.empty, w.screen, w.state);
        for (int heading = 0; heading < 360; heading += 45) {
            oTraffic t;
            TrafficViewEntry e;
            e.NLNDST = c.dist;
            e.NLNANG = 30.0 + heading;
            oGeoPos pos = w.sector.RGEO;
            // 150 reports, 0.35 NM apart (one every 5 s at 250 kt).
            for (int i = 0; i < 150; ++i) {
                w.place(t, pos);
                const QPointF a = kept1.labelOffset(t, e);
                fresh.clearCaches();
                const QPointF b = fresh.labelOffset(t, e);
                ASSERT_EQ(a, b) << "step " << i << " heading " << heading;
                pos = FGEOPOSBRGDST(pos, 0.35, heading + 0.3 * i);
                ++steps;
            }
        }
        kept += steps - kept1.offsetComputations();
        steps = 0;
    }
    // Most steps kept their offset: the reuse is not dead code.
    EXPECT_GT(kept, 2000u);
}

TEST(LabelOffset, FollowsTheLabelsDistanceAngleAndZoom)
{
    OffsetWorld w(52.3, -1.5, 0, 8);
    TrafficPainter painter;
    painter.prepare(w.view, w.empty, w.screen, w.state);
    oTraffic t;
    TrafficViewEntry e;
    e.NLNDST = 2;
    e.NLNANG = 225;
    w.place(t, w.sector.RGEO);
    const QPointF first = painter.labelOffset(t, e);
    EXPECT_GT(first.x(), 10); // opposite to 225: north-east of the target
    EXPECT_LT(first.y(), -10);
    e.NLNDST = 4;
    const QPointF farther = painter.labelOffset(t, e);
    EXPECT_NEAR(farther.x(), 2 * first.x(), 1.5);
    e.NLNANG = 45;
    const QPointF turned = painter.labelOffset(t, e);
    EXPECT_NEAR(turned.x(), -farther.x(), 1.5);
    w.view.Z = 16;
    painter.prepare(w.view, w.empty, w.screen, w.state);
    EXPECT_NEAR(painter.labelOffset(t, e).x(), 2 * turned.x(), 1.5);
    // Moved far: the offset is worked out anew (and stays the same shape).
    w.place(t, FGEOPOSBRGDST(w.sector.RGEO, 30, 0));
    const quint64 before = painter.offsetComputations();
    painter.labelOffset(t, e);
    EXPECT_EQ(painter.offsetComputations(), before + 1);
}
