#include "radar/ui/radarview.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "app/ui/tfh.h"
#include "app/profileops.h"
#include "net/clientversion.h"
#include "radar/mousereadout.h"
#include "radar/radarcursor.h"

namespace kelm {

namespace {
// One notch of a wheel.
constexpr int kWheelStep = 120;
// A zoom square must be more than this many pixels wide and high.
constexpr double kMinSquarePx = 20.0;
} // namespace

RadarView::RadarView(Client& client, QWidget* parent)
    : RadarPaintWidget(&client.view().RVIEW, parent)
    , client_(client)
    , version_(clientVersionText())
{
    setPointerState(&client.view().RMOUSEMOVE, &client.view().RZOOMSQR);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    connect(this, &RadarPaintWidget::viewResized, this, [this] {
        PSETCAPTION();
    });
    bindClient();
}

void RadarView::bindClient()
{
    Client& c = client_;
    RadarSource src;
    src.sector = &c.sector().RSECTOR;
    src.prefs = &c.profile().RCPREF;
    src.colors = &c.profile().RCCOLSCH;
    src.ownCallsign = [&c] { return c.profile().RCPROF.RCON.CALLS; };
    src.connected = [&c] { return c.session().LCONNECTED; };
    src.atcOnline = [&c] { return c.comms().controllersOnline(); };
    setSource(src);
    auto repaint = [this] { update(); };
    connect(&c.view(), &RadarViewState::radarRepaintRequested, this, repaint);
    connect(&c.profile(), &ProfileState::preferencesChanged, this, repaint);
    // The pointer follows the cursor settings at once (the settings sliders change them live).
    auto cursor = [this] {
        applyCursor();
        PSETCAPTION(); // define-area mode says itself in the caption
    };
    connect(&c.profile(), &ProfileState::preferencesChanged, this, cursor);
    applyCursor();
    connect(&c.profile(), &ProfileState::colorSchemeChanged, this, repaint);
    // A new sector file shows the profile's home view when it is the profile's sector, else the
    // sector centre at zoom 1; a re-parse (rotation) keeps the view.
    connect(&c.sector().sectorLoader(), &SectorLoader::readingChanged, this, [this](bool reading) {
        if (reading)
            newSectorView_ = true;
    });
    connect(&c.sector().sectorLoader(), &SectorLoader::stagePublished, this, [this] {
        if (newSectorView_) {
            newSectorView_ = false;
            const oPreferences& p = client_.profile().RCPREF;
            if (isProfileSector(client_))
                view().setView(p.SCMAIN.XLEFT, p.SCMAIN.XTOP, p.SCMAIN.NZM);
            else
                view().setView(0, 0, 1);
            // Until the mouse moves over the map the read-out shows the view centre, not (0, 0).
            if (!mouseReadOnMap_)
                mouseReadout(client_.view().RMOUSEMOVE, view(), {view().NCX, view().NCY}, mapFrame(), client_.sector().RSECTOR.NVAR);
            PSETCAPTION();
        }
        changed();
    });
    // A lost connection and the countdown to the next attempt stand in the caption.
    connect(&c.session().reconnector(), &Reconnector::statusChanged, this, [this] { PSETCAPTION(); });
    // Saving the profile keeps the current view as the home view.
    connect(&c.profile(), &ProfileState::profileAboutToBeSaved, this, [this] {
        client_.profile().RCPREF.SCMAIN.XLEFT = view().L;
        client_.profile().RCPREF.SCMAIN.XTOP = view().T;
        client_.profile().RCPREF.SCMAIN.NZM = view().Z;
    });
}

RadarView* RadarView::install(TfH& window)
{
    auto* view = new RadarView(window.client());
    window.setMapView(view);
    connect(view, &RadarView::captionChanged, &window, &TfH::setCaption);
    view->PSETCAPTION();
    return view;
}

MapFrame RadarView::mapFrame() const
{
    MapFrame f;
    if (const oSector* s = source().sector) {
        f.RGEO = s->RGEO;
        f.MAP_HORIZONTAL_RATIO = s->MAP_HORIZONTAL_RATIO;
        f.MAP_VERTICAL_RATIO = s->MAP_VERTICAL_RATIO;
    }
    if (source().prefs)
        f.NRDRROT = source().prefs->NRDRROT;
    return f;
}

void RadarView::applyCursor()
{
    const oPreferences& p = client_.profile().RCPREF;
    if (p.LMOUSECUR == cursorShown_ && p.NMOUSECURS == cursorNumber_)
        return;
    cursorShown_ = p.LMOUSECUR;
    cursorNumber_ = p.NMOUSECURS;
    setCursor(radarCursorFor(p));
}

void RadarView::changed()
{
    update();
}

void RadarView::PSETCAPTION()
{
    const RadarSource& src = source();
    const QString version = client_.shell().CVERNOW.isEmpty() ? version_ : client_.shell().CVERNOW;
    const QString callsign = src.ownCallsign ? src.ownCallsign() : QString();
    oGeoPos anchor, centre;
    if (src.sector) {
        anchor = src.sector->LANCHOR.FRGEO;
        centre = src.sector->LCTRPNT.FRGEO;
    }
    const bool useAnchor = src.prefs && src.prefs->LANCHOR;
    CaptionData caption = captionData(client_.view().RMOUSEMOVE, view(), useAnchor, anchor, centre, callsign, version);
    caption.status = client_.session().reconnector().statusText();
    caption.defineArea = src.prefs && src.prefs->LDEFAREA;
    caption_ = kelm::captionText(caption);
    emit captionChanged(caption_);
}

void RadarView::homeView()
{
    if (const oPreferences* p = source().prefs)
        view().setView(p->SCMAIN.XLEFT, p->SCMAIN.XTOP, p->SCMAIN.NZM);
    else
        view().setView(0, 0, 1);
    const QPointF pointer = mapFromGlobal(QCursor::pos());
    rereadPointer(rect().contains(pointer.toPoint()) ? pointer : QPointF(view().NCX, view().NCY));
    changed();
}

void RadarView::rereadPointer(const QPointF& pos)
{
    // The view moved under a resting pointer: what lies under it changed although the mouse did not.
    if (hasSector()) {
        mouseReadout(client_.view().RMOUSEMOVE, view(), pos, mapFrame(), source().sector->NVAR);
        emit mapMouseMoved(pos);
    }
    PSETCAPTION();
}

void RadarView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    if (!hasSector())
        return;
    wheelRest_ += event->angleDelta().y();
    const int steps = wheelRest_ / kWheelStep;
    wheelRest_ -= steps * kWheelStep;
    if (steps == 0)
        return;
    const oPreferences* p = source().prefs;
    const int speed = p ? p->NRDRZMSP : 5;
    const bool centred = p && p->LZMCNTR;
    for (int i = 0; i < std::abs(steps); ++i) {
        if (steps > 0)
            view().wheelUp(event->position(), speed, centred);
        else
            view().wheelDown(event->position(), speed, centred);
    }
    rereadPointer(event->position());
    changed();
}

void RadarView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (!hasSector())
        return;
    oMouseMove& m = client_.view().RMOUSEMOVE;
    const QPointF pos = event->position();
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
        m.CBUTTON = event->button();
        m.LACT = true;
        client_.view().RZOOMSQR.LVIS = false;
    }
    m.X = pos.x();
    m.Y = pos.y();
    // Every button picks the aircraft under the mouse first: the context window then acts on it.
    emit mapPressed(event->button(), pos);
    changed();
}

void RadarView::mouseMoveEvent(QMouseEvent* event)
{
    if (!hasSector())
        return;
    oMouseMove& m = client_.view().RMOUSEMOVE;
    const QPointF pos = event->position();
    mouseReadout(m, view(), pos, mapFrame(), source().sector->NVAR);
    mouseReadOnMap_ = true;
    bool repaint = false;
    if (m.LACT && m.CBUTTON == Qt::LeftButton) {
        view().pan({m.X, m.Y}, pos);
        m.X = pos.x();
        m.Y = pos.y();
        repaint = true;
    } else if (m.LACT && m.CBUTTON == Qt::MiddleButton) {
        const bool labels = labelDragActive && labelDragActive();
        // In define-area mode the drag draws the area's rectangle whatever the zoom-square setting.
        const bool zoomRange = source().prefs ? (source().prefs->LZMRNG || source().prefs->LDEFAREA) : true;
        if (!labels && zoomRange) {
            oLinePath& sq = client_.view().RZOOMSQR;
            if (!sq.LVIS) {
                // The square starts where the button went down.
                oMouseMove start;
                mouseReadout(start, view(), {m.X, m.Y}, mapFrame(), source().sector->NVAR);
                sq.FRGEO = start.RGEO;
                sq.FRX = start.NPOS.FRX;
                sq.FRY = start.NPOS.FRY;
                sq.LVIS = true;
            }
            sq.TOGEO = m.RGEO;
            sq.TOX = m.NPOS.FRX;
            sq.TOY = m.NPOS.FRY;
            repaint = true;
        }
    }
    emit mapMouseMoved(pos);
    PSETCAPTION();
    // Repaint at once when something follows the mouse: the cross, the labels near it, a drag.
    const oPreferences* p = source().prefs;
    if (repaint || (p && (p->LMOUSECURSO || p->LPRMOUNAV)))
        update();
}

void RadarView::mouseReleaseEvent(QMouseEvent*)
{
    oMouseMove& m = client_.view().RMOUSEMOVE;
    m.LACT = false;
    oLinePath& sq = client_.view().RZOOMSQR;
    const bool defineArea = source().prefs && source().prefs->LDEFAREA;
    // Only a rectangle drawn in this drag counts (its corners are stale otherwise).
    if (hasSector() && sq.LVIS) {
        const double minUnits = kMinSquarePx / view().Z;
        if (std::abs(sq.FRX - sq.TOX) > minUnits && std::abs(sq.FRY - sq.TOY) > minUnits) {
            if (sq.FRX > sq.TOX) {
                std::swap(sq.FRX, sq.TOX);
                std::swap(sq.FRGEO.LON, sq.TOGEO.LON);
            }
            if (sq.FRY > sq.TOY) {
                std::swap(sq.FRY, sq.TOY);
                std::swap(sq.FRGEO.LAT, sq.TOGEO.LAT);
            }
            if (defineArea) {
                // One rectangle per switch of "DEFA": the mode ends and the middle drag zooms again.
                client_.profile().RCPREF.LDEFAREA = false;
                client_.profile().notifyPreferencesChanged();
                emit defineAreaRequested();
            } else {
                view().zoomSquare({sq.FRX, sq.FRY}, {sq.TOX, sq.TOY});
                PSETCAPTION();
            }
        }
    }
    sq.LVIS = false;
    changed();
}

void RadarView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!hasSector())
        return;
    // What lies under the pointer now (a double click may come without a move before it).
    mouseReadout(client_.view().RMOUSEMOVE, view(), event->position(), mapFrame(), source().sector->NVAR);
    emit mapDoubleClicked(event->position());
    changed();
}

void RadarView::runKey(int key, Qt::KeyboardModifiers modifiers)
{
    const KeyAction a = keyAction(key, modifiers);
    if (a.kind == KeyAction::None)
        return;
    if (a.kind == KeyAction::Home) {
        homeView();
        return;
    }
    emit keyActionTriggered(a);
}

void RadarView::keyPressEvent(QKeyEvent* event)
{
    const int key = layoutFreeKey(event->key(), event->modifiers(), event->nativeScanCode());
    const KeyAction a = keyAction(key, event->modifiers());
    if (a.kind == KeyAction::None) {
        RadarPaintWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    runKey(key, event->modifiers());
}

bool RadarView::focusNextPrevChild(bool)
{
    // Tab belongs to the radar (routes of the selected aircraft), not to focus moves.
    return false;
}

void RadarView::leaveEvent(QEvent* event)
{
    RadarPaintWidget::leaveEvent(event);
    // The mouse cross goes with the mouse.
    if (source().prefs && source().prefs->LMOUSECURSO)
        update();
}

} // namespace kelm
