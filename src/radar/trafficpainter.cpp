#include "radar/trafficpainter.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "geo/geodesy.h"
#include "geo/vectorstate.h"
#include "profile/colorscheme.h"
#include "sector/colorvalue.h"
#include "profile/preferences.h"
#include "sector/sector.h"
#include "traffic/trafficrefresh.h"
#include "traffic/traffictable.h"

namespace kelm {

namespace {
// A label's lines (also expanded near the mouse) reach this far from its leader's end at most.
constexpr double kLabelReachPx = 300.0;
} // namespace

double FDISTHALO(int NV)
{
    static const double steps[] = { 0, 1, 1.5, 2, 2.5, 5, 6, 8, 10, 15, 20 };
    if (NV <= 0)
        return 0;
    return steps[std::min(NV, 10)];
}

namespace {

// A label reaches at most this far from its corner (a few lines of text).
constexpr double kOffViewPx = 400.0;
const QColor kHover(82, 82, 82);

// Where the leader line meets the label: 0 the corner, 1 right of the first word, 2 below the
// last line (by the label's direction, as the controller turned it).
int leaderMode(const TrafficViewEntry& e)
{
    if (e.NLNDST > 0.01) {
        if (e.NLNANG < 150)
            return 1;
        if (e.NLNANG > 150 && e.NLNANG < 190)
            return 2;
    }
    return 0;
}

QPointF leaderEndIn(const TrafficPaintItem& item, int mode, double lineH)
{
    if (mode == 1)
        return { item.firstWordWidth, 0 };
    if (mode == 2) {
        // Below the last counted line: one text height lower when it was not empty.
        double y = 0;
        bool nonEmpty = false;
        for (const TrafficLabelLine& l : item.label.lines) {
            if (!l.counts)
                continue;
            y = l.y;
            nonEmpty = !l.text.isEmpty();
        }
        return { 0, y + (nonEmpty ? lineH : 0.0) };
    }
    return { 0, 0 };
}

MapFrame mapFrame(const oSector* sector, int rot)
{
    MapFrame frame;
    if (sector) {
        frame.RGEO = sector->RGEO;
        frame.MAP_HORIZONTAL_RATIO = sector->MAP_HORIZONTAL_RATIO;
        frame.MAP_VERTICAL_RATIO = sector->MAP_VERTICAL_RATIO;
    }
    frame.NRDRROT = rot;
    return frame;
}

} // namespace

void TrafficPainter::clearCaches()
{
    labels_.clear();
    texts_.clear();
    widths_.clear();
    offsets_.clear();
    halos_.clear();
}

double TrafficPainter::textWidth(const QString& text)
{
    if (text.isEmpty())
        return 0;
    auto it = widths_.constFind(text);
    if (it != widths_.constEnd())
        return *it;
    if (widths_.size() > 20000) // texts of aircraft long gone
        widths_.clear();
    const double w = QFontMetricsF(font_).horizontalAdvance(text);
    widths_.insert(text, w);
    return w;
}

void TrafficPainter::prepare(const ViewTransform& view, const TrafficTable& table, TrafficScreenIndex& index,
    const TrafficPaintState& state)
{
    items_.clear();
    screen_ = {};
    view_ = view;
    state_ = state;
    if (!state.prefs || !state.colors)
        return;
    ++paintNo_;
    const oPreferences& prefs = *state.prefs;
    QFont font = labelFont(prefs.CAIRCFNT, prefs.NAIRCFNT);
    font.setFixedPitch(true);
    if (font != font_) {
        font_ = font;
        smallFont_ = labelFont(prefs.CAIRCFNT, prefs.NAIRCFNT - 1);
        labels_.clear();
        widths_.clear();
    }
    const QFontMetricsF fm(font_);
    lineH_ = fm.height();
    ascent_ = fm.ascent();
    labels_.beginPaint();

    TrafficLabelInputs in;
    in.prefs = state.prefs;
    in.colors = state.colors;
    in.ownCall = state.ownCall;
    in.atisTransitionAltitude = state.atisTransitionAltitude;
    in.LBLINK = state.LBLINK;
    in.LSQKIDENT = state.LSQKIDENT;
    in.mouseKnown = state.mouseKnown;
    in.mouseGeo = state.mouseGeo;
    in.zoom = view.Z;
    in.lineHeight = lineH_;
    in.inset = state.inset;

    // Aircraft whose drawing cannot reach into the view are not prepared: a view zoomed on an
    // airport passes over most of the table. The drawing reaches from the target to the end of
    // its speed vector and to its oldest history dots, and its label beyond that: the leader is
    // Z * NLNDST NM in map units used as pixels (taken generously here, for any latitude up to
    // 60 degrees), the lines kLabelReachPx. Aircraft with a route, rings, a halo, an alert or
    // the selection are always kept.
    const int dots = std::clamp(prefs.NTRAFHYSDOTS, 0, TrafHistory::kSize);
    double unitsPerNm = 4.0;
    if (state.sector)
        unitsPerNm = 2.0 * std::max(state.sector->MAP_VERTICAL_RATIO, state.sector->MAP_HORIZONTAL_RATIO) / 60.0;
    const QRectF viewBox = view.viewRect();
    auto reachesView = [&](const oTraffic& t, const TrafficViewEntry& e, const QPointF& target) {
        if (t.LRTPTH || t.LSEL || t.LALRT || t.NRINGS > 0 || t.NHALO > 0)
            return true;
        // A target inside the view needs no more: the box below holds it. Most targets of a
        // wide view are, and their vectors and history are then not read here at all.
        if (target.x() > viewBox.left() && target.x() < viewBox.right() && target.y() > viewBox.top()
            && target.y() < viewBox.bottom())
            return true;
        double l = target.x(), r = target.x(), top = target.y(), b = target.y();
        auto extend = [&](double u, double v) {
            const QPointF s = view.toScreen(u, v);
            if (!std::isfinite(s.x()) || !std::isfinite(s.y()))
                return;
            l = std::min(l, s.x());
            r = std::max(r, s.x());
            top = std::min(top, s.y());
            b = std::max(b, s.y());
        };
        if (t.NSPV.LVIS)
            extend(t.NSPV.TOX, t.NSPV.TOY);
        if (dots > 0) {
            for (int i : {dots - 1, dots / 2})
                if (t.AHIS[i].LVIS)
                    extend(t.AHIS[i].FRX, t.AHIS[i].FRY);
        }
        const double label = std::abs(e.NLNDST) * view.Z * unitsPerNm + kLabelReachPx;
        if (!std::isfinite(label))
            return true;
        return l - label < viewBox.right() && r + label > viewBox.left() && top - label < viewBox.bottom()
            && b + label > viewBox.top();
    };

    index.sync(table);
    items_.reserve(std::size_t(table.size()));
    for (qsizetype i = 0; i < table.size(); ++i) {
        const oTraffic& t = table[i];
        TrafficViewEntry& e = index.row(i);
        if (isStandby(t) && !(t.RPOS.LONGR && !prefs.LGRNDTRF))
            screen_.standby.push_back(i);
        const QPointF target = view.toScreen(t.NPOS.FRX, t.NPOS.FRY);
        if (std::isfinite(target.x()) && std::isfinite(target.y()) && !reachesView(t, e, target))
            continue;
        TrafficPaintItem item;
        item.label = composeTrafficLabel(t, in, &e);
        if (item.label.kind == TrafficDrawKind::Hidden)
            continue;
        item.traffic = &t;
        item.index = i;
        item.entry = &e;
        item.target = target;
        item.offset = labelOffset(t, e);
        item.widths.reserve(item.label.lines.size());
        for (const TrafficLabelLine& l : item.label.lines) {
            const double w = textWidth(l.text);
            item.widths.push_back(w);
            if (w > 0 || l.box)
                item.extent |= QRectF(0, l.y, std::max(w, 1.0), lineH_);
        }
        item.firstWordWidth = textWidth(item.label.firstWord);
        items_.push_back(std::move(item));
    }
}

namespace {

// Reusing a label offset (below) is allowed this far from where it was worked out, up to this
// latitude and label distance; beyond them it is always worked out anew.
constexpr double kOffsetReuseNm = 5.0;
constexpr double kOffsetReuseMaxLat = 75.0;
constexpr double kOffsetReuseMaxDistNm = 600.0;
// A lower bound of the earth's radius of curvature, NM.
constexpr double kEarthRadiusMinNm = 3400.0;

// Whether every value within eps of v rounds as v does.
bool roundsAlike(double v, double eps)
{
    return std::round(v - eps) == std::round(v + eps);
}

} // namespace

QPointF TrafficPainter::labelOffset(const oTraffic& t, const TrafficViewEntry& e)
{
    const oSector* sector = state_.sector;
    const double nvar = sector ? sector->NVAR : 0.0;
    const int rot = state_.prefs ? state_.prefs->NRDRROT : 0;
    Offset& o = offsets_[&t];
    o.used = paintNo_;
    const double z = view_.Z;
    const double lat = t.NPOS.FRGEO.LAT, lon = t.NPOS.FRGEO.LON;
    if (o.valid && o.dist == e.NLNDST && o.angle == e.NLNANG && o.z == z && o.nvar == nvar && o.rot == rot) {
        if (o.lat == lat && o.lon == lon)
            return { o.x, o.y };
        // A target that moved a little keeps its rounded offset when that cannot have changed:
        // the offset is the difference of two projected points z * NLNDST apart and changes
        // with the position only through the curvature of the earth and of the projection, so
        // by at most slope * the distance moved (slope is generous, see below).
        if (o.slope >= 0) {
            const double movedNm = 60.0 * std::hypot(lat - o.lat, lon - o.lon); // >= the distance
            if (movedNm <= kOffsetReuseNm) {
                const double eps = o.slope * movedNm + 1e-6;
                if (roundsAlike(o.ux, eps) && roundsAlike(o.uy, eps))
                    return { o.x, o.y };
            }
        }
    }
    // The label sits Z * NLNDST nautical miles away, opposite to NLNANG, measured in map units and
    // used as pixels: so on screen it keeps its geographic offset at every zoom.
    ++offsetComputations_;
    clearVectorState();
    const MapFrame frame = mapFrame(sector, rot);
    const double distNm = z * e.NLNDST;
    oLinePath pt;
    pt.FRGEO = FGEOPOSBRGDST(t.NPOS.FRGEO, distNm, e.NLNANG);
    pt.TOGEO = pt.FRGEO;
    projectLinePath(frame, frame.RGEO, pt, nvar, true);
    o = Offset { lat, lon, e.NLNDST, e.NLNANG, z, nvar, rot, 0, 0, t.NPOS.FRX - pt.FRX, t.NPOS.FRY - pt.FRY, -1,
        true, paintNo_ };
    o.x = std::round(o.ux);
    o.y = std::round(o.uy);
    if (!std::isfinite(o.x) || !std::isfinite(o.y)) {
        o.x = o.y = 0;
        return { 0, 0 };
    }
    // How fast the offset can change as the target moves: the map scale (units per NM) differs
    // between the target and the label point by the relative amount (d / R) * (2 tan(lat) + 1)
    // at most (the change of 1 / cos(lat) and the convergence of the meridians over d; the
    // turn by the variation is a rigid motion), taken twice over. Latitudes are those of
    // the turned and unturned points, widened by the label distance and the reuse radius.
    double latMax = std::max({ std::abs(lat), std::abs(pt.FRGEO.LAT), std::abs(t.NPOS.FRGEOV.LAT),
        std::abs(pt.FRGEOV.LAT) });
    latMax += (std::abs(distNm) + kOffsetReuseNm) / 60.0;
    if (sector && latMax <= kOffsetReuseMaxLat && std::abs(distNm) <= kOffsetReuseMaxDistNm) {
        const double phi = latMax * M_PI / 180.0;
        const double unitsPerNm
            = std::max(std::abs(sector->MAP_HORIZONTAL_RATIO) / std::cos(phi), std::abs(sector->MAP_VERTICAL_RATIO)) / 60.0;
        const double curvature = std::abs(distNm) / kEarthRadiusMinNm * (2 * std::tan(phi) + 1);
        o.slope = 2 * curvature * unitsPerNm;
        if (!std::isfinite(o.slope))
            o.slope = -1;
    }
    return { o.x, o.y };
}

void TrafficPainter::paint(QPainter& p, const ViewTransform& view, const TrafficTable& table,
    TrafficScreenIndex& index, const TrafficPaintState& state)
{
    prepare(view, table, index, state);
    draw(p);
}

std::vector<std::size_t> TrafficPainter::drawOrder() const
{
    std::vector<std::size_t> order;
    order.reserve(items_.size());
    std::size_t selected = items_.size();
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].traffic->LSEL)
            selected = i;
    if (state_.prefs->LALRTHI) {
        // Conflict and emergency aircraft above the rest, the selected one above all.
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (i != selected && !items_[i].label.alert)
                order.push_back(i);
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (i != selected && items_[i].label.alert)
                order.push_back(i);
        if (selected < items_.size())
            order.push_back(selected);
        return order;
    }
    // The last selected aircraft changes places with the last one.
    for (std::size_t i = 0; i < items_.size(); ++i)
        order.push_back(i);
    if (selected < items_.size())
        std::swap(order[selected], order.back());
    return order;
}

void TrafficPainter::draw(QPainter& p)
{
    if (!state_.prefs || !state_.colors)
        return;
    screen_.drawn.assign(items_.size(), {});
    // The area the painter can reach, in view pixels (the whole device where nothing clips).
    visible_ = QRectF(-1e9, -1e9, 2e9, 2e9);
    if (const QPaintDevice* d = p.device()) {
        const QRectF device(0, 0, d->width(), d->height());
        visible_ = p.transform().inverted().mapRect(device);
        if (p.hasClipping())
            visible_ = visible_.intersected(p.clipBoundingRect());
    }
    p.save();
    // One-pixel lines and dots look the same without antialiasing and cost a third; circles are
    // drawn antialiased once into images.
    p.setRenderHint(QPainter::Antialiasing, false);
    screen_.order = drawOrder();
    for (std::size_t i : screen_.order)
        drawItem(p, items_[i], screen_.drawn[i]);
    p.restore();

    // Forget what belongs to aircraft that were not drawn twice in a row.
    for (auto it = offsets_.begin(); it != offsets_.end();)
        it = paintNo_ - it->second.used > 1 ? offsets_.erase(it) : std::next(it);
    for (auto it = halos_.begin(); it != halos_.end();)
        it = paintNo_ - it->second.used > 1 ? halos_.erase(it) : std::next(it);
}

void TrafficPainter::paintTrail(QPainter& p, const TrafficPaintItem& item)
{
    const oTraffic& t = *item.traffic;
    const TrafficLabel& label = item.label;
    if (label.kind == TrafficDrawKind::Primary) {
        p.setPen(QPen(label.lineColor, 1));
        p.setBrush(label.lineColor);
        for (int i = 0; i < 4; ++i)
            if (t.AHIS[i].LVIS)
                p.drawEllipse(view_.toScreen(t.AHIS[i].FRX, t.AHIS[i].FRY), 2, 2);
        return;
    }
    const int dots = std::clamp(state_.prefs->NTRAFHYSDOTS, 0, TrafHistory::kSize);
    if (dots > 0) {
        // Each dot is the outline of a 1.6-pixel square: two pixels square on screen, filled
        // as rectangles (the raster engine's quickest shape).
        QRect dotRects[TrafHistory::kSize];
        int n = 0;
        for (int i = 0; i < dots; ++i) {
            const oHisPos& h = t.AHIS[i];
            if (!h.LVIS)
                continue;
            const QPointF s = view_.toScreen(h.FRX, h.FRY);
            if (s.x() < -2 || s.y() < -2 || s.x() > 2 * view_.NCX + 2 || s.y() > 2 * view_.NCY + 2)
                continue;
            dotRects[n++] = QRect(int(std::floor(s.x() - 0.5)), int(std::floor(s.y() - 0.5)), 2, 2);
        }
        if (n > 0) {
            // Pen and brush objects kept for their colour: setting the same one again is free.
            if (tailBrush_.color() != label.tailColor)
                tailBrush_ = QBrush(label.tailColor);
            p.setPen(noPen_);
            p.setBrush(tailBrush_);
            p.drawRects(dotRects, n);
        }
    }
    if (!t.RPOS.LONGR && state_.prefs->NACSPVCT >= 1 && t.NSPV.LVIS) {
        const QPointF a = view_.toScreen(t.NSPV.FRX, t.NSPV.FRY), b = view_.toScreen(t.NSPV.TOX, t.NSPV.TOY);
        if (std::abs(a.x() - b.x()) + std::abs(a.y() - b.y()) >= 0.5) { // a vector of no length shows nothing
            if (tailPen_.color() != label.tailColor)
                tailPen_ = QPen(label.tailColor, 0);
            p.setPen(tailPen_);
            p.drawLine(a, b);
        }
    }
}

void TrafficPainter::drawItem(QPainter& p, TrafficPaintItem& item, TrafficScreenEntry& hits)
{
    const oTraffic& t = *item.traffic;
    const TrafficLabel& label = item.label;
    const bool primary = label.kind == TrafficDrawKind::Primary;
    const QPointF at = item.target;
    hits.traffic = &t;
    hits.index = item.index;

    if (t.LRTPTH)
        paintRoute(p, t, !primary);
    paintTrail(p, item);

    // The label where NLNANG and NLNDST put it now (placement may have moved it since prepare()).
    item.offset = labelOffset(t, *item.entry);
    const QPointF corner = at + item.offset;
    hits.symbol = QRectF(at.x() - 8, at.y() - 8, 16, 16);
    hits.callsign = QRectF(corner.x(), corner.y(), 5, lineH_);
    hits.leaderEnd = corner;

    // Far off the view nothing of the target or its label can show; a halo can still cross it
    // (history, vector and route above are lines that may cross it too).
    const QRectF reach = view_.viewRect().adjusted(-kOffViewPx, -kOffViewPx, kOffViewPx, kOffViewPx);
    const bool far = !reach.contains(at) && !reach.contains(corner);
    paintHalo(p, t, label.haloColor);
    if (far)
        return;

    const int mode = leaderMode(*item.entry);
    const QPointF leaderEnd = label.leader ? leaderEndIn(item, mode, lineH_) : QPointF();
    drawTarget(p, item, corner, leaderEnd, mode);

    for (std::size_t i = 0; i < label.lines.size(); ++i) {
        const TrafficLabelLine& l = label.lines[i];
        const QRectF r(corner.x(), corner.y() + l.y, item.widths[i], lineH_);
        if (l.slot == LabelSlot::Altitude)
            hits.altitude = r;
        else if (l.slot == LabelSlot::Speed)
            hits.speed = r;
        else if (l.slot == LabelSlot::Waypoint)
            hits.waypoint = r;
        if (l.callsign)
            hits.callsign.setRight(corner.x() + item.widths[i]);
    }
    if (!label.leader)
        hits.callsign = hits.symbol;
    hits.leaderEnd = corner + leaderEnd;
}

void TrafficPainter::paintHalo(QPainter& p, const oTraffic& t, const QColor& c)
{
    const double r = FDISTHALO(t.NHALO);
    if (r <= 0)
        return;
    const oSector* sector = state_.sector;
    const int rot = state_.prefs->NRDRROT;
    const double nvar = sector ? sector->NVAR : 0.0;
    Halo& h = halos_[&t];
    h.used = paintNo_;
    const oGeoPos& centre = t.NPOS.FRGEOV;
    if (h.map.empty() || h.lat != centre.LAT || h.lon != centre.LON || h.radius != r || h.rot != rot || h.nvar != nvar) {
        clearVectorState();
        const MapFrame frame = mapFrame(sector, rot);
        h = Halo { centre.LAT, centre.LON, r, nvar, rot, {}, {}, {}, paintNo_ };
        h.map.reserve(361);
        double l = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
        for (int b = 0; b <= 360; ++b) {
            oLinePath pt;
            pt.FRGEO = FGEOPOSBRGDST(centre, r, b);
            pt.TOGEO = pt.FRGEO;
            projectLinePath(frame, centre, pt, 0.0, false);
            h.map.emplace_back(pt.FRX, pt.FRY);
            l = std::min(l, pt.FRX);
            right = std::max(right, pt.FRX);
            top = std::min(top, pt.FRY);
            bottom = std::max(bottom, pt.FRY);
            if (b == 45)
                h.textAt = QPointF(pt.FRX, pt.FRY);
        }
        h.bounds = QRectF(QPointF(l, top), QPointF(right, bottom));
    }
    // Only the part that crosses the view is seen (a circle around the view draws nothing).
    const QRectF onScreen(view_.toScreen(h.bounds.topLeft()), view_.toScreen(h.bounds.bottomRight()));
    const QRectF viewRect = view_.viewRect();
    if (!onScreen.adjusted(-1, -1, 1, 1).intersects(viewRect))
        return;
    if (onScreen.left() < viewRect.left() && onScreen.right() > viewRect.right() && onScreen.top() < viewRect.top()
        && onScreen.bottom() > viewRect.bottom()) {
        // The view may lie wholly inside the circle: then no chord reaches it.
        const QPointF mid = view_.toScreen((h.bounds.left() + h.bounds.right()) / 2, (h.bounds.top() + h.bounds.bottom()) / 2);
        const double rx = onScreen.width() / 2, ry = onScreen.height() / 2;
        auto inside = [&](const QPointF& q) {
            const double dx = (q.x() - mid.x()) / rx, dy = (q.y() - mid.y()) / ry;
            return dx * dx + dy * dy < 0.98;
        };
        if (inside(viewRect.topLeft()) && inside(viewRect.topRight()) && inside(viewRect.bottomLeft())
            && inside(viewRect.bottomRight()))
            return;
    }
    QPolygonF poly;
    poly.reserve(qsizetype(h.map.size()));
    for (const QPointF& m : h.map)
        poly << view_.toScreen(m);
    p.setPen(QPen(c, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(poly);
    texts_.draw(p, view_.toScreen(h.textAt), QString::number(r), font_);
}

void TrafficPainter::paintRoute(QPainter& p, const oTraffic& t, bool withTimes)
{
    // The point names sit at the points (a primary target's route names each segment's end,
    // which is the same point here); times only for secondary targets.
    const QColor c = toQColor(state_.colors->CL_AC_ROUTEPATH);
    const QColor back = toQColor(state_.colors->CL_BACK);
    p.setPen(QPen(c, 1));
    p.setBrush(Qt::NoBrush);
    QPointF last;
    bool have = false;
    for (qsizetype i = 0; i < t.ARTPATH.size(); ++i) {
        const oLinePath& pt = t.ARTPATH.at(i);
        const QPointF s = view_.toScreen(pt.FRX, pt.FRY);
        if (!pt.LVIS) {
            last = s;
            have = true;
            continue;
        }
        if (have && !pt.LBRAKE) {
            p.setPen(QPen(c, 1));
            p.drawLine(last, s);
        }
        last = s;
        have = true;
        p.setPen(c);
        texts_.draw(p, s, pt.CDESC, font_);
        if (withTimes && !pt.CTM.trimmed().isEmpty()) {
            const QString text = pt.CTM + QLatin1Char(' ');
            const QSizeF sz = texts_.size(text, smallFont_);
            const QRectF box(s.x(), s.y() + sz.height(), sz.width(), sz.height());
            p.setPen(QPen(back, 1));
            p.setBrush(back);
            p.drawRect(box);
            p.setBrush(Qt::NoBrush);
            p.setPen(c);
            texts_.draw(p, box.topLeft(), text, smallFont_);
        }
    }
}

void TrafficPainter::drawTarget(QPainter& p, const TrafficPaintItem& item, const QPointF& corner,
    const QPointF& leaderEnd, int mode)
{
    const TrafficLabel& label = item.label;
    const QPointF at = item.target;
    // Draws the picture with the target at `target` and the label's corner at `labelAt`.
    auto render = [&](QPainter& q, const QPointF& target, const QPointF& labelAt) {
        q.setRenderHint(QPainter::Antialiasing, true);
        q.setPen(QPen(label.symbolLine, 1));
        q.setBrush(label.symbolFill);
        q.drawEllipse(target, label.radius, label.radius);
        q.setBrush(Qt::NoBrush);
        for (int i = 1; i <= label.rings; ++i)
            q.drawEllipse(target, 2.0 + 4 * i, 2.0 + 4 * i);
        q.setRenderHint(QPainter::Antialiasing, false);
        q.setFont(font_);
        for (std::size_t i = 0; i < label.lines.size(); ++i) {
            const TrafficLabelLine& l = label.lines[i];
            const double w = item.widths[i];
            const QRectF r(labelAt.x(), labelAt.y() + l.y, w, lineH_);
            if (l.box && w > 0) {
                q.setPen(QPen(l.boxColor, 0));
                q.setBrush(l.boxSolid ? QBrush(l.boxColor) : QBrush(Qt::NoBrush));
                q.drawRect(r);
            }
            if (l.hover && w > 0) {
                q.setPen(Qt::NoPen);
                q.setBrush(kHover);
                q.drawRect(r);
            }
            if (!l.text.isEmpty()) {
                q.setPen(l.color);
                q.drawText(QPointF(r.left(), r.top() + ascent_), l.text);
            }
        }
        if (label.leader) {
            q.setPen(QPen(label.lineColor, 0));
            q.drawLine(target, labelAt + leaderEnd);
        }
    };

    if (!state_.cacheLabels) {
        p.save();
        render(p, at, corner);
        p.restore();
        return;
    }

    // The picture is placed on whole pixels; everything that changes it is in the key.
    const QPointF pixel(std::round(at.x()), std::round(at.y()));
    const QPointF rel = corner - at;
    // What the picture covers (its image is this, widened to whole pixels).
    const double outer = (label.rings > 0 ? 2.0 + 4 * label.rings : label.radius) + 1.5;
    QRectF bounds(-outer, -outer, 2 * outer, 2 * outer);
    if (!item.extent.isNull())
        bounds |= item.extent.translated(rel);
    if (label.leader) {
        const QPointF end = rel + leaderEnd;
        bounds |= QRectF(QPointF(std::min(0.0, end.x()), std::min(0.0, end.y())),
            QPointF(std::max(0.0, end.x()), std::max(0.0, end.y())));
    }
    bounds = bounds.adjusted(-2, -2, 2, 2);
    // A picture wholly off the painted area shows nothing: a view zoomed in passes by most
    // targets whose labels might have reached into it, and the key alone costs more than a blit.
    if (!bounds.translated(pixel).adjusted(-1, -1, 1, 1).intersects(visible_))
        return;
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    QString key;
    key.reserve(128);
    LabelImageCache::appendKey(key, quint32(qint32(std::lround(rel.x() * 16))));
    LabelImageCache::appendKey(key, quint32(qint32(std::lround(rel.y() * 16))));
    LabelImageCache::appendKey(key, quint32(std::lround(label.radius * 16)) | quint32(label.rings) << 16);
    LabelImageCache::appendKey(key, label.symbolLine.rgba());
    LabelImageCache::appendKey(key, label.symbolFill.rgba());
    LabelImageCache::appendKey(key, label.leader ? label.lineColor.rgba() : 0u);
    LabelImageCache::appendKey(key, quint32(mode) | quint32(label.leader) << 4);
    LabelImageCache::appendKey(key, quint32(std::lround(dpr * 100)));
    key += label.firstWord;
    key += QChar(0);
    for (const TrafficLabelLine& l : label.lines) {
        LabelImageCache::appendKey(key, quint32(qint32(std::lround(l.y * 16))));
        LabelImageCache::appendKey(key, l.color.rgba());
        LabelImageCache::appendKey(key, l.box ? l.boxColor.rgba() : 0u);
        key += QChar(char16_t((l.callsign ? 1 : 0) | (l.box ? 2 : 0) | (l.boxSolid ? 4 : 0) | (l.hover ? 8 : 0)
            | (l.counts ? 16 : 0)));
        key += l.text;
        key += QChar(0);
    }

    const LabelImageCache::Entry* e = labels_.find(key);
    if (!e) {
        LabelImageCache::Entry entry;
        entry.origin = QPointF(std::floor(bounds.left()), std::floor(bounds.top()));
        const QSize px(int(std::ceil((bounds.right() - entry.origin.x()) * dpr)),
            int(std::ceil((bounds.bottom() - entry.origin.y()) * dpr)));
        entry.image = QImage(px.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        entry.image.setDevicePixelRatio(dpr);
        entry.image.fill(Qt::transparent);
        {
            QPainter q(&entry.image);
            q.setRenderHint(QPainter::TextAntialiasing, true);
            render(q, -entry.origin, rel - entry.origin);
        }
        e = &labels_.insert(key, std::move(entry));
    }
    p.drawImage(pixel + e->origin, e->image);
}

} // namespace kelm
