/*
 * Keeps one rendered image of the map together with a key of the inputs it was drawn from. Each
 * paint builds a new key: if it equals the stored one the image is drawn as it is, if only the
 * view's corner moved the old image is shifted and the uncovered strips are rendered, and
 * otherwise the whole map is rendered. Full and strip renders go through the same function and
 * share the text and geometry caches. Labels near the mouse bypass the image and are drawn
 * directly on the caller's painter.
 */
#include "radar/maprenderer.h"

#include <QPainter>
#include <cmath>
#include <cstring>

#include "radar/mappainters.h"
#include "radar/maplayers.h"

namespace kelm {

namespace {

QColor background(const oColorScheme& c)
{
    const QColor b = toQColor(c.CL_BACK);
    return b.isValid() ? b : QColor(Qt::black);
}

QSize deviceSize(const MapScene& s)
{
    const QSizeF v = s.view.viewSize();
    return QSize(int(std::ceil(v.width() * s.devicePixelRatio)), int(std::ceil(v.height() * s.devicePixelRatio)));
}

// Mixes in one byte at a time, lowest first, so the order of the calls matters. The multiplication
// wraps by design. Callers cast bools and counts to quint64, because an int or bool would be
// ambiguous between the two add overloads.
struct Fnv {
    quint64 h = 1469598103934665603ull;
    void add(quint64 v)
    {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    void add(double d)
    {
        quint64 v;
        static_assert(sizeof v == sizeof d);
        std::memcpy(&v, &d, sizeof v);
        add(v);
    }
    template <class Line>
    void addLine(const Line& p)
    {
        add(p.FRX);
        add(p.FRY);
        add(p.TOX);
        add(p.TOY);
        add(quint64(p.LVIS));
    }
};

} // namespace

// The key holds the sector by pointer, so changes made inside it are noticed only through
// NGENERATION or this hash. Any display choice that the painters read from the sector and that can
// change without a new generation has to be mixed in here, or the old image stays on screen.
quint64 MapRenderer::sectorDisplayHash(const oSector& s)
{
    Fnv f;
    for (const oAirport& a : s.AAIRP) {
        f.add(quint64(a.LMRVC) | quint64(a.LVFRC) << 1);
        for (const oRunWay& r : a.ARW) {
            // Bit 0 is LARR, the LCNTR count starts at bit 1 and the LVECT count at bit 32. An
            // active runway with 3 and 2 lines gives 1 | 6 | 2 << 32.
            f.add(quint64(r.LARR) | quint64(r.LCNTR.size()) << 1 | quint64(r.LVECT.size()) << 32);
            // Lines of other runways are not painted, so changes to them need no new render.
            if (!r.LARR)
                continue;
            for (const SectorItem& p : r.LCNTR)
                f.addLine(p);
            for (const SectorItem& p : r.LVECT)
                f.addLine(p);
        }
    }
    for (const QList<oStarSid>* list : {&s.ASTAR, &s.ASID}) {
        for (const oStarSid& p : *list)
            f.add(quint64(p.LVIS) | quint64(p.LVISL) << 1);
    }
    for (const oPolyG& p : s.LFILLC)
        f.add(quint64(p.LVIS));
    // The controller's choice of navaids, 64 flags to a word.
    for (const LinePathArray* list : {&s.LVOR, &s.LNDB, &s.LFIX}) {
        quint64 word = 0;
        for (qsizetype i = 0; i < list->size(); ++i) {
            word = (word << 1) | quint64((*list)[i].LVIS);
            if ((i & 63) == 63) {
                f.add(word);
                word = 0;
            }
        }
        // Adds the bits left over after the last full word. The length tells apart tails with
        // equal bits: flags 0,1 give 1 ^ 2 = 3, a lone 1 gives 1 ^ 1 = 0.
        f.add(word ^ quint64(list->size()));
    }
    f.addLine(s.LCTRPNT);
    f.addLine(s.LCTRPNTDFLT);
    f.addLine(s.LANCHOR);
    // The range rings are computed from this geographic position, not from the map coordinates
    // hashed above.
    f.add(s.LCTRPNT.FRGEO.LAT);
    f.add(s.LCTRPNT.FRGEO.LON);
    return f.h;
}

MapRenderer::Key MapRenderer::keyOf(const MapScene& scene) const
{
    Key k;
    k.view = scene.view;
    k.settings = scene.settings;
    // Copied by value, so a colour edited in place differs from the stored key at the next paint.
    k.colors = *scene.colors;
    k.sector = scene.sector;
    k.generation = scene.sector->NGENERATION;
    k.displayHash = sectorDisplayHash(*scene.sector);
    k.dpr = scene.devicePixelRatio;
    return k;
}

void MapRenderer::renderInto(QImage& image, const MapScene& scene, const QRectF& clip)
{
    if (geometryGeneration_ != scene.sector->NGENERATION) {
        geometry_.dropOtherGenerations(scene.sector->NGENERATION);
        geometryGeneration_ = scene.sector->NGENERATION;
    }
    QPainter p(&image);
    // In a strip render the clip keeps strokes and texts that cross the strip's edge from being
    // drawn a second time over the reused part.
    p.setClipRect(clip);
    p.fillRect(clip, background(*scene.colors));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    PaintContext ctx(p, scene.view, *scene.sector, scene.settings, *scene.colors, texts_, geometry_, clip);
    paintMap(ctx);
}

QImage MapRenderer::renderFresh(const MapScene& scene)
{
    QImage image(deviceSize(scene), QImage::Format_RGB32);
    image.setDevicePixelRatio(scene.devicePixelRatio);
    if (scene.sector && scene.colors && scene.view.isValid())
        renderInto(image, scene, scene.view.viewRect());
    return image;
}

bool MapRenderer::tryPanReuse(const Key& key, const MapScene& scene)
{
    // The old key with the new corner must equal the new key; any other difference calls for a
    // full render.
    Key moved = key_;
    moved.view.L = key.view.L;
    moved.view.T = key.view.T;
    if (!(moved == key))
        return false;
    const double dpr = scene.devicePixelRatio;
    const double dx = (key.view.L - key_.view.L) * key.view.Z * dpr;
    const double dy = (key.view.T - key_.view.T) * key.view.Z * dpr;
    const double rx = std::round(dx), ry = std::round(dy);
    // Only shifts by whole device pixels are reused, since a fraction would need resampling. L
    // moving by 10 at Z 2 and ratio 1.5 gives 30 device pixels, a strip 20 view pixels wide.
    if (std::abs(dx - rx) > 1e-4 || std::abs(dy - ry) > 1e-4)
        return false;
    if (std::abs(rx) >= image_.width() || std::abs(ry) >= image_.height())
        return false;
    QImage old = image_;
    old.setDevicePixelRatio(1.0);
    QImage image(old.size(), old.format());
    {
        // The painter lives in its own block because it must end before renderInto opens another
        // on the same image.
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(int(rx), int(ry)), old);
    }
    image.setDevicePixelRatio(dpr);
    // The uncovered strips, in view pixels.
    const QSizeF size = scene.view.viewSize();
    const double sx = rx / dpr, sy = ry / dpr;
    // The two strips overlap in a corner on a diagonal pan; it is simply rendered twice, as each
    // render first fills its clip with the background.
    if (sx > 0)
        renderInto(image, scene, QRectF(0, 0, sx, size.height()));
    else if (sx < 0)
        renderInto(image, scene, QRectF(size.width() + sx, 0, -sx, size.height()));
    if (sy > 0)
        renderInto(image, scene, QRectF(0, 0, size.width(), sy));
    else if (sy < 0)
        renderInto(image, scene, QRectF(0, size.height() + sy, size.width(), -sy));
    image_ = image;
    ++stripRenders_;
    return true;
}

void MapRenderer::paint(QPainter& painter, const MapScene& scene)
{
    if (!scene.sector || !scene.colors || !scene.view.isValid() || scene.view.viewSize().isEmpty())
        return;
    const Key key = keyOf(scene);
    if (!valid_ || !(key == key_)) {
        if (!(panReuse_ && valid_ && tryPanReuse(key, scene))) {
            image_ = renderFresh(scene);
            ++fullRenders_;
        }
        // Stored only now, because tryPanReuse measures the shift against the old key.
        key_ = key;
        valid_ = true;
    }
    painter.drawImage(QPointF(0, 0), image_);
}

void MapRenderer::paintLabelsNearMouse(QPainter& painter, const MapScene& scene, const oGeoPos& mouse)
{
    if (!scene.sector || !scene.colors || !scene.settings.LPRMOUNAV || !scene.view.isValid())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    PaintContext ctx(painter, scene.view, *scene.sector, scene.settings, *scene.colors, texts_, geometry_);
    // Qualified because the member function of the same name hides the free one.
    kelm::paintLabelsNearMouse(ctx, mouse);
    painter.restore();
}

} // namespace kelm
