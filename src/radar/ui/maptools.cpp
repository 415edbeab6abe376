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

MapTools::MapTools(RadarView& view, QWidget* windowParent)
    : QObject(&view)
    , view_(view)
    , client_(view.client())
    , qdmMan_(new TfQdmMan(view.client().QDM, view.client().traffic.ATRAF,
                           [&c = view.client()] { return c.RSECTOR.NVAR; }, windowParent))
    , arMan_(new TfDefArMan(view.client().ADEFAR, windowParent))
    , addArea_(new TfDefAreaAdd(windowParent))
    , filter_(new TfFilter(view.client().RSECTOR, windowParent))
{
    filter_->hide();
    qdmMan_->hide();
    arMan_->hide();
    addArea_->hide();
    Client& c = client_;
    view_.setOverlay(RadarStage::QdmLines, [this](QPainter& p, const ViewTransform& v) {
        QdmPaintInput in;
        in.lines = &client_.QDM;
        in.multi = client_.RCPREF.LQDMM;
        in.table = &client_.traffic.ATRAF;
        in.frame = frame();
        in.colour = client_.RCCOLSCH.CL_QDM;
        in.fontFamily = client_.RCPREF.CQDMFNT;
        in.fontSize = client_.RCPREF.NQDMFNT;
        in.separationNm = client_.RCPREF.NCNFLHSEP;
        paintQdmLines(p, v, in);
    });
    view_.setOverlay(RadarStage::DefinedAreas, [this](QPainter& p, const ViewTransform& v) {
        paintDefAreas(p, v, client_.ADEFAR, client_.RCPREF.CNAVFNT, client_.RCPREF.NNAVFNT);
    });
    connect(&view_, &RadarView::mapDoubleClicked, this, &MapTools::doubleClicked);
    connect(&view_, &RadarView::mapMouseMoved, this, &MapTools::moved);
    connect(&view_, &RadarView::mapPressed, this, &MapTools::pressed);
    connect(&view_, &RadarView::defineAreaRequested, this, &MapTools::defineArea);
    connect(qdmMan_, &TfQdmMan::linesChanged, this, &MapTools::changed);
    connect(arMan_, &TfDefArMan::areasChanged, this, &MapTools::changed);
    connect(filter_, &TfFilter::selectionChanged, this, &MapTools::changed);
    connect(addArea_, &TfDefAreaAdd::saved, this, [this](const QString& name, const QString& text) {
        addDefArea(client_.ADEFAR, name, text, pendingSquare_, client_.RCCOLSCH.CL_DEFA);
        // The text follows the mouse from where it is now.
        followAreaLabel(client_.ADEFAR, client_.RMOUSEMOVE.NPOS);
        if (arMan_->isVisible())
            arMan_->PSETDATA();
        changed();
    });
    // The refresh pass keeps line ends on their aircraft.
    c.traffic.env.hooks.qdmFollow = [this](const oTraffic& t) {
        if (qdmFollow(client_.QDM, t, client_.traffic.ATRAF, frame()) && qdmMan_->isVisible())
            qdmMan_->PSETQDM();
    };
    // Lines belong to a sector and a session: a new sector file or the end of the connection
    // empties them; a re-parse (rotation) projects them again.
    connect(&c.sectorLoader(), &SectorLoader::readingChanged, this, [this](bool reading) {
        if (reading) {
            client_.QDM.clear();
            qdmMan_->hide();
            // Its list belongs to the old sector.
            filter_->hide();
        }
    });
    connect(&c.sectorLoader(), &SectorLoader::stagePublished, this, [this] {
        const QdmFrame f = frame();
        if (client_.QDM.RQDMDATA.LVIS) {
            projectQdm(client_.QDM.RQDMDATA, f);
            client_.QDM.RQDMDATA.LVIS = true;
        }
        for (oLinePath& l : client_.QDM.AQDMDATA) {
            const bool shown = l.LVIS;
            projectQdm(l, f);
            l.LVIS = shown;
        }
    });
    connect(&c.net, &TcpSession::connectedChanged, this, [this](bool on) {
        if (!on) {
            client_.QDM.clear();
            qdmMan_->hide();
            changed();
        }
    });
}

MapTools* MapTools::install(RadarView& view, TfH& window)
{
    return new MapTools(view, &window);
}

QdmFrame MapTools::frame() const
{
    QdmFrame f;
    f.frame.RGEO = client_.RSECTOR.RGEO;
    f.frame.MAP_HORIZONTAL_RATIO = client_.RSECTOR.MAP_HORIZONTAL_RATIO;
    f.frame.MAP_VERTICAL_RATIO = client_.RSECTOR.MAP_VERTICAL_RATIO;
    f.frame.NRDRROT = client_.RCPREF.NRDRROT;
    f.NVAR = client_.RSECTOR.NVAR;
    return f;
}

void MapTools::changed()
{
    client_.requestRadarRepaint();
}

void MapTools::doubleClicked(const QPointF&)
{
    const bool finished = qdmDoubleClick(client_.QDM, client_.RCPREF.LQDMM, client_.traffic.ATRAF,
                                         client_.RMOUSEMOVE.RGEOVAR, frame(), client_.RCCOLSCH.CL_QDM);
    if (finished && qdmMan_->isVisible())
        qdmMan_->PSETQDM();
    changed();
}

void MapTools::moved(const QPointF&)
{
    const oMouseMove& m = client_.RMOUSEMOVE;
    bool repaint = qdmMouseMove(client_.QDM, client_.RCPREF.LQDMM, client_.traffic.ATRAF, m.RGEOVAR, frame());
    if (!m.LACT)
        repaint = followAreaLabel(client_.ADEFAR, m.NPOS) || repaint;
    if (repaint)
        view_.update();
}

void MapTools::pressed(Qt::MouseButton button, const QPointF&)
{
    if ((button == Qt::LeftButton || button == Qt::MiddleButton)
        && fixAreaLabel(client_.ADEFAR, client_.RMOUSEMOVE.NPOS))
        changed();
}

void MapTools::defineArea()
{
    pendingSquare_ = client_.RZOOMSQR;
    addArea_->openAt(QCursor::pos(), defAreaDefaultName(client_.ADEFAR));
}

void MapTools::setMultiQdm(bool on)
{
    QdmLines& q = client_.QDM;
    if (on == client_.RCPREF.LQDMM)
        return;
    client_.RCPREF.LQDMM = on;
    if (on) {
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
    if (client_.QDM.AQDMDATA.isEmpty())
        return;
    qdmMan_->PSETQDM();
    qdmMan_->show();
    qdmMan_->raise();
}

void MapTools::toggleRequested(const ToggleOutcome& outcome)
{
    if (outcome.request == ToggleOutcome::NavaidSelection) {
        filter_->openFor(NavaidType(qBound(0, outcome.value, 2)));
        return;
    }
    if (outcome.request != ToggleOutcome::AreasManager)
        return;
    arMan_->PSETDATA();
    arMan_->setVisible(!arMan_->isVisible());
    if (arMan_->isVisible())
        arMan_->raise();
}

} // namespace kelm
