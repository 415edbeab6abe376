/*
 * Builds the borderless main window around the Client it holds and connects dialogs, timers and
 * window state to that Client. The constructor prepares folders, settings and sounds, builds the
 * frame, then creates the helpers that depend on them. The first show queues FormShow, which asks
 * its question, starts the three timers and requests the first download. FrameState decides
 * between normal, maximised and minimised, and its signals lead back here to switch the page and
 * the glyph. Closing always goes through closeEvent, where Shutdown may refuse it.
 */
#include "app/ui/tfh.h"
#include "app/ui/toolwindow.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/startup.h"
#include "app/ui/framestate.h"
#include "app/ui/minimbar.h"
#include "app/ui/screenplace.h"
#include "app/ui/shutdown.h"
#include "app/ui/tfshowinfo.h"
#include "app/ui/tfwait.h"
#include "app/ui/tfyesno.h"
#include "app/ui/titlebar.h"
#include "app/ui/windowchrome.h"
#include "app/wincolor.h"
#include "net/clientversion.h"
#include "profile/ui/profilewindows.h"
#include "sector/ui/tfopsec.h"

namespace kelm {

namespace {

// 7368816 is 0x707070, a grey with three equal bytes, so it reads the same in either byte order.
constexpr quint32 kMainBack = 7368816;  // window background, seen as the 5-pixel borders
constexpr quint32 kRadarBack = 0x0C0C0C; // the map area before a radar view is put in
constexpr int kBorder = 5;
// After "yes" the installer is left in place this long before it is marked as offered, so that
// the system has started it.
constexpr int kInstallerGraceMs = 20000;

// Makes a named, empty place with a marginless layout. putInto relies on that layout being there.
QWidget* slot(const char* name, QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return w;
}

void fill(QWidget* w, quint32 color)
{
    // A plain child widget does not paint its palette background unless this is set.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, winColor(color));
    w->setPalette(p);
}

// Empties the place before adding the new content, so it holds one widget at most. The old widget
// is hidden but not deleted: it stays a child of the place, and it needs a show() if it is put in
// again. A null content just leaves the place empty.
void putInto(QWidget* place, QWidget* content)
{
    QLayout* l = place->layout();
    while (QLayoutItem* item = l->takeAt(0)) {
        if (item->widget())
            item->widget()->hide();
        // takeAt hands the layout item over to the caller; deleting it does not delete the widget
        // it refers to.
        delete item;
    }
    if (content)
        l->addWidget(content);
}

} // namespace

// The order of the steps matters. The paths in RKELCPR are read by the steps after them,
// buildFrame makes the frame_ that later connections use, and the dialogs must exist before
// Shutdown and the sector chooser take references to them.
TfH::TfH(const QString& cmndir, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("fH"));
    setWindowTitle(QStringLiteral("KELM ATC Client"));
    fill(this, kMainBack);

    // Folders, deployment and sounds first: everything after may use them.
    client_.shell().RKELCPR = FPROGFOLDERS(cmndir.isEmpty() ? QDir::currentPath() : cmndir);
    PMAKEFOLDERS(client_.shell().RKELCPR);
    const DeployLoad deploy = FLDDEPLOY(QDir(client_.shell().RKELCPR.CMNDIR).filePath(QLatin1String(kDeployFile)));
    client_.shell().RDEPLOY = deploy.settings;
    deployError_ = deployErrorMessage(deploy, QLatin1String(kDeployFile)); // shown once the window is up
    PSETSNDFL(client_.profile().RCSND, client_.shell().RKELCPR.CSNDDIR);
    client_.shell().CVERNOW = clientVersionText();
    // Tool windows open where the user last put them, beside the radar the first time.
    ToolWindow::setPlacesFile(QDir(client_.shell().RKELCPR.CMNDIR).filePath(QStringLiteral("windows.ini")));

    buildFrame();

    fWait_ = new TfWait(this);
    fShowInfo_ = new TfShowInfo(this);
    fYesNo_ = new TfYesNo(this);
    connect(&client_.shell(), &AppShell::messageRequested, fShowInfo_, &TfShowInfo::FSHOWMESSAGE);
    connect(&client_.shell(), &AppShell::messageWithdrawn, fShowInfo_, &TfShowInfo::withdraw);
    shutdown_ = new Shutdown(this, client_, *fYesNo_, *fWait_);

    // Sector: the chooser, created once; start-up without a last profile and a connect
    // without a sector open it.
    fOpSec_ = new TfOpSec(client_, *fYesNo_, *fWait_, this);
    connect(&client_.shell(), &AppShell::sectorChooserRequested, fOpSec_, [this] {
        fOpSec_->show();
        fOpSec_->raise();
    });

    // Profile: its windows, and the main window's place kept in the profile.
    profileWindows_ = new ProfileWindows(client_, this);
    // Only a stored size above 50 in both directions is taken: 51 by 51 passes, while 50 by 400 or
    // an unset 0 by 0 leaves the saved bounds as they were. minimumSize() is the 1 by 1 set at the
    // end of buildFrame.
    connect(&client_.profile(), &ProfileState::profileLoaded, this, [this] {
        const oScreenSet& s = client_.profile().RCPREF.SCMAIN;
        if (s.WIDTH > 50 && s.HEIGHT > 50)
            frame_->setSavedBounds(placedOnScreens(QRect(s.LEFT, s.TOP, s.WIDTH, s.HEIGHT), minimumSize()));
    });
    // The way back: each change of the saved bounds is written to the same four profile fields
    // that profileLoaded reads. This only updates the record in memory.
    connect(frame_, &FrameState::savedBoundsChanged, this, [this](const QRect& r) {
        oScreenSet& s = client_.profile().RCPREF.SCMAIN;
        s.LEFT = r.left();
        s.TOP = r.top();
        s.WIDTH = r.width();
        s.HEIGHT = r.height();
    });

    // The three timers are only set up here. FormShow starts them, so none runs before the window
    // has been shown.
    tmrTime_ = new QTimer(this);
    tmrTime_->setObjectName(QStringLiteral("tmrTime"));
    tmrTime_->setInterval(1000);
    connect(tmrTime_, &QTimer::timeout, this, &TfH::tmrTimeTimer);
    tmrStartProf_ = new QTimer(this);
    tmrStartProf_->setObjectName(QStringLiteral("tmrStartProf"));
    tmrStartProf_->setInterval(150);
    // Fires once per start, since the profile start-up is a single step and not a repeated one.
    tmrStartProf_->setSingleShot(true);
    connect(tmrStartProf_, &QTimer::timeout, this, [this] { PSTARTPROF(client_); });
    tmrMetar_ = new QTimer(this);
    tmrMetar_->setObjectName(QStringLiteral("tmrMetar"));
    // 180000 ms is three minutes. A timer first fires after a full interval, which is why FormShow
    // requests the first download itself.
    tmrMetar_->setInterval(180000);
    connect(tmrMetar_, &QTimer::timeout, &client_.shell(), &AppShell::metarDownloadRequested);

    // Starts maximised to the screen's work area.
    frame_->maximize();
}

// Member objects go before the base class deletes the child widgets, so client_ is already
// destroyed when their destructors run; those must not use it.
TfH::~TfH()
{
    // The path is shared by all tool windows. An empty one makes storePlace return without
    // writing.
    ToolWindow::setPlacesFile(QString());
    // An installer started in this run is marked as offered even when the program ends before
    // its grace time is over.
    if (!pendingTs2_.isEmpty())
        PTS2DONE(pendingTs2_);
}

// Lays out two pages in one window: the full frame and the small minimise bar. The frame stacks
// the title strip, toggle bar, menu bar, map row and bottom border from top to bottom.
void TfH::buildFrame()
{
    pages_ = new QStackedLayout(this);
    // Otherwise the stacked layout would hold the window to the minimum size of its largest page,
    // and it could not shrink to the minimise bar.
    pages_->setSizeConstraint(QLayout::SetNoConstraint);

    pnlFrame_ = new QWidget(this);
    pnlFrame_->setObjectName(QStringLiteral("pnlFrame"));
    auto* v = new QVBoxLayout(pnlFrame_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    titleBar_ = new TitleBar(pnlFrame_);
    v->addWidget(titleBar_);

    pnlPref_ = slot("pnlPref", pnlFrame_); // display toggle bar, hidden until enabled
    pnlPref_->hide();
    v->addWidget(pnlPref_);
    pnlMenu_ = slot("pnlMenu", pnlFrame_); // menu bar
    pnlMenu_->hide();
    v->addWidget(pnlMenu_);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    pnlMap_ = slot("pnlMap", pnlFrame_);
    fill(pnlMap_, kRadarBack);
    // The stretch factor gives the map all the space that the bars and borders leave.
    middle->addWidget(pnlMap_, 1);
    auto* pnlRIGHT = new QWidget(pnlFrame_);
    pnlRIGHT->setObjectName(QStringLiteral("pnlRIGHT"));
    pnlRIGHT->setFixedWidth(kBorder);
    auto* rightCol = new QVBoxLayout(pnlRIGHT);
    rightCol->setContentsMargins(0, 0, 0, 0);
    rightCol->addStretch(1);
    // The two grips meet at the lower right corner: this one covers the last 39 pixels of the
    // right border, pnlBOTTOM1_ the last 50 of the bottom border, corner included.
    pnlBOTTOM2_ = new ResizeGrip(this, pnlRIGHT);
    pnlBOTTOM2_->setObjectName(QStringLiteral("pnlBOTTOM2"));
    pnlBOTTOM2_->setFixedSize(kBorder, 39);
    rightCol->addWidget(pnlBOTTOM2_);
    middle->addWidget(pnlRIGHT);
    v->addLayout(middle, 1);

    auto* pnlBOTTOM = new QWidget(pnlFrame_);
    pnlBOTTOM->setObjectName(QStringLiteral("pnlBOTTOM"));
    pnlBOTTOM->setFixedHeight(kBorder);
    auto* bottomRow = new QHBoxLayout(pnlBOTTOM);
    bottomRow->setContentsMargins(0, 0, 0, 0);
    bottomRow->addStretch(1);
    pnlBOTTOM1_ = new ResizeGrip(this, pnlBOTTOM);
    pnlBOTTOM1_->setObjectName(QStringLiteral("pnlBOTTOM1"));
    pnlBOTTOM1_->setFixedSize(50, kBorder);
    bottomRow->addWidget(pnlBOTTOM1_);
    v->addWidget(pnlBOTTOM);
    pages_->addWidget(pnlFrame_);

    pnlMinim_ = new MinimBar(this);
    pages_->addWidget(pnlMinim_);
    pages_->setCurrentWidget(pnlFrame_);

    frame_ = new FrameState(this);
    connect(frame_, &FrameState::stateChanged, this, &TfH::applyFrameState);

    dragger_ = new WindowDragger(this);
    // The labels cover parts of the strip, so they are watched as well as the strip itself.
    dragger_->watch(titleBar_);
    dragger_->watch(titleBar_->lblCaption());
    dragger_->watch(titleBar_->lblUTC());
    dragger_->watch(pnlMinim_->handle());
    connect(dragger_, &WindowDragger::dragStarted, frame_, &FrameState::beginDrag);
    connect(dragger_, &WindowDragger::moved, frame_, &FrameState::noteMoved);

    for (ResizeGrip* grip : {pnlBOTTOM1_, pnlBOTTOM2_}) {
        // One more than the 50 that profileLoaded rejects, so a size reached with the grips can be
        // restored later.
        grip->setMinimum({51, 51});
        connect(grip, &ResizeGrip::resized, frame_, &FrameState::noteResized);
    }

    // Uses close() and not hide(), so that the click passes through closeEvent and Shutdown is
    // asked.
    connect(titleBar_, &TitleBar::closeClicked, this, &QWidget::close);
    connect(titleBar_, &TitleBar::stateClicked, frame_, &FrameState::toggleMaximized);
    connect(titleBar_, &TitleBar::minimizeClicked, this,
            [this] { frame_->minimize({MinimBar::kWidth, MinimBar::kHeight}); });
    connect(pnlMinim_, &MinimBar::reopenClicked, frame_, &FrameState::restore);

    // An explicit minimum this small lets minimise() shrink the window to the size of the minimise
    // bar.
    setMinimumSize(1, 1);
}

void TfH::applyFrameState()
{
    pages_->setCurrentWidget(frame_->isMinimized() ? static_cast<QWidget*>(pnlMinim_) : pnlFrame_);
    titleBar_->setMaximizedGlyph(frame_->isMaximized());
}

// Leaves the visibility of pnlPref_ alone, unlike setMenuBar, which shows its place when a bar is
// given and hides it for null.
void TfH::setToggleBar(QWidget* bar)
{
    putInto(pnlPref_, bar);
}

void TfH::setMenuBar(QWidget* bar)
{
    putInto(pnlMenu_, bar);
    pnlMenu_->setVisible(bar != nullptr);
}

void TfH::setMapView(QWidget* view)
{
    putInto(pnlMap_, view);
}

void TfH::setCaption(const QString& caption)
{
    titleBar_->setCaption(caption);
}

void TfH::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events also come when the window is shown again; the start-up sequence must run only
    // once.
    if (shown_)
        return;
    shown_ = true;
    // After the window is on screen, so that a first question appears over it.
    QTimer::singleShot(0, this, &TfH::FormShow);
}

// The voice question comes first and holds up the rest until it is answered, because ask() runs
// its own event loop. The deployment error comes last, over a window that is already working.
void TfH::FormShow()
{
    offerVoiceClient();
    client_.shell().requestDefaults();
    // Called directly so that the clock is filled at once and not a second later.
    tmrTimeTimer();
    tmrTime_->start();
    tmrStartProf_->start();
    client_.shell().requestMetarDownload();
    tmrMetar_->start();
    FormResize();
    if (!deployError_.isEmpty())
        client_.FSHOWMESSAGE(deployError_, QStringLiteral("ERROR"));
}

// An empty path means there is nothing to offer. "No" marks the installer as offered at once;
// "yes" opens it and leaves the marking to the timer or the destructor.
void TfH::offerVoiceClient()
{
    const QString installer = FTS2SETUP(client_.shell().RKELCPR.CMNDIR);
    if (installer.isEmpty())
        return;
    if (fYesNo_->ask(QStringLiteral("KELM ATC"), QStringLiteral("Do you want to install TeamSpeak 2 Voice client ? "))) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(installer));
        // While this is not empty, the marking is still owed. Whichever of the timer and the
        // destructor comes first does it.
        pendingTs2_ = installer;
        // With this as context the timer is dropped when the window is destroyed, so the lambda
        // never runs on a dead object.
        QTimer::singleShot(kInstallerGraceMs, this, [this] {
            if (!pendingTs2_.isEmpty())
                PTS2DONE(pendingTs2_);
            pendingTs2_.clear();
        });
        return;
    }
    PTS2DONE(installer);
}

void TfH::tmrTimeTimer()
{
    titleBar_->setClock(PTMRTIME(client_.shell(), QDateTime::currentDateTimeUtc()));
}

void TfH::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

// Reached from every resize event and once from FormShow. It needs titleBar_ and frame_, both made
// in buildFrame.
void TfH::FormResize()
{
    titleBar_->setMaximizedGlyph(frame_->isMaximized());
    client_.view().requestRadarRepaint();
    emit formResized();
}

void TfH::closeEvent(QCloseEvent* event)
{
    // Shutdown may have to ask or wait first. Ignoring the event keeps the window open until a
    // later close succeeds.
    if (!shutdown_->PFORMCLOSE()) {
        event->ignore();
        return;
    }
    // Both boxes are windows of their own, so they are hidden here and do not stay behind. hide()
    // is used because close() on a tool window would also emit closedByUser.
    fShowInfo_->hide();
    fWait_->hide();
    event->accept();
}

} // namespace kelm
