#include "radar/trafficmouse.h"

#include <cfenv>
#include <cmath>

#include "geo/vectorstate.h"
#include "geo/geodesy.h"
#include "radar/trafficpainter.h"
#include "traffic/traffictable.h"

namespace kelm {

namespace {

bool inside(double l, double t, double r, double b, const QPointF& p)
{
    return l < p.x() && p.x() < r && t < p.y() && p.y() < b;
}

bool inPath(const oLinePath& r, const QPointF& p)
{
    return inside(r.FRX, r.FRY, r.TOX, r.TOY, p);
}

bool inLine(const oLinePath& r, const QPointF& p)
{
    return inside(r.FRGEO.NCX, r.FRGEO.NCY, r.TOGEO.NCX, r.TOGEO.NCY, p);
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

oTraffic* trafficHitTest(TrafficTable& table, const QPointF& px, bool* symbolOfSelected, const QStringList* topmost)
{
    if (symbolOfSelected)
        *symbolOfSelected = false;
    const qsizetype n = topmost ? topmost->size() : table.size();
    for (qsizetype k = 0; k < n; ++k) {
        // What lies on top answers first: a press on overlapping labels picks the one seen.
        oTraffic* found = topmost ? table.find(topmost->at(k)) : &table[table.size() - 1 - k];
        if (!found)
            continue;
        oTraffic& t = *found;
        // An aircraft the last paint did not draw (ground traffic hidden, out of coverage) cannot be picked.
        if (!t.LPAINTED)
            continue;
        const bool onSymbol = inPath(t.RPOSMDL, px);
        if (inPath(t.RPOSLBL, px) || inLine(t.RPOSALT, px) || inLine(t.RPOSSPD, px) || inLine(t.RPOSWP, px) || onSymbol) {
            if (symbolOfSelected)
                *symbolOfSelected = onSymbol && t.LSEL;
            return &t;
        }
    }
    return nullptr;
}

TrafficPress trafficMouseDown(TrafficTable& table, Qt::MouseButton button, const QPointF& px,
                              const QStringList* topmost)
{
    TrafficPress r;
    bool symbol = false;
    oTraffic* hit = trafficHitTest(table, px, &symbol, topmost);
    for (qsizetype i = 0; i < table.size(); ++i)
        table[i].LSEL = false;
    if (!hit)
        return r;
    r.hit = hit;
    hit->LSEL = true;
    if (button == Qt::LeftButton) {
        auto open = [&](int type, int alt) {
            r.clearance = true;
            r.clearanceType = type;
            r.clearanceAlt = alt;
        };
        if (hit->RPOSALT.LVIS) {
            const int mode = std::fegetround();
            std::fesetround(FE_TONEAREST); // a half goes to the even neighbour
            open(0, int(std::nearbyint(hit->RPOS.NALT / 1000.0)));
            std::fesetround(mode);
        }
        if (hit->RPOSSPD.LVIS)
            open(1, 0);
        if (hit->RPOSWP.LVIS)
            open(2, 0);
    }
    // The right button only picks: the controller asks for the context window, not a new label place.
    if (symbol && button != Qt::RightButton) {
        hit->NLNANG += 45;
        if (hit->NLNANG > 360)
            hit->NLNANG -= 360;
        r.labelTurned = true;
    }
    return r;
}

bool trafficLabelDrag(TrafficTable& table, const oGeoPos& mouse, double NVAR)
{
    bool any = false;
    for (qsizetype i = 0; i < table.size(); ++i) {
        oTraffic& t = table[i];
        if (!t.LSEL)
            continue;
        clearVectorState();
        const oQDM q = FQDM(mouse, t.NPOS.FRGEOV);
        if (q.failed())
            continue;
        t.NLNANG = q.BEAR - NVAR;
        t.NLNDST = std::max(0.01, q.DIST);
        any = true;
    }
    return any;
}

bool trafficHover(TrafficTable& table, const QPointF& px, const QString& ownCall)
{
    bool changed = false;
    for (qsizetype i = 0; i < table.size(); ++i) {
        oTraffic& t = table[i];
        const bool ours = t.RLBL.OWNBY == ownCall && t.LPAINTED;
        for (oLinePath* r : { &t.RPOSALT, &t.RPOSSPD, &t.RPOSWP }) {
            const bool over = ours && inLine(*r, px);
            if (r->LVIS != over) {
                r->LVIS = over;
                changed = true;
            }
        }
    }
    return changed;
}

bool trafficLabelDistance(TrafficTable& table, double zoom, bool further)
{
    if (!(zoom > 0))
        return false;
    bool any = false;
    for (qsizetype i = 0; i < table.size(); ++i) {
        oTraffic& t = table[i];
        if (!t.LSEL)
            continue;
        t.NLNDST = further ? std::min(100.0, t.NLNDST + 10 / zoom) : std::max(0.01, t.NLNDST - 10 / zoom);
        any = true;
    }
    return any;
}

} // namespace kelm
