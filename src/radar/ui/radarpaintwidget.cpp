/*
 * Paints the radar picture in a fixed order from data it only points to: the cached map first,
 * then the registered overlays, with the pointer-dependent parts between and after them. Screen
 * painting and image export share one routine and so follow the same steps. The source's pointers,
 * the transform and the pointer state belong to others and must outlive their use here.
 */
#include "radar/ui/radarpaintwidget.h"

#include <QPainter>
#include <QResizeEvent>

#include "radar/pointerpainter.h"
#include "radar/textlabels.h"

namespace kelm {

RadarPaintWidget::RadarPaintWidget(ViewTransform* view, QWidget* parent)
    : QWidget(parent)
    , view_(view)
{
    // Every pixel is painted each time: no background fill by the toolkit.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Gives the transform a size before the first resize event arrives.
    view_->setViewSize(size());
}

void RadarPaintWidget::setSource(const RadarSource& source)
{
    source_ = source;
    renderer_.invalidate();
    update();
}

// Only the addresses are stored and no repaint is requested; the values are read at each paint.
void RadarPaintWidget::setPointerState(const oMouseMove* mouse, const oLinePath* zoomSquare)
{
    mouse_ = mouse;
    zoomSquare_ = zoomSquare;
}

// A stage holds one painter: a second call replaces the first, and an empty function removes it.
void RadarPaintWidget::setOverlay(RadarStage stage, RadarOverlay painter)
{
    if (painter)
        overlays_[stage] = std::move(painter);
    else
        overlays_.erase(stage);
    update();
}

bool RadarPaintWidget::hasSector() const
{
    return source_.sector && source_.sector->NGENERATION > 0;
}

MapScene RadarPaintWidget::scene() const
{
    MapScene s;
    s.sector = source_.sector;
    s.colors = source_.colors;
    // Assigns the settings as a whole, so it has to come before the single fields set below.
    if (source_.prefs)
        s.settings = mapSettings(*source_.prefs);
    if (source_.atcOnline)
        s.settings.atcOnline = source_.atcOnline();
    if (source_.ownCallsign)
        s.settings.ownCallsign = source_.ownCallsign();
    if (source_.connected)
        s.settings.connected = source_.connected();
    s.settings.inset = source_.inset;
    s.view = *view_;
    s.devicePixelRatio = devicePixelRatioF();
    return s;
}

void RadarPaintWidget::paintPicture(QPainter& p)
{
    const MapScene s = scene();
    // Before the first sector there is nothing but the background.
    if (!s.colors || !hasSector() || !view_->isValid()) {
        p.fillRect(rect(), s.colors ? toQColor(s.colors->CL_BACK) : QColor(Qt::black));
        return;
    }
    renderer_.paint(p, s);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Save and restore keep one overlay's pen, font or transform from leaking into the next.
    auto stage = [&](RadarStage st) {
        auto it = overlays_.find(st);
        if (it != overlays_.end()) {
            p.save();
            it->second(p, *view_);
            p.restore();
        }
    };
    stage(RadarStage::DefinedAreas);
    stage(RadarStage::ExamRoute);
    stage(RadarStage::QdmLines);
    // These labels lie above the measuring lines but below the traffic. A zero position draws
    // none.
    if (mouse_ && s.settings.LPRMOUNAV && !mouse_->RGEOVAR.isZero())
        renderer_.paintLabelsNearMouse(p, s, mouse_->RGEOVAR);
    stage(RadarStage::Traffic);
    if (source_.prefs && mouse_ && source_.prefs->LMOUSECURSO && underMouse())
        paintMouseCross(p, *view_, mouse_->NPOS, source_.prefs->NMOUSECURSO, s.colors->CL_MOUSE);
    if (zoomSquare_ && source_.prefs)
        paintZoomSquare(p, *view_, *zoomSquare_, source_.prefs->LDEFAREA, *s.colors,
                        labelFont(source_.prefs->CAIRCFNT, source_.prefs->NAIRCFNT));
}

void RadarPaintWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintPicture(p);
}

QImage RadarPaintWidget::grabPicture()
{
    // The image is sized in device pixels: 400 x 300 at ratio 1.5 gives 600 x 450. Setting the
    // ratio before the painter opens lets the painting keep using widget coordinates.
    QImage img(size() * devicePixelRatioF(), QImage::Format_RGB32);
    img.setDevicePixelRatio(devicePixelRatioF());
    QPainter p(&img);
    paintPicture(p);
    return img;
}

void RadarPaintWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The transform is resized before the signal, so listeners such as the caption already see the
    // new size.
    view_->setViewSize(event->size());
    emit viewResized();
}

} // namespace kelm
