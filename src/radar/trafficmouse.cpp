/*
 * Answers the mouse from the boxes the painter left in the view's screen index and writes label
 * placement and hover marks back into that index. Hovering must come before a press: trafficHover
 * sets the marks that trafficMouseDown reads to choose a clearance. Turning, dragging and stepping
 * change only NLNANG and NLNDST, which the painter turns into pixels at the next paint. The
 * traffic table is read only, so selecting an aircraft is left to the caller.
 */
#include "radar/trafficmouse.h"

#include <cfenv>
#include <cmath>

#include "geo/vectorstate.h"
#include "geo/geodesy.h"
#include "radar/trafficpainter.h"
#include "radar/trafficscreenindex.h"
#include "traffic/traffictable.h"

namespace kelm {

namespace {

// Strict on all four sides, so a box of no width or height holds no point.
bool inside(double l, double t, double r, double b, const QPointF& p)
{
    return l < p.x() && p.x() < r && t < p.y() && p.y() < b;
}

bool inBox(const oScreenBox& r, const QPointF& p)
{
    return inside(r.FRX, r.FRY, r.TOX, r.TOY, p);
}

} // namespace

QStringList topmostFirst(const TrafficScreen& screen)
{
    QStringList out;
    out.reserve(qsizetype(screen.order.size()));
    for (auto it = screen.order.rbegin(); it != screen.order.rend(); ++it)
        if (*it < screen.drawn.size() && screen.drawn[*it].traffic)
            out.append(screen.drawn[*it].traffic->CCALL);
    return out;
}

const oTraffic* trafficHitTest(const TrafficTable& table, const TrafficScreenIndex& index, const QPointF& px,
    bool* symbolOfSelected)
{
    if (symbolOfSelected)
        *symbolOfSelected = false;
    // What lies on top answers first: a press on overlapping labels picks the one seen.
    for (const QString& call : index.topmostFirst()) {
        const oTraffic* t = table.find(call);
        const TrafficViewEntry* v = index.find(call);
        // An aircraft the last paint did not draw (ground traffic hidden, out of coverage) cannot be picked.
        if (!t || !v || !v->LPAINTED)
            continue;
        // Tested apart from the label boxes, so a point where label and symbol overlap still
        // counts as on the symbol.
        const bool onSymbol = inBox(v->RPOSMDL, px);
        if (inBox(v->RPOSLBL, px) || inBox(v->RPOSALT, px) || inBox(v->RPOSSPD, px) || inBox(v->RPOSWP, px)
            || onSymbol) {
            // LSEL is read before the caller selects the hit, so the click that first selects an
            // aircraft does not turn its label.
            if (symbolOfSelected)
                *symbolOfSelected = onSymbol && t->LSEL;
            return t;
        }
    }
    return nullptr;
}

TrafficPress trafficMouseDown(const TrafficTable& table, TrafficScreenIndex& index, Qt::MouseButton button,
    const QPointF& px)
{
    TrafficPress r;
    bool symbol = false;
    const oTraffic* hit = trafficHitTest(table, index, px, &symbol);
    if (!hit)
        return r;
    r.hit = hit;
    TrafficViewEntry& v = index.entry(*hit);
    if (button == Qt::LeftButton) {
        auto open = [&](int type, int alt) {
            r.clearance = true;
            r.clearanceType = type;
            r.clearanceAlt = alt;
        };
        // LVIS here is the hover mark, not a new test of px. If several are set the last wins:
        // route, then speed, then altitude.
        if (v.RPOSALT.LVIS) {
            const int mode = std::fegetround();
            // 4500 ft gives 4 and 5500 ft gives 6. The caller's rounding mode is put back
            // afterwards.
            std::fesetround(FE_TONEAREST); // a half goes to the even neighbour
            open(0, int(std::nearbyint(hit->RPOS.NALT / 1000.0)));
            std::fesetround(mode);
        }
        if (v.RPOSSPD.LVIS)
            open(1, 0);
        if (v.RPOSWP.LVIS)
            open(2, 0);
    }
    // The right button only picks: the controller asks for the context window, not a new label place.
    if (symbol && button != Qt::RightButton) {
        v.NLNANG += 45;
        // 315 becomes 360, not 0, and the next turn gives 45. The painter's leaderMode tells 360
        // from 0.
        if (v.NLNANG > 360)
            v.NLNANG -= 360;
        r.labelTurned = true;
    }
    return r;
}

bool trafficLabelDrag(const TrafficTable& table, TrafficScreenIndex& index, const oGeoPos& mouse, double NVAR)
{
    bool any = false;
    for (const oTraffic& t : table) {
        if (!t.LSEL)
            continue;
        clearVectorState();
        // Measured from the mouse to the target because the painter puts the label opposite to
        // NLNANG.
        const oQDM q = FQDM(mouse, t.NPOS.FRGEOV);
        if (q.failed())
            continue;
        TrafficViewEntry& v = index.entry(t);
        v.NLNANG = q.BEAR - NVAR;
        v.NLNDST = std::max(0.01, q.DIST);
        any = true;
    }
    return any;
}

bool trafficHover(const TrafficTable& table, TrafficScreenIndex& index, const QPointF& px, const QString& ownCall)
{
    bool changed = false;
    // Rows must match the table before row(i) is paired with table[i].
    index.sync(table);
    for (qsizetype i = 0; i < table.size(); ++i) {
        const oTraffic& t = table[i];
        TrafficViewEntry& v = index.row(i);
        const bool ours = t.RLBL.OWNBY == ownCall && v.LPAINTED;
        for (oScreenBox* r : { &v.RPOSALT, &v.RPOSSPD, &v.RPOSWP }) {
            const bool over = ours && inBox(*r, px);
            if (r->LVIS != over) {
                r->LVIS = over;
                changed = true;
            }
        }
    }
    return changed;
}

bool trafficLabelDistance(const TrafficTable& table, TrafficScreenIndex& index, double zoom, bool further)
{
    // Written this way round so that NaN is refused as well as zero.
    if (!(zoom > 0))
        return false;
    bool any = false;
    for (const oTraffic& t : table) {
        if (!t.LSEL)
            continue;
        TrafficViewEntry& v = index.entry(t);
        // The painter multiplies NLNDST by the zoom, so the step looks alike at each zoom: at zoom
        // 2 it is 5, drawn as 10.
        v.NLNDST = further ? std::min(100.0, v.NLNDST + 10 / zoom) : std::max(0.01, v.NLNDST - 10 / zoom);
        any = true;
    }
    return any;
}

} // namespace kelm
