/*
 * Runs the sector chooser, with local sector files on one side and downloadable packages on the
 * other. A click on a local row starts a load, whose progress and result come back through the
 * loader's signals into the status line. A click on a server row asks for confirmation and hands
 * the package to the installer, whose stages appear in the wait window. Grid rows carry no data of
 * their own: a row number is an index into rfiles_ or ASECDWNLD, so a grid must be refilled
 * whenever its list changes.
 */
#include "sector/ui/tfopsec.h"

#include <QDir>
#include <QFileInfo>
#include <QHideEvent>
#include <QLabel>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/client.h"
#include "app/ui/tfwait.h"
#include "app/ui/tfyesno.h"
#include "app/ui/windowchrome.h"
#include "sector/sectorparser.h"
#include "app/ui/actiongrid.h"

namespace kelm {

namespace {

// The grid arrives without a parent; the panel adopts it and so deletes it along with itself.
QWidget* listPanel(const QString& caption, ActionGrid* grid, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* label = new QLabel(caption, panel);
    label->setFont(chrome::uiFont(11, true));
    label->setStyleSheet(QStringLiteral("color: white; padding: 2px 6px;"));
    layout->addWidget(label);
    grid->setParent(panel);
    layout->addWidget(grid, 1);
    return panel;
}

// What the profile would pass: its rotation, airport choices and runway line lengths.
SectorParseSettings settingsOf(const Client& c)
{
    SectorParseSettings s;
    s.NRDRROT = c.profile().RCPREF.NRDRROT;
    s.CIN = c.profile().RCPROF.CIN;
    s.NRWCTR = c.profile().RCPREF.NRWCTR;
    s.NVECTINTD = c.profile().RCPREF.NVECTINTD;
    s.NVECTINTA = c.profile().RCPREF.NVECTINTA;
    s.NVECTBL = c.profile().RCPREF.NVECTBL;
    return s;
}

} // namespace

// The question and wait windows are only borrowed and have to outlive this one. The loader is
// shared through the client, so its signals also report loads that this window did not start.
TfOpSec::TfOpSec(Client& client, TfYesNo& yesNo, TfWait& wait, QWidget* parent)
    : ToolWindow(QStringLiteral("SECTORS"), Options{true, true, false, true, QSize(300, 200)}, parent)
    , client_(client)
    , yesNo_(yesNo)
    , wait_(wait)
    , installer_(&network_)
{
    setObjectName(QStringLiteral("fOpSec"));
    resize(720, 520);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    sgLocal_ = new ActionGrid(QStringLiteral("NAME"), QStringLiteral("OPEN"), ActionGrid::Action::Open);
    sgLocal_->setObjectName(QStringLiteral("sgLocal"));
    sgServer_ = new ActionGrid(QStringLiteral("SECTOR"), QStringLiteral("DWN"), ActionGrid::Action::Download);
    sgServer_->setObjectName(QStringLiteral("sgServer"));
    sgServer_->setToolTip(QStringLiteral("CO = Country\r\nVER = Version\r\nDWNLD = Download sector"));
    splitter_ = new QSplitter(Qt::Horizontal, body());
    splitter_->addWidget(listPanel(QStringLiteral("LOCAL"), sgLocal_, splitter_));
    splitter_->addWidget(listPanel(QStringLiteral("SERVER"), sgServer_, splitter_));
    splitter_->setHandleWidth(6);
    layout->addWidget(splitter_, 1);

    status_ = new QLabel(body());
    status_->setTextFormat(Qt::PlainText); // package names come from the downloaded list
    status_->setObjectName(QStringLiteral("lblStatus"));
    status_->setFont(chrome::uiFont(10));
    status_->setStyleSheet(QStringLiteral("color: white; padding: 2px 6px;"));
    layout->addWidget(status_);

    connect(sgLocal_, &ActionGrid::actionRequested, this, &TfOpSec::sgLocalClick);
    connect(sgServer_, &ActionGrid::actionRequested, this, &TfOpSec::sgServerClick);
    connect(&client_.sector(), &SectorState::sectorDownloadsChanged, this, [this] {
        // The package list arrived: both lists are built again while the chooser is shown.
        if (isVisible())
            FormShow();
    });
    SectorLoader& loader = client_.sector().sectorLoader();
    connect(&loader, &SectorLoader::progress, this, &TfOpSec::showProgress);
    connect(&loader, &SectorLoader::finished, this, &TfOpSec::loadFinished);
    connect(&installer_, &PackageInstaller::stageChanged, this, [this](const QString& text) {
        wait_.setMessage(text);
        wait_.show();
        // Draws the new stage at once instead of waiting for the event loop, which the next step
        // of the installation might hold up.
        wait_.repaint();
    });
    connect(&installer_, &PackageInstaller::finished, this, &TfOpSec::installFinished);
}

TfOpSec::~TfOpSec() = default;

// Returns full paths sorted by file name. A folder that does not exist gives an empty list.
QStringList TfOpSec::sectorFiles(const QString& folder)
{
    QStringList out;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.ksx")}, QDir::Files, QDir::Name))
        out.append(dir.filePath(name));
    return out;
}

void TfOpSec::showEvent(QShowEvent* event)
{
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. They neither read the folder again nor report a change of visibility.
    if (!event->spontaneous()) {
        FormShow();
        emit visibleChanged(true);
    }
    ToolWindow::showEvent(event);
}

void TfOpSec::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous()) {
        // With the list empty, every row number fails the range check in sgLocalClick() until
        // FormShow() reads the folder again.
        rfiles_.clear();
        emit visibleChanged(false);
    }
    ToolWindow::hideEvent(event);
}

void TfOpSec::FormShow()
{
    // The folder is read first because PSETLOC() only draws what rfiles_ holds.
    rfiles_ = sectorFiles(client_.shell().RKELCPR.CSECDIR);
    PSETLOC();
    PSETDOWN();
}

void TfOpSec::PSETLOC()
{
    QStringList names;
    // Cuts off only the last suffix, so area.v2.ksx is listed as area.v2. No name is skipped,
    // which keeps row and index equal.
    for (const QString& path : std::as_const(rfiles_))
        names.append(QFileInfo(path).completeBaseName());
    sgLocal_->setRows(names);
}

void TfOpSec::PSETDOWN()
{
    QStringList descriptions;
    for (const oSectorFilesDownload& p : std::as_const(client_.sector().ASECDWNLD))
        descriptions.append(p.CDESCR);
    sgServer_->setRows(descriptions);
}

void TfOpSec::sgLocalClick(int row)
{
    if (row < 0 || row >= rfiles_.size())
        return;
    SectorLoader& loader = client_.sector().sectorLoader();
    // One load at a time: a second choice is refused with a message, not queued.
    if (loader.isReading()) {
        client_.FSHOWMESSAGE(QStringLiteral("One moment please, loading prior sector choice"), QStringLiteral("INFO"));
        return;
    }
    const QString path = rfiles_.at(row);
    // Set before the load starts, so that the first progress report already finds the name.
    loadingName_ = QFileInfo(path).completeBaseName();
    status_->setText(QStringLiteral("Loading %1..").arg(loadingName_));
    // When the profile has supplied its own load function, that is used and gets only the path and
    // the rotation. Otherwise the loader is called directly with settings gathered by
    // settingsOf().
    if (client_.profile().profileLinks.loadSector)
        client_.profile().profileLinks.loadSector(path, client_.profile().RCPREF.NRDRROT);
    else
        loader.load(path, settingsOf(client_));
    client_.view().requestRadarRepaint();
}

void TfOpSec::sgServerClick(int row)
{
    if (client_.sector().ASECDWNLD.isEmpty() || row < 0 || row >= client_.sector().ASECDWNLD.size() || installer_.isBusy())
        return;
    // A copy, not a reference: the package list may be replaced while the question is open, and
    // the confirmed package must stay the one that was asked about.
    const oSectorFilesDownload package = client_.sector().ASECDWNLD.at(row);
    if (!yesNo_.ask(QStringLiteral("DOWNLOAD SECTOR"), QStringLiteral("Confirm to download sector ") + package.CDESCR))
        return;
    installer_.install(client_.shell().RDEPLOY.sectorWeb, package.CFLNM, client_.shell().RKELCPR.CSECDIR, client_.shell().RKELCPR.CCLRDIR);
}

// The wait window goes away on success and failure alike. A hidden chooser needs no refresh, as
// the next showing reads the folder, but an error is reported even then.
void TfOpSec::installFinished(bool ok, const QString& error)
{
    wait_.hide();
    if (isVisible()) {
        rfiles_ = sectorFiles(client_.shell().RKELCPR.CSECDIR);
        PSETLOC();
    }
    if (!ok)
        client_.FSHOWMESSAGE(error, QStringLiteral("ERROR"));
}

void TfOpSec::showProgress(qint64 lines, const QString& stage)
{
    const QString name = loadingName_.isEmpty() ? QStringLiteral("sector") : loadingName_;
    // All three values are filled in by one call, so a percent sign in a file name is not taken
    // for a placeholder. The C locale writes 1500000 without separators.
    status_->setText(QStringLiteral("Loading %1: %2 lines  %3").arg(name, QLocale::c().toString(lines), stage.trimmed()));
}

void TfOpSec::loadFinished(bool ok, const QString& path)
{
    // The name is taken from the path because loadingName_ is empty for a load started elsewhere.
    // Clearing it afterwards keeps an old name out of the next such load's progress.
    const QString name = QFileInfo(path).completeBaseName();
    status_->setText(ok ? QStringLiteral("%1 loaded").arg(name) : QStringLiteral("%1 not loaded").arg(name));
    loadingName_.clear();
}

} // namespace kelm
