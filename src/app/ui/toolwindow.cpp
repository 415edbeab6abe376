/*
 * Gives the program's secondary windows a common frame: a title strip, a body for the subclass to
 * fill and, by option, an opacity slider, a maximise label and a resize grip. The first show
 * chooses a place, from the places file if it has one for this window. Moves and resizes by the
 * user are stored there again. Closing hides the window and emits closedByUser, so the same object
 * can be shown again.
 */
#include "app/ui/toolwindow.h"

#include <algorithm>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QSlider>
#include <QVBoxLayout>

#include "app/ui/windowchrome.h"
#include "app/wincolor.h"

namespace kelm {

namespace {

// One path shared by all tool windows. While it is empty, places are neither read nor stored.
QString& placesFile()
{
    static QString path;
    return path;
}

// Margin between a tool window placed by the program and the main window's edge; the bars at
// the top of the main window are left free.
constexpr int kBesideMargin = 12;
constexpr int kBarsHeight = 64;

} // namespace

void ToolWindow::setPlacesFile(const QString& path)
{
    placesFile() = path;
}

ToolWindow::ToolWindow(const QString& caption, QWidget* parent)
    : ToolWindow(caption, Options{}, parent)
{
}

ToolWindow::ToolWindow(const QString& caption, const Options& options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint
                          | (options.stayOnTop ? Qt::WindowStaysOnTopHint : Qt::WindowFlags()))
{
    build(caption, options);
}

ToolWindow::~ToolWindow() = default;

void ToolWindow::build(const QString& caption, const Options& options)
{
    setWindowTitle(caption);
    // A window with neither grip nor slider counts as a dialog; placeFirstTime centres it over the
    // main window and does not put it at the side.
    dialog_ = !options.resizable && !options.alphaSlider;
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, winColor(chrome::kWindowBack));
    pal.setColor(QPalette::WindowText, winColor(chrome::kLabelOn));
    setPalette(pal);
    setMinimumSize(options.minimumSize);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    strip_ = new QWidget(this);
    strip_->setObjectName(QStringLiteral("titleStrip"));
    strip_->setFixedHeight(chrome::kStripHeight);
    strip_->setAutoFillBackground(true);
    QPalette sp = strip_->palette();
    sp.setColor(QPalette::Window, winColor(chrome::kStripBack));
    sp.setColor(QPalette::WindowText, winColor(chrome::kLabelOn));
    strip_->setPalette(sp);
    auto* row = new QHBoxLayout(strip_);
    row->setContentsMargins(6, 0, 4, 0);
    row->setSpacing(6);

    caption_ = new QLabel(caption, strip_);
    caption_->setFont(chrome::uiFont(9, true));
    row->addWidget(caption_);
    row->addStretch(1);

    if (options.alphaSlider) {
        alphaSlider_ = new QSlider(Qt::Horizontal, strip_);
        // The lower end is 100 of 255, about 39 percent opacity, so the window cannot be made
        // invisible.
        alphaSlider_->setRange(100, 255);
        alphaSlider_->setValue(255);
        alphaSlider_->setFixedWidth(90);
        alphaSlider_->setToolTip(QStringLiteral("Transparency"));
        connect(alphaSlider_, &QSlider::valueChanged, this, &ToolWindow::setAlpha);
        row->addWidget(alphaSlider_);
    }
    if (options.maximizeLabel) {
        maximize_ = new HoverLabel(QStringLiteral("\u25A1"), strip_);
        maximize_->setHoverBold(true);
        maximize_->setFixedWidth(18);
        connect(maximize_, &HoverLabel::clicked, this, &ToolWindow::toggleMaximized);
        row->addWidget(maximize_);
    }
    close_ = new HoverLabel(QStringLiteral("X"), strip_);
    close_->setObjectName(QStringLiteral("lblWClose"));
    close_->setFont(chrome::uiFont(10, true));
    close_->setFixedWidth(18);
    close_->setHoverColor(winColor(chrome::kLabelOn), winColor(255));
    // Does the same as closeEvent, so listeners need only closedByUser for both ways of closing.
    connect(close_, &HoverLabel::clicked, this, [this] {
        hide();
        emit closedByUser();
    });
    row->addWidget(close_);
    outer->addWidget(strip_);

    dragger_ = new WindowDragger(this);
    dragger_->watch(strip_);
    dragger_->watch(caption_);
    connect(dragger_, &WindowDragger::dragStarted, this, [this] {
        // Dragging a maximised window first returns it to its normal size.
        if (isMaximized())
            toggleMaximized();
    });
    // Only the dragger and the grip lead to storePlace; a move made by the program does not
    // overwrite the remembered place.
    connect(dragger_, &WindowDragger::moved, this, &ToolWindow::movedByUser);
    connect(this, &ToolWindow::movedByUser, this, [this] { storePlace(); });
    connect(this, &ToolWindow::resizedByUser, this, [this] { storePlace(); });

    body_ = new QWidget(this);
    outer->addWidget(body_, 1);

    if (options.resizable) {
        grip_ = new ResizeGrip(this, this);
        grip_->setFixedSize(14, 14);
        grip_->setMinimum(options.minimumSize);
        connect(grip_, &ResizeGrip::resized, this, &ToolWindow::resizedByUser);
        auto* bottom = new QHBoxLayout;
        bottom->setContentsMargins(0, 0, 0, 0);
        bottom->addStretch(1);
        bottom->addWidget(grip_);
        outer->addLayout(bottom);
    }
}

QLabel* ToolWindow::captionLabel() const
{
    return caption_;
}

// The title also serves as the key of the stored place when the window has no object name, so
// changing it then changes the key.
void ToolWindow::setCaption(const QString& caption)
{
    caption_->setText(caption);
    setWindowTitle(caption);
}

// Keeps slider, opacity and signal in step. With the slider at 255, a call with 50 is clamped to
// 100 and moves the slider, which calls back with 100. That inner call sets the opacity to 100/255
// and emits; the outer one then finds alpha_ already equal and returns, so alphaChanged comes
// once.
void ToolWindow::setAlpha(int alpha)
{
    alpha = std::clamp(alpha, 100, 255);
    if (alphaSlider_ && alphaSlider_->value() != alpha)
        alphaSlider_->setValue(alpha); // re-enters once with the same value
    if (alpha == alpha_)
        return;
    alpha_ = alpha;
    setWindowOpacity(alpha / 255.0);
    emit alphaChanged(alpha);
}

void ToolWindow::toggleMaximized()
{
    if (isMaximized()) {
        showNormal();
        // No geometry is stored if the window was maximised by some other way than this method.
        if (normalGeometry_.isValid())
            setGeometry(normalGeometry_);
    } else {
        normalGeometry_ = geometry();
        showMaximized();
    }
}

void ToolWindow::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for instance after un-minimising, and
    // must not place the window.
    if (!event->spontaneous() && !placed_)
        placeFirstTime();
    QWidget::showEvent(event);
}

// The object name is preferred, as it does not change with the caption: "fYesNo" gives
// "places/fYesNo". With neither name nor title the key is empty and the place is not remembered.
QString ToolWindow::placeKey() const
{
    const QString name = objectName().isEmpty() ? windowTitle() : objectName();
    return name.isEmpty() ? QString() : QStringLiteral("places/") + name;
}

void ToolWindow::placeFirstTime()
{
    placed_ = true;
    // A place given before the first show (a profile, the window itself) stands.
    if (testAttribute(Qt::WA_Moved))
        return;
    QRect target = geometry();
    const QString key = placeKey();
    bool remembered = false;
    if (!placesFile().isEmpty() && !key.isEmpty()) {
        const QRect r = QSettings(placesFile(), QSettings::IniFormat).value(key).toRect();
        // A missing entry reads as an invalid rectangle. One smaller than the present minimum size
        // is ignored too.
        if (r.isValid() && r.width() >= minimumWidth() && r.height() >= minimumHeight()) {
            target = r;
            remembered = true;
        }
    }
    QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    if (!remembered) {
        if (main && main != this && dialog_) {
            target.moveCenter(main->geometry().center());
        } else if (main && main != this) {
            const QRect m = main->geometry();
            // With the main window's right edge at 1919 and top at 0, a tool window 400 wide goes
            // to left 1919 - 400 - 12 = 1507 and top 64.
            target.moveTopLeft({m.right() - target.width() - kBesideMargin, m.top() + kBarsHeight});
        } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
            target.moveCenter(screen->availableGeometry().center());
        }
    }
    // Whatever the place, the title strip stays reachable on a screen that exists now.
    QScreen* screen = QGuiApplication::screenAt(target.center());
    // The centre lies on no screen, for example because a monitor was removed.
    if (!screen)
        screen = main ? main->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect a = screen->availableGeometry();
        // On a screen from 0 to 1919 a window 400 wide may start between 0 and 1519. For one 2000
        // wide the upper limit would be -81; max raises it to 0, since clamp needs its limits in
        // order, and the left edge stays visible.
        target.moveLeft(std::clamp(target.left(), a.left(), std::max(a.left(), a.right() - target.width())));
        target.moveTop(std::clamp(target.top(), a.top(), std::max(a.top(), a.bottom() - target.height())));
    }
    // Only a remembered place restores the size as well; otherwise the window keeps its own size
    // and is just moved.
    if (remembered)
        setGeometry(target);
    else
        move(target.topLeft());
}

void ToolWindow::storePlace()
{
    const QString key = placeKey();
    if (placesFile().isEmpty() || key.isEmpty())
        return;
    QSettings(placesFile(), QSettings::IniFormat).setValue(key, geometry());
}

void ToolWindow::closeEvent(QCloseEvent* event)
{
    // Tool windows live until the program ends; closing only hides them.
    event->ignore();
    hide();
    emit closedByUser();
}

} // namespace kelm
