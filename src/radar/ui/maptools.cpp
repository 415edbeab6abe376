/*
 * Turns the radar view's pointer signals into changes of the client's measuring lines and defined
 * areas, and registers the two overlays that draw them. The lines and areas live in the client's
 * view state; besides its windows this class keeps only the rectangle of the pending area. The
 * handlers ignore the position passed with a signal and read RMOUSEMOVE, so the view has to
 * refresh its read-out before it emits. A new projection frame is built for each operation,
 * because sector and rotation can change in between.
 */
#include "radar/ui/maptools.h"

#include <QCursor>

#include "app/client.h"
#include "app/toggletable.h"
#include "app/ui/tfh.h"
#include "radar/defareas.h"
#include "radar/mousereadout.h"
#include "radar/qdmpainter.h"
#include "radar/ui/radarview.h"
#include "radar/ui/tfdefareaadd.h"
#include "radar/ui/tfdefarman.h"
#include "radar/ui/tffilter.h"
#include "radar/ui/tfqdmman.h"

namespace kelm {

// The view is the QObject parent and so deletes this object, while the four windows are given
// windowParent. The QDM manager receives NVAR as a callable over the client, so that it can ask
// for the current sector's value instead of keeping the one from construction.
MapTools::MapTools(RadarView& view, QWidget* windowParent)
    : QObject(&view)
    , view_(view)
    , client_(view.client())
    , qdmMan_(new TfQdmMan(view.client().view().QDM, view.client().traffic().table(),
                           [&c = view.client()] { return c.sector().RSECTOR.NVAR; }, windowParent))
    , arMan_(new TfDefArMan(view.client().view().ADEFAR, windowParent))
    , addArea_(new TfDefAreaAdd(windowParent))
    , filter_(new TfFilter(view.client().sector().RSECTOR, windowParent))
{
    filter_->hide();
    qdmMan_->hide();
    arMan_->hide();
    addArea_->hide();
    Client& c = client_;
    // The input is filled anew at each paint, so changed lines, colours or fonts show at the next
    // repaint without registering the overlay again.
    view_.setOverlay(RadarStage::QdmLines, [this](QPainter& p, const ViewTransform& v) {
        QdmPaintInput in;
        in.lines = &client_.view().QDM;
        in.multi = client_.profile().RCPREF.LQDMM;
        in.table = &client_.traffic().table();
        in.frame = frame();
        in.colour = client_.profile().RCCOLSCH.CL_QDM;
        in.fontFamily = client_.profile().RCPREF.CQDMFNT;
        in.fontSize = client_.profile().RCPREF.NQDMFNT;
        in.separationNm = client_.profile().RCPREF.NCNFLHSEP;
        paintQdmLines(p, v, in);
    });
    view_.setOverlay(RadarStage::DefinedAreas, [this](QPainter& p, const ViewTransform& v) {
        paintDefAreas(p, v, client_.view().ADEFAR, client_.profile().RCPREF.CNAVFNT, client_.profile().RCPREF.NNAVFNT);
    });
    connect(&view_, &RadarView::mapDoubleClicked, this, &MapTools::doubleClicked);
    connect(&view_, &RadarView::mapMouseMoved, this, &MapTools::moved);
    connect(&view_, &RadarView::mapPressed, this, &MapTools::pressed);
    connect(&view_, &RadarView::defineAreaRequested, this, &MapTools::defineArea);
    connect(qdmMan_, &TfQdmMan::linesChanged, this, &MapTools::changed);
    connect(arMan_, &TfDefArMan::areasChanged, this, &MapTools::changed);
    connect(filter_, &TfFilter::selectionChanged, this, &MapTools::changed);
    connect(addArea_, &TfDefAreaAdd::saved, this, [this](const QString& name, const QString& text) {
        oDefArea& area = addDefArea(client_.view().ADEFAR, name, text, pendingSquare_, client_.profile().RCCOLSCH.CL_DEFA);
        const QdmFrame f = frame();
        anchorDefArea(area, f.frame, f.NVAR);
        // The text follows the mouse from where it is now.
        followAreaLabel(client_.view().ADEFAR, client_.view().RMOUSEMOVE.NPOS);
        if (arMan_->isVisible())
            arMan_->PSETDATA();
        changed();
    });
    // The refresh pass keeps line ends on their aircraft.
    c.traffic().env.hooks.qdmFollow = [this](const oTraffic& t) {
        if (qdmFollow(client_.view().QDM, t, client_.traffic().table(), frame()) && qdmMan_->isVisible())
            qdmMan_->PSETQDM();
    };
    // Lines belong to a sector and a session: a new sector file or the end of the connection
    // empties them; a re-parse (rotation) projects them again.
    connect(&c.sector().sectorLoader(), &SectorLoader::readingChanged, this, [this](bool reading) {
        if (reading) {
            client_.view().QDM.clear();
            qdmMan_->hide();
            // Its list belongs to the old sector.
            filter_->hide();
        }
    });
    connect(&c.sector().sectorLoader(), &SectorLoader::stagePublished, this, [this] {
        const QdmFrame f = frame();
        // The single line is projected only while shown. Its flag is set again afterwards, so the
        // new projection cannot change whether it is visible.
        if (client_.view().QDM.RQDMDATA.LVIS) {
            projectQdm(client_.view().QDM.RQDMDATA, f);
            client_.view().QDM.RQDMDATA.LVIS = true;
        }
        // Hidden entries are projected here too, and each one gets its own visibility back.
        for (oLinePath& l : client_.view().QDM.AQDMDATA) {
            const bool shown = l.LVIS;
            projectQdm(l, f);
            l.LVIS = shown;
        }
        // The defined areas with them: they are kept across rotations and sectors.
        reprojectDefAreas(client_.view().ADEFAR, f.frame, f.NVAR);
    });
    // Only the end of a connection clears the lines; the defined areas stay.
    connect(&c.session(), &TcpSession::connectedChanged, this, [this](bool on) {
        if (!on) {
            client_.view().QDM.clear();
            qdmMan_->hide();
            changed();
        }
    });
}

MapTools* MapTools::install(RadarView& view, TfH& window)
{
    return new MapTools(view, &window);
}

// A snapshot of the sector's geometry and the profile's rotation. Use it for one operation and
// drop it: after a rotation or a new sector, a kept copy would project to the old places.
QdmFrame MapTools::frame() const
{
    QdmFrame f;
    f.frame.RGEO = client_.sector().RSECTOR.RGEO;
    f.frame.MAP_HORIZONTAL_RATIO = client_.sector().RSECTOR.MAP_HORIZONTAL_RATIO;
    f.frame.MAP_VERTICAL_RATIO = client_.sector().RSECTOR.MAP_VERTICAL_RATIO;
    f.frame.NRDRROT = client_.profile().RCPREF.NRDRROT;
    f.NVAR = client_.sector().RSECTOR.NVAR;
    return f;
}

// Goes through the client's view state instead of updating view_ directly, so that everything
// connected to its repaint signal redraws, the main view included.
void MapTools::changed()
{
    client_.view().requestRadarRepaint();
}

// RGEOVAR is current here even if no move came first, because the view rereads the pointer before
// it emits the double click. The manager's list is refilled only when a line was finished.
void MapTools::doubleClicked(const QPointF&)
{
    const bool finished = qdmDoubleClick(client_.view().QDM, client_.profile().RCPREF.LQDMM, client_.traffic().table(),
                                         client_.view().RMOUSEMOVE.RGEOVAR, frame(), client_.profile().RCCOLSCH.CL_QDM);
    if (finished && qdmMan_->isVisible())
        qdmMan_->PSETQDM();
    changed();
}

// Also runs when the wheel or F2 shifts the map under a resting pointer, as the view emits the
// same signal then.
void MapTools::moved(const QPointF&)
{
    const oMouseMove& m = client_.view().RMOUSEMOVE;
    bool repaint = qdmMouseMove(client_.view().QDM, client_.profile().RCPREF.LQDMM, client_.traffic().table(), m.RGEOVAR, frame());
    // The label rests while a left or middle drag is active. followAreaLabel stands left of the ||
    // so that it runs even when a line already asked for a repaint; swapped, a moving line would
    // keep the label from following.
    if (!m.LACT)
        repaint = followAreaLabel(client_.view().ADEFAR, m.NPOS) || repaint;
    if (repaint)
        view_.update();
}

void MapTools::pressed(Qt::MouseButton button, const QPointF&)
{
    if ((button == Qt::LeftButton || button == Qt::MiddleButton)
        && fixAreaLabel(client_.view().ADEFAR, client_.view().RMOUSEMOVE.NPOS)) {
        const QdmFrame f = frame();
        // Fixing the label ends its following, and the text is then anchored to the map so that
        // later projections can place it again. The area concerned is the last in the list.
        anchorDefAreaText(client_.view().ADEFAR.last(), f.frame, f.NVAR);
        changed();
    }
}

void MapTools::defineArea()
{
    // A copy, because the view hides its square right after this signal and the next drag
    // overwrites the corners, while the dialog saves at some later time.
    pendingSquare_ = client_.view().RZOOMSQR;
    addArea_->openAt(QCursor::pos(), defAreaDefaultName(client_.view().ADEFAR));
}

void MapTools::setMultiQdm(bool on)
{
    QdmLines& q = client_.view().QDM;
    if (on == client_.profile().RCPREF.LQDMM)
        return;
    client_.profile().RCPREF.LQDMM = on;
    if (on) {
        // The copy into the list has to come before the single line is reset below, or the shown
        // line would be lost.
        if (q.RQDMDATA.LVIS)
            q.AQDMDATA = {q.RQDMDATA};
        q.RQDMDATA = oLinePath();
    } else {
        q.AQDMDATA.clear();
        qdmMan_->hide();
    }
    changed();
}

void MapTools::showQdmManager()
{
    if (client_.view().QDM.AQDMDATA.isEmpty())
        return;
    qdmMan_->PSETQDM();
    qdmMan_->show();
    qdmMan_->raise();
}

// Outcomes other than the two handled here are ignored.
void MapTools::toggleRequested(const ToggleOutcome& outcome)
{
    if (outcome.request == ToggleOutcome::NavaidSelection) {
        // The value is clamped before the cast, so 5 becomes 2 and -1 becomes 0.
        filter_->openFor(NavaidType(qBound(0, outcome.value, 2)));
        return;
    }
    if (outcome.request != ToggleOutcome::AreasManager)
        return;
    // The list is filled before the window is shown, so it opens with the current areas.
    arMan_->PSETDATA();
    arMan_->setVisible(!arMan_->isVisible());
    if (arMan_->isVisible())
        arMan_->raise();
}

} // namespace kelm
