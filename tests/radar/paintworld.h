#pragma once
// The traffic world of trafficfixture.h with a 400 x 400 radar picture: the traffic painter,
// its state, a paint as the main view does it (with or without label placement), and a pixel
// counter.
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <vector>

#include "traffic/trafficfixture.h"
#include "profile/colorscheme.h"
#include "radar/labelplacement.h"
#include "radar/textlabels.h"
#include "radar/traffichits.h"
#include "radar/trafficmouse.h"
#include "radar/trafficscreenindex.h"
#include "radar/trafficpainter.h"
#include "traffic/trafficrefresh.h"
#include "traffic/trafficupdate.h"

namespace kelm::test {

struct PaintWorld : TrafficWorld {
    oColorScheme colors;
    ViewTransform view;
    TrafficPainter painter;
    TrafficPaintState state;
    TrafficLabelPlacer placer;
    TrafficScreenIndex screen; // the view's label places and hit boxes
    QImage image;

    explicit PaintWorld(QSize size = QSize(400, 400))
        : image(size, QImage::Format_ARGB32_Premultiplied)
    {
        view.setViewSize(QSizeF(size));
        view.Z = 20; // about 40 NM across
        colors.CL_AC_DEP = 0x00FF00;
        state.sector = &sector;
        state.prefs = &prefs;
        state.colors = &colors;
        state.ownCall = prof.RCON.CALLS;
    }

    // A visible aircraft after two reports and a refresh.
    oTraffic& aircraft(const QString& call, const oGeoPos& pos, int alt, const QString& squawk = QStringLiteral("4521"),
        bool ground = false)
    {
        PANTCPTRAF(env, report(call, pos, alt, ground ? 10 : 250, squawk, 90, ground));
        advance(1000);
        PANTCPTRAF(env, report(call, pos, alt, ground ? 10 : 250, squawk, 90, ground));
        PTRAFREFR(env);
        return *table.find(call);
    }

    // The aircraft in this view's screen index (its label place and hit boxes).
    TrafficViewEntry& at(const oTraffic& t) { return screen.entry(t); }

    // A paint of the main view: the labels where the view's index puts them (no placement).
    QImage& render()
    {
        image.fill(Qt::black);
        QPainter p(&image);
        painter.paint(p, view, table, screen, state);
        afterPaint();
        return image;
    }

    // What the main view does after a paint: the hits into its index, standby targets off the
    // picture (the hub's hideStandby).
    void afterPaint()
    {
        for (const QString& call : recordTrafficHits(screen, table, painter.screen()))
            table.find(call)->LVIS = false;
    }

    // A press as the main view handles it: the hub selects what the press found.
    TrafficPress press(Qt::MouseButton button, const QPointF& px)
    {
        const TrafficPress r = trafficMouseDown(table, screen, button, px);
        for (oTraffic& t : table)
            t.LSEL = r.hit && &t == r.hit;
        return r;
    }

    // A paint with automatic label placement between the painter's two steps.
    QImage& placeAndRender()
    {
        image.fill(Qt::black);
        QPainter p(&image);
        painter.prepare(view, table, screen, state);
        placer.place(table, painter, view, &sector, prefs);
        painter.draw(p);
        afterPaint();
        return image;
    }

    struct LabelBox {
        QString call;
        QPointF target;
        QRectF box; // the drawn label's lines, view pixels
    };
    // Where the labels are drawn now.
    std::vector<LabelBox> labelBoxes()
    {
        render();
        std::vector<LabelBox> out;
        for (const TrafficPaintItem& item : painter.items())
            if (item.label.leader && !item.extent.isEmpty())
                out.push_back({ item.traffic->CCALL, item.target, item.extent.translated(item.target + item.offset) });
        return out;
    }

    double textWidth(const QString& s) const
    {
        QFont f = labelFont(prefs.CAIRCFNT, prefs.NAIRCFNT);
        f.setFixedPitch(true);
        return QFontMetricsF(f).horizontalAdvance(s);
    }
};

inline int countPixels(const QImage& img, const QRect& area, QRgb colour)
{
    int n = 0;
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

} // namespace kelm::test
