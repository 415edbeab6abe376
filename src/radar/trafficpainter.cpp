#include "radar/trafficpainter.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

#include "geo/vectorstate.h"
#include "geo/geodesy.h"
#include "geo/unitconv.h"
#include "profile/colorscheme.h"
#include "sector/colorvalue.h"
#include "profile/preferences.h"
#include "sector/sector.h"
#include "traffic/trafficrefresh.h"
#include "traffic/traffictable.h"

namespace kelm {

double FDISTHALO(int NV)
{
    static const double steps[] = { 0, 1, 1.5, 2, 2.5, 5, 6, 8, 10, 15, 20 };
    if (NV <= 0)
        return 0;
    return steps[std::min(NV, 10)];
}

// One line of a data label, in label-local coordinates (origin at the label's corner).
struct TrafficPainter::LabelLine {
    double y = 0;
    QString text;
    QColor color;
    bool box = false;        // a box behind the text
    QColor boxColor;
    bool boxSolid = true;
    bool hover = false;      // the mouse is over this line: grey box
    int slot = 0;            // 1 altitude, 2 speed, 3 waypoint: rectangle kept for the mouse
    bool callsign = false;   // line 0: its width closes the label's hit box
};

// A target's picture: its symbol, its label and the leader line between them, drawn as one.
struct TrafficPainter::Label {
    std::vector<LabelLine> lines;
    double radius = 4;          // symbol
    int rings = 0;
    QColor symbolLine, symbolFill;
    bool leader = true;         // leader line
    int leaderMode = 0;         // 0 to the corner, 1 right of the first word, 2 below the last line
    QString firstWord;
    double lastY = 0;
    bool lastNonEmpty = false;
    QColor leaderColor;
    // Filled when drawn.
    std::vector<double> widths;
    double firstWordWidth = 0;

    QPointF leaderEnd(double lineH) const
    {
        if (leaderMode == 1)
            return { firstWordWidth, 0 };
        if (leaderMode == 2)
            return { 0, lastY + (lastNonEmpty ? lineH : 0.0) };
        return { 0, 0 };
    }
};

struct TrafficPainter::Colours {
    QColor line; // CLTRFFLN: outline, leader line
    QColor font; // CLTRFFNT: label text, halo
    QColor tail; // CLTRFTLN: history dots, speed vector
    QColor back; // CLTRBACK: symbol fill, callsign box
};

namespace {

constexpr int kSlotAlt = 1, kSlotSpd = 2, kSlotWp = 3;
// A label reaches at most this far from its corner (a few lines of text).
constexpr double kOffViewPx = 400.0;
const QColor kRed(255, 0, 0);
const QColor kHover(82, 82, 82);

QColor colour(ColorValue v)
{
    return toQColor(v);
}

QString fmt3(qint64 v)
{
    const QString digits = QString::number(v < 0 ? -v : v).rightJustified(3, QLatin1Char('0'));
    return v < 0 ? QLatin1Char('-') + digits : digits;
}

bool isReducedCode(const QString& c)
{
    return c == QLatin1String("2000") || c == QLatin1String("1200") || c == QLatin1String("7000");
}

void setRect(oLinePath& r, const QRectF& rect)
{
    r.FRGEO.NCX = rect.left();
    r.FRGEO.NCY = rect.top();
    r.TOGEO.NCX = rect.right();
    r.TOGEO.NCY = rect.bottom();
}

} // namespace

void TrafficPainter::clearCaches()
{
    labels_.clear();
    texts_.clear();
    offsets_.clear();
    halos_.clear();
}

void TrafficPainter::paint(QPainter& p, const ViewTransform& view, TrafficTable& table, const TrafficPaintState& state)
{
    if (!state.prefs || !state.colors)
        return;
    view_ = &view;
    state_ = &state;
    ++paintNo_;
    const oPreferences& prefs = *state.prefs;
    QFont font = labelFont(prefs.CAIRCFNT, prefs.NAIRCFNT);
    font.setFixedPitch(true);
    if (font != font_) {
        font_ = font;
        smallFont_ = labelFont(prefs.CAIRCFNT, prefs.NAIRCFNT - 1);
        labels_.clear();
    }
    const QFontMetricsF fm(font_);
    lineH_ = fm.height();
    ascent_ = fm.ascent();
    labels_.beginPaint();

    // The selected aircraft is drawn last, on top of the others.
    table.moveSelectedLast();
    p.save();
    // One-pixel lines and dots look the same without antialiasing and cost a third; circles are
    // drawn antialiased once into images.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (qsizetype i = 0; i < table.size(); ++i) {
        oTraffic& t = table[i];
        t.LPAINTED = false;
        if (t.RPOS.LONGR && !prefs.LGRNDTRF)
            continue;
        if (t.LVIS && t.RPOS.SQKID == QLatin1String("S"))
            t.LVIS = false;
        if (t.LVIS)
            paintAircraft(p, t, false);
        else if (t.LVISPSR)
            paintAircraft(p, t, true);
    }
    p.restore();

    // Forget what belongs to aircraft that were not drawn twice in a row.
    for (auto it = offsets_.begin(); it != offsets_.end();)
        it = paintNo_ - it->second.used > 1 ? offsets_.erase(it) : std::next(it);
    for (auto it = halos_.begin(); it != halos_.end();)
        it = paintNo_ - it->second.used > 1 ? halos_.erase(it) : std::next(it);
}

QPointF TrafficPainter::labelOffset(const oTraffic& t)
{
    const oSector* sector = state_->sector;
    const double nvar = sector ? sector->NVAR : 0.0;
    const int rot = state_->prefs->NRDRROT;
    Offset& o = offsets_[&t];
    o.used = paintNo_;
    const double z = view_->Z;
    if (o.valid && o.lat == t.NPOS.FRGEO.LAT && o.lon == t.NPOS.FRGEO.LON && o.dist == t.NLNDST
        && o.angle == t.NLNANG && o.z == z && o.nvar == nvar && o.rot == rot)
        return { o.x, o.y };
    // The label sits Z * NLNDST nautical miles away, opposite to NLNANG, measured in map units and
    // used as pixels: so on screen it keeps its geographic offset at every zoom.
    clearVectorState();
    MapFrame frame;
    if (sector) {
        frame.RGEO = sector->RGEO;
        frame.MAP_HORIZONTAL_RATIO = sector->MAP_HORIZONTAL_RATIO;
        frame.MAP_VERTICAL_RATIO = sector->MAP_VERTICAL_RATIO;
    }
    frame.NRDRROT = rot;
    oLinePath pt;
    pt.FRGEO = FGEOPOSBRGDST(t.NPOS.FRGEO, z * t.NLNDST, t.NLNANG);
    pt.TOGEO = pt.FRGEO;
    projectLinePath(frame, frame.RGEO, pt, nvar, true);
    o = Offset { t.NPOS.FRGEO.LAT, t.NPOS.FRGEO.LON, t.NLNDST, t.NLNANG, z, nvar, rot,
        std::round(t.NPOS.FRX - pt.FRX), std::round(t.NPOS.FRY - pt.FRY), true, paintNo_ };
    if (!std::isfinite(o.x) || !std::isfinite(o.y))
        o.x = o.y = 0;
    return { o.x, o.y };
}

void TrafficPainter::paintHalo(QPainter& p, const oTraffic& t, const QColor& c)
{
    const double r = FDISTHALO(t.NHALO);
    if (r <= 0)
        return;
    const oSector* sector = state_->sector;
    const int rot = state_->prefs->NRDRROT;
    const double nvar = sector ? sector->NVAR : 0.0;
    Halo& h = halos_[&t];
    h.used = paintNo_;
    const oGeoPos& centre = t.NPOS.FRGEOV;
    if (h.map.empty() || h.lat != centre.LAT || h.lon != centre.LON || h.radius != r || h.rot != rot || h.nvar != nvar) {
        clearVectorState();
        MapFrame frame;
        if (sector) {
            frame.RGEO = sector->RGEO;
            frame.MAP_HORIZONTAL_RATIO = sector->MAP_HORIZONTAL_RATIO;
            frame.MAP_VERTICAL_RATIO = sector->MAP_VERTICAL_RATIO;
        }
        frame.NRDRROT = rot;
        h = Halo { centre.LAT, centre.LON, r, nvar, rot, {}, {}, paintNo_ };
        h.map.reserve(361);
        for (int b = 0; b <= 360; ++b) {
            oLinePath pt;
            pt.FRGEO = FGEOPOSBRGDST(centre, r, b);
            pt.TOGEO = pt.FRGEO;
            projectLinePath(frame, centre, pt, 0.0, false);
            h.map.emplace_back(pt.FRX, pt.FRY);
            if (b == 45)
                h.textAt = QPointF(pt.FRX, pt.FRY);
        }
    }
    QPolygonF poly;
    poly.reserve(qsizetype(h.map.size()));
    for (const QPointF& m : h.map)
        poly << view_->toScreen(m);
    p.setPen(QPen(c, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(poly);
    texts_.draw(p, view_->toScreen(h.textAt), QString::number(r), font_);
}

void TrafficPainter::paintRoute(QPainter& p, const oTraffic& t, bool withTimes, bool namesAtEnds)
{
    const QColor c = colour(state_->colors->CL_AC_ROUTEPATH);
    const QColor back = colour(state_->colors->CL_BACK);
    p.setPen(QPen(c, 1));
    p.setBrush(Qt::NoBrush);
    QPointF last;
    bool have = false;
    for (qsizetype i = 0; i < t.ARTPATH.size(); ++i) {
        const oLinePath& pt = t.ARTPATH.at(i);
        const QPointF s = view_->toScreen(pt.FRX, pt.FRY);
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
        // The names sit at the points (a primary target's route: at each segment's end, which is
        // the same point here).
        Q_UNUSED(namesAtEnds);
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

void TrafficPainter::drawTarget(QPainter& p, const QPointF& at, const QPointF& corner, Label& label)
{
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
            const LabelLine& l = label.lines[i];
            const double w = label.widths[i];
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
            q.setPen(QPen(label.leaderColor, 0));
            q.drawLine(target, labelAt + label.leaderEnd(lineH_));
        }
    };
    auto measure = [&] {
        const QFontMetricsF fm(font_);
        label.widths.clear();
        for (const LabelLine& l : label.lines)
            label.widths.push_back(l.text.isEmpty() ? 0.0 : fm.horizontalAdvance(l.text));
        label.firstWordWidth = fm.horizontalAdvance(label.firstWord);
    };

    if (!state_->cacheLabels) {
        measure();
        p.save();
        render(p, at, corner);
        p.restore();
        return;
    }

    // The picture is placed on whole pixels; everything that changes it is in the key.
    const QPointF pixel(std::round(at.x()), std::round(at.y()));
    const QPointF rel = corner - at;
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    QString key;
    key.reserve(128);
    LabelImageCache::appendKey(key, quint32(qint32(std::lround(rel.x() * 16))));
    LabelImageCache::appendKey(key, quint32(qint32(std::lround(rel.y() * 16))));
    LabelImageCache::appendKey(key, quint32(std::lround(label.radius * 16)) | quint32(label.rings) << 16);
    LabelImageCache::appendKey(key, label.symbolLine.rgba());
    LabelImageCache::appendKey(key, label.symbolFill.rgba());
    LabelImageCache::appendKey(key, label.leader ? label.leaderColor.rgba() : 0u);
    LabelImageCache::appendKey(key, quint32(label.leaderMode) | quint32(label.leader) << 4);
    LabelImageCache::appendKey(key, quint32(std::lround(dpr * 100)));
    key += label.firstWord;
    key += QChar(0);
    for (const LabelLine& l : label.lines) {
        LabelImageCache::appendKey(key, quint32(qint32(std::lround(l.y * 16))));
        LabelImageCache::appendKey(key, l.color.rgba());
        LabelImageCache::appendKey(key, l.box ? l.boxColor.rgba() : 0u);
        key += QChar(char16_t((l.callsign ? 1 : 0) | (l.box ? 2 : 0) | (l.boxSolid ? 4 : 0) | (l.hover ? 8 : 0)));
        key += l.text;
        key += QChar(0);
    }

    const LabelImageCache::Entry* e = labels_.find(key);
    if (!e) {
        measure();
        LabelImageCache::Entry entry;
        const double outer = (label.rings > 0 ? 2.0 + 4 * label.rings : label.radius) + 1.5;
        QRectF bounds(-outer, -outer, 2 * outer, 2 * outer);
        for (std::size_t i = 0; i < label.lines.size(); ++i)
            if (label.widths[i] > 0 || label.lines[i].box)
                bounds |= QRectF(rel.x(), rel.y() + label.lines[i].y, std::max(label.widths[i], 1.0), lineH_);
        if (label.leader) {
            const QPointF end = rel + label.leaderEnd(lineH_);
            bounds |= QRectF(QPointF(std::min(0.0, end.x()), std::min(0.0, end.y())),
                QPointF(std::max(0.0, end.x()), std::max(0.0, end.y())));
        }
        bounds = bounds.adjusted(-2, -2, 2, 2);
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
        entry.widths = label.widths;
        entry.widths.push_back(label.firstWordWidth);
        e = &labels_.insert(key, std::move(entry));
    }
    label.widths.assign(e->widths.begin(), e->widths.end() - 1);
    label.firstWordWidth = e->widths.back();
    p.drawImage(pixel + e->origin, e->image);
}

void TrafficPainter::paintAircraft(QPainter& p, oTraffic& t, bool primary)
{
    const oPreferences& prefs = *state_->prefs;
    const oColorScheme& cs = *state_->colors;
    const QString& own = state_->ownCall;
    const bool owned = t.RLBL.OWNBY == own;
    const bool ground = t.RPOS.LONGR;

    // Colours of the state.
    Colours c;
    if (t.LSEL) {
        c = { colour(cs.CL_AC_SELECT_LBL), colour(cs.CL_AC_SELECT), colour(cs.CL_AC_SELECT_TML), {} };
    } else if (t.LALRT && prefs.LCONFLEQ) {
        c = { colour(cs.CL_AC_ALERT), colour(cs.CL_AC_ALERT), colour(cs.CL_AC_ALERT), {} };
    } else if (owned) {
        c = { colour(cs.CL_AC_ASUME_LBL), colour(cs.CL_AC_ASUME), colour(cs.CL_AC_ASUME_TML), {} };
        if (primary && !t.RLBL.TRANS.isEmpty())
            c.line = c.font = colour(cs.CL_AC_TRANS);
    } else if (t.RLBL.TRANS != own) {
        c = { colour(cs.CL_AC_NORMAL_LBL), colour(cs.CL_AC_NORMAL), colour(cs.CL_AC_NORMAL_TML), {} };
    } else {
        c = { colour(cs.CL_AC_TRANS), colour(cs.CL_AC_TRANS), colour(cs.CL_AC_TRANS), {} };
    }
    if (t.NPSIT == 1)
        c.back = colour(cs.CL_AC_DEP);
    else if (t.NPSIT == 2)
        c.back = colour(cs.CL_AC_ARR);
    else if (t.NPSIT == 3 && !t.ARTPATH.isEmpty())
        c.back = colour(cs.CL_AC_OVER);
    else
        c.back = colour(cs.CL_BACK);

    const QPointF at = view_->toScreen(t.NPOS.FRX, t.NPOS.FRY);
    const double x = at.x(), y = at.y();
    t.LPAINTED = true;

    if (t.LRTPTH)
        paintRoute(p, t, !primary, primary);

    // History and speed vector.
    if (primary) {
        p.setPen(QPen(c.line, 1));
        p.setBrush(c.line);
        for (int i = 0; i < 4; ++i)
            if (t.AHIS[i].LVIS)
                p.drawEllipse(view_->toScreen(t.AHIS[i].FRX, t.AHIS[i].FRY), 2, 2);
    } else {
        const int dots = std::clamp(prefs.NTRAFHYSDOTS, 0, TrafHistory::kSize);
        if (dots > 0) {
            // Each dot is the outline of a 1.6-pixel square: two pixels square on screen, filled
            // as rectangles (the raster engine's quickest shape).
            QRect dotRects[TrafHistory::kSize];
            int n = 0;
            for (int i = 0; i < dots; ++i) {
                const oHisPos& h = t.AHIS[i];
                if (!h.LVIS)
                    continue;
                const QPointF s = view_->toScreen(h.FRX, h.FRY);
                if (s.x() < -2 || s.y() < -2 || s.x() > 2 * view_->NCX + 2 || s.y() > 2 * view_->NCY + 2)
                    continue;
                dotRects[n++] = QRect(int(std::floor(s.x() - 0.5)), int(std::floor(s.y() - 0.5)), 2, 2);
            }
            if (n > 0) {
                p.setPen(Qt::NoPen);
                p.setBrush(c.tail);
                p.drawRects(dotRects, n);
            }
        }
        if (!ground && prefs.NACSPVCT >= 1 && t.NSPV.LVIS) {
            const QPointF a = view_->toScreen(t.NSPV.FRX, t.NSPV.FRY), b = view_->toScreen(t.NSPV.TOX, t.NSPV.TOY);
            if (std::abs(a.x() - b.x()) + std::abs(a.y() - b.y()) >= 0.5) { // a vector of no length shows nothing
                p.setPen(QPen(c.tail, 0));
                p.drawLine(a, b);
            }
        }
    }

    // Label position and hit boxes.
    const QPointF off = labelOffset(t);
    const QPointF corner(x + off.x(), y + off.y());
    if (state_->recordHits) {
        t.RPOSMDL.FRX = x - 8;
        t.RPOSMDL.FRY = y - 8;
        t.RPOSMDL.TOX = x + 8;
        t.RPOSMDL.TOY = y + 8;
        t.RPOSLBL.FRX = corner.x();
        t.RPOSLBL.FRY = corner.y();
        t.RPOSLBL.TOX = corner.x() + 5;
        t.RPOSLBL.TOY = corner.y() + lineH_;
        t.RPOSLABLINE.FRX = corner.x();
        t.RPOSLABLINE.FRY = corner.y();
        setRect(t.RPOSALT, {});
        setRect(t.RPOSSPD, {});
        setRect(t.RPOSWP, {});
    }

    // Far off the view nothing of the target or its label can show (history, vector and route
    // above are lines that may still cross it).
    const QRectF reach = view_->viewRect().adjusted(-kOffViewPx, -kOffViewPx, kOffViewPx, kOffViewPx);
    if (!reach.contains(at) && !reach.contains(corner))
        return;

    // Expanded: selected, or near the mouse.
    bool expanded = t.LSEL;
    if (!expanded && prefs.LPRMOUNAV && state_->mouseKnown) {
        const oGeoPos& m = state_->mouseGeo;
        if (distanceLowerBoundNm(m.LAT, m.LON, t.NPOS.FRGEO.LAT, t.NPOS.FRGEO.LON) < prefs.NMOUSERANGE) {
            clearVectorState();
            expanded = FQDM(m, t.NPOS.FRGEO).DIST < prefs.NMOUSERANGE;
        }
    }

    const QColor preIdentFont = c.font;
    if (t.RPOS.SQKID == QLatin1String("Y") && state_->LSQKIDENT)
        c.font = colour(cs.CL_AC_ALERT);

    const QColor lineBox = colour(cs.CL_AC_BACK);
    Label label;
    // The target symbol: filled in the outline colour for a primary target.
    label.symbolLine = c.line;
    label.leaderColor = c.line;
    if (primary) {
        label.radius = 4;
        label.symbolFill = c.line;
    } else {
        label.radius = view_->Z <= 10 ? 4 : 5;
        label.rings = std::clamp(t.NRINGS, 0, 7);
        label.symbolFill = c.back;
    }
    double lastY = 0;
    bool lastNonEmpty = false;
    QString firstWord;
    auto add = [&](double row, const QString& text, const QColor& col, int slot = 0, bool rowCounts = true) {
        LabelLine l;
        l.y = row * lineH_;
        l.text = text;
        l.color = col;
        l.slot = slot;
        if (prefs.LSHBCLR) {
            l.box = true;
            l.boxColor = lineBox;
            l.boxSolid = prefs.LSHSOLID;
        }
        if (slot == kSlotAlt)
            l.hover = t.RPOSALT.LVIS;
        else if (slot == kSlotSpd)
            l.hover = t.RPOSSPD.LVIS;
        else if (slot == kSlotWp)
            l.hover = t.RPOSWP.LVIS;
        label.lines.push_back(l);
        if (rowCounts && row >= 0) {
            lastY = l.y;
            lastNonEmpty = !text.isEmpty();
        }
    };
    auto addCallsignLine = [&](const QString& text) {
        LabelLine l;
        l.y = 0;
        l.text = text;
        l.color = c.font;
        l.box = true;
        l.boxColor = c.back;
        l.boxSolid = prefs.LSHSOLID;
        l.callsign = true;
        label.lines.push_back(l);
        lastY = 0;
        lastNonEmpty = !text.isEmpty();
    };
    const oUnitConv u = FUNITCONV(oUnitConv { 0, double(t.RPOS.NALT), double(t.RPOS.NSPD) }, prefs.NUNITD,
        prefs.NUNITH, prefs.NUNITS);
    const qint32 ta = t.RFP.NTRANSALT != 0 ? t.RFP.NTRANSALT : state_->atisTransitionAltitude;
    const qint64 hundreds = qint64(std::llround(u.ALT / 100.0));
    const QString speedText = [&] {
        QString s = QLatin1Char('N') + fmt3(qint64(std::llround(u.SPD)));
        if (!t.RLBL.CSPD.trimmed().isEmpty())
            s += QLatin1Char(' ') + t.RLBL.CSPD;
        return s;
    }();
    const QString waypointText = [&] {
        QString s;
        if (!t.RLBL.CWP.isEmpty())
            s += t.RLBL.CWP + QLatin1Char(' ');
        if (!t.RLBL.CSSR.isEmpty())
            s += QLatin1Char('A') + t.RLBL.CSSR + QLatin1Char(' ');
        return s;
    }();
    const bool ownedByOther = !t.RLBL.OWNBY.isEmpty() && !owned;
    auto ownerSuffix = [&](bool full) -> QString {
        if (!ownedByOther)
            return {};
        if (full)
            return QLatin1Char(' ') + t.RLBL.OWNBY;
        const QString last3 = t.RLBL.OWNBY.right(3);
        return QStringLiteral(" (") + last3.left(1) + QLatin1Char(')');
    };

    bool drawLeader = true;
    if (primary) {
        bool shown = prefs.LPSRCALL && ground;
        double row = 1;
        auto counted = [&](const QString& text, int slot) {
            if (text.isEmpty())
                return;
            shown = true;
            if (expanded)
                add(row, text, c.font, slot);
            row += 1;
        };
        counted(t.RLBL.CWP, kSlotWp);
        counted(t.RLBL.CALT.isEmpty() ? QString() : t.RLBL.CALT + QLatin1Char(' '), kSlotAlt);
        counted(t.RLBL.CSSR.isEmpty() ? QString() : QLatin1Char('A') + t.RLBL.CSSR, 0);
        if (shown) {
            QString call = t.CCALL;
            if (!t.RLBL.LVOICE)
                call += QLatin1Char('-');
            firstWord = call;
            addCallsignLine(call + QLatin1Char(' ') + t.RFP.CAIRCW + ownerSuffix(t.LSEL));
            if (t.LSEL)
                add(-1, t.CCOMPANY, c.font, 0, false);
        } else {
            drawLeader = false;
        }
        paintHalo(p, t, preIdentFont);
    } else {
        const bool reduced = isReducedCode(t.RPOS.CSSR) || t.LDUPE || t.RFP.CSSRMD == QLatin1String("A");
        if (reduced) {
            paintHalo(p, t, preIdentFont);
            const bool modeA = t.RFP.CSSRMD == QLatin1String("A");
            if (t.LDUPE && !modeA)
                add(-1, QStringLiteral("DUPE"), kRed, 0, false);
            firstWord = t.RPOS.CSSR;
            addCallsignLine(t.RPOS.CSSR);
            if (!modeA && !t.LDUPE) {
                QString alt;
                if (!ground) {
                    alt = (u.ALT > ta + 1 ? QLatin1Char('F') : QLatin1Char('A')) + fmt3(hundreds);
                    if (!t.RLBL.CALT.trimmed().isEmpty())
                        alt += QLatin1Char(' ') + t.RLBL.CALT.trimmed();
                }
                add(1, alt, c.font, kSlotAlt);
                add(2, waypointText, c.font, kSlotWp);
            }
        } else {
            paintHalo(p, t, c.font);
            QString top;
            if (t.RPOS.SQKID == QLatin1String("Y"))
                top = QStringLiteral("IDENT");
            else if (t.RPOS.CSSR == QLatin1String("7700"))
                top = QStringLiteral("EMER ");
            else if (t.RPOS.CSSR == QLatin1String("7600"))
                top = QStringLiteral("COMMS ");
            else if (t.RPOS.CSSR == QLatin1String("7500"))
                top = QStringLiteral("HIJACK ");
            else if (t.LALRT)
                top = QStringLiteral("CA");
            if (prefs.LANCHOR && expanded && owned && !ground) {
                if (!top.isEmpty())
                    top += QLatin1Char(' ');
                top += t.RLBL.CANTXT;
            }
            if (!top.isEmpty()) {
                LabelLine l;
                l.y = -1.5 * prefs.NAIRCFNT;
                l.text = top;
                l.color = kRed;
                label.lines.push_back(l);
            }
            if (!t.RLBL.TRANS.isEmpty()) {
                const QString text = own == t.RLBL.TRANS || owned ? t.RLBL.TRANS : QString();
                add(-1, text, state_->LBLINK ? colour(cs.CL_AC_ASUME_LBL) : colour(cs.CL_AC_TRANS), 0, false);
            }
            QString call = t.CCALL;
            firstWord = t.CCALL;
            if (!t.RLBL.LVOICE)
                call += QLatin1Char('-');
            addCallsignLine(call + QLatin1Char(' ') + t.RFP.CAIRCW + ownerSuffix(expanded));
            double row = 0;
            if (!ground) {
                QString alt = (u.ALT > ta ? QLatin1Char('F') : QLatin1Char('A')) + fmt3(hundreds);
                if (t.RPOS.NALT >= -199) {
                    if (t.RLBL.CALT.trimmed().toInt() != hundreds)
                        alt += QLatin1Char(' ') + t.RLBL.CALT;
                    const qint64 v = qint64(std::llround(t.RPOS.NVS / 100.0));
                    if (v != 0)
                        alt += (v < 1 ? QStringLiteral("\u2798") : QStringLiteral("\u279A")) + QString::number(v);
                }
                add(++row, alt, c.font, kSlotAlt);
            }
            if (expanded) {
                if (top.isEmpty() && t.RLBL.TRANS.trimmed().isEmpty())
                    add(-1, t.CCOMPANY, c.font, 0, false);
                add(++row, speedText, c.font, kSlotSpd);
                add(++row, t.RFP.CARR + QLatin1Char(' ') + t.RFP.CAIRC, c.font);
                add(++row, waypointText, c.font, kSlotWp);
            } else {
                if (owned)
                    add(++row, speedText, c.font, kSlotSpd);
                if (!t.RLBL.CWP.isEmpty())
                    add(++row, t.RLBL.CWP, c.font, kSlotWp);
            }
        }
    }

    label.leader = drawLeader;
    label.firstWord = firstWord;
    label.lastY = lastY;
    label.lastNonEmpty = lastNonEmpty;
    if (t.NLNDST > 0.01) {
        if (t.NLNANG < 150)
            label.leaderMode = 1;
        else if (t.NLNANG > 150 && t.NLNANG < 190)
            label.leaderMode = 2;
    }
    drawTarget(p, at, corner, label);

    // Hit boxes of the lines, and where the leader line meets the label.
    if (state_->recordHits) {
        for (std::size_t i = 0; i < label.lines.size(); ++i) {
            const LabelLine& l = label.lines[i];
            const double w = i < label.widths.size() ? label.widths[i] : 0.0;
            const QRectF r(corner.x(), corner.y() + l.y, w, lineH_);
            if (l.slot == kSlotAlt)
                setRect(t.RPOSALT, r);
            else if (l.slot == kSlotSpd)
                setRect(t.RPOSSPD, r);
            else if (l.slot == kSlotWp)
                setRect(t.RPOSWP, r);
            if (l.callsign)
                t.RPOSLBL.TOX = corner.x() + w;
        }
        if (!drawLeader) {
            t.RPOSLBL.FRX = t.RPOSMDL.FRX;
            t.RPOSLBL.FRY = t.RPOSMDL.FRY;
            t.RPOSLBL.TOX = t.RPOSMDL.TOX;
            t.RPOSLBL.TOY = t.RPOSMDL.TOY;
        }
        const QPointF leaderEnd = corner + label.leaderEnd(lineH_);
        t.RPOSLABLINE.FRX = leaderEnd.x();
        t.RPOSLABLINE.FRY = leaderEnd.y();
    }
}

} // namespace kelm
