/*
 * Lists the colour files of the folder named in the client's settings, and passes the path of an
 * opened row through pick to the scheme editor, which reads the file.
 */
#include "profile/ui/tfopclr.h"

#include <QFileInfo>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/client.h"
#include "app/colorops.h"
#include "profile/ui/filegrid.h"
#include "profile/ui/tfcolorscheme.h"

namespace kelm {

TfOpClr::TfOpClr(Client& client, TfColorScheme& editor, QWidget* parent)
    : ToolWindow(QStringLiteral("COLORFILES"), Options{true, false, false, false, QSize(51, 51)}, parent)
    , client_(client)
    , editor_(editor)
{
    setObjectName(QStringLiteral("fOpClr"));
    setWindowModality(Qt::ApplicationModal);
    resize(402, 642);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(4, 4, 4, 4);
    grid_ = new FileGrid(body());
    layout->addWidget(grid_);
    connect(grid_, &FileGrid::openRequested, this, &TfOpClr::pick);
}

void TfOpClr::refresh()
{
    grid_->setFiles(listColorFiles(client_.shell().RKELCPR.CCLRDIR));
}

void TfOpClr::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, such as a restore from minimised; only a
    // show made by the program reads the folder again.
    if (!event->spontaneous())
        refresh();
    ToolWindow::showEvent(event);
}

void TfOpClr::pick(const QString& path)
{
    // isFile is false for a folder as well as for a missing path, and the editor is then not
    // called.
    if (QFileInfo(path).isFile())
        editor_.FRDCLRFILE(path);
    // Even a file that has gone becomes the picked one, as the row named it.
    client_.profile().RCFILES.CCOLOR = path;
    hide();
}

} // namespace kelm
