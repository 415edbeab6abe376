/*
 * Lists the profile files of one folder and, through the grid's openRequested signal, hands the
 * path of an opened row to pickProfile, whose result decides whether the window goes away.
 */
#include "profile/ui/tfopprof.h"

#include <QShowEvent>
#include <QVBoxLayout>

#include "app/client.h"
#include "app/profileops.h"
#include "profile/ui/filegrid.h"

namespace kelm {

TfOpProf::TfOpProf(Client& client, QWidget* parent)
    : ToolWindow(QStringLiteral("PROFILES"), Options{true, false, false, false, QSize(51, 51)}, parent)
    , client_(client)
{
    setObjectName(QStringLiteral("fOpProf"));
    resize(402, 642);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(4, 4, 4, 4);
    grid_ = new FileGrid(body());
    layout->addWidget(grid_);
    connect(grid_, &FileGrid::openRequested, this, &TfOpProf::pick);
}

void TfOpProf::refresh()
{
    grid_->setFiles(listProfileFiles(client_.shell().RKELCPR.CPROFDIR));
}

void TfOpProf::showEvent(QShowEvent* event)
{
    // The folder is read on each show made by the program, so files added while the window was
    // hidden appear; a restore by the window system keeps the list.
    if (!event->spontaneous())
        refresh();
    ToolWindow::showEvent(event);
}

void TfOpProf::pick(const QString& path)
{
    // A profile that does not load leaves the chooser open and changes nothing else.
    if (!pickProfile(client_, path))
        return;
    hide();
}

} // namespace kelm
