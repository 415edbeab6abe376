/*
 * Draws the main window's title strip and turns clicks on its labels into signals; it does not
 * change the window itself. The owner connects those signals and reports back through
 * setMaximizedGlyph, setCaption and setClock. The text of a glyph label is a code that selects the
 * icon to paint, and is never drawn as text.
 */
#include "app/ui/titlebar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "app/ui/windowchrome.h"
#include "app/wincolor.h"

namespace kelm {

namespace {

// A window-state label drawn as a small line icon (no symbol font needed); the hover makes the
// font bold, which the icon shows as a heavier stroke.
class WindowGlyph : public HoverLabel {
public:
    WindowGlyph(const QString& code, QWidget* parent)
        : HoverLabel(code, parent)
    {
        setHoverBold(true);
        setFixedSize(28, chrome::kStripHeight);
    }

protected:
    // Replaces the label's own painting completely, so the code character does not appear. Sizes
    // are offsets from the centre of the label.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Keeps the short straight lines sharp on whole pixels.
        p.setRenderHint(QPainter::Antialiasing, false);
        // The bold font set on hover is the only hover state read here, so setHoverBold must stay
        // on for the icon to react.
        const bool hover = font().bold();
        QPen pen(hover ? winColor(chrome::kLabelOn) : QColor(0xd8, 0xd8, 0xd8));
        pen.setWidth(hover ? 2 : 1);
        p.setPen(pen);
        const QPoint c = rect().center();
        const QString code = text();
        if (code == QLatin1String("0")) {
            p.drawLine(c.x() - 5, c.y() + 4, c.x() + 5, c.y() + 4);
        } else if (code == QLatin1String("1")) {
            p.drawRect(c.x() - 5, c.y() - 4, 10, 9);
            // A second line directly below the top edge makes it two pixels thick, like a small
            // title bar.
            p.drawLine(c.x() - 5, c.y() - 3, c.x() + 5, c.y() - 3);
        } else { // "2": restore, two overlapping frames
            // The front frame runs from (-5,-2) to (3,5) around the centre. Of the back frame only
            // the top and right edges are drawn, three pixels further up and right, so that it
            // seems to lie behind.
            p.drawRect(c.x() - 5, c.y() - 2, 8, 7);
            p.drawLine(c.x() - 2, c.y() - 5, c.x() + 6, c.y() - 5);
            p.drawLine(c.x() + 6, c.y() - 5, c.x() + 6, c.y() + 2);
        }
    }
};

} // namespace

TitleBar::TitleBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel2"));
    setFixedHeight(chrome::kStripHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, winColor(chrome::kStripBack));
    pal.setColor(QPalette::WindowText, winColor(chrome::kLabelOn));
    setPalette(pal);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 2, 0);
    row->setSpacing(0);

    lblCaption_ = new QLabel(QStringLiteral("KELM ATC Client"), this);
    lblCaption_->setObjectName(QStringLiteral("lblCaption"));
    lblCaption_->setFont(chrome::uiFont(9, true));
    row->addWidget(lblCaption_);
    // Keeps the caption on the left and pushes the clock and the buttons to the right end.
    row->addStretch(1);

    lblUTC_ = new QLabel(this);
    lblUTC_->setObjectName(QStringLiteral("lblUTC"));
    lblUTC_->setFont(chrome::uiFont(9, true));
    lblUTC_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblUTC_->setToolTip(QStringLiteral("UTC"));
    row->addWidget(lblUTC_);
    row->addSpacing(14);

    lblMinimize_ = new WindowGlyph(QStringLiteral("0"), this);
    lblMinimize_->setObjectName(QStringLiteral("lblMinimize"));
    lblMinimize_->setToolTip(QStringLiteral("Minimise"));
    lblWState_ = new WindowGlyph(QStringLiteral("2"), this);
    lblWState_->setObjectName(QStringLiteral("lblWState"));
    lblWClose_ = new HoverLabel(QStringLiteral("X"), this);
    lblWClose_->setObjectName(QStringLiteral("lblWClose"));
    lblWClose_->setFont(chrome::uiFont(10, true));
    lblWClose_->setFixedSize(28, chrome::kStripHeight);
    lblWClose_->setHoverColor(winColor(chrome::kLabelOn), winColor(255));
    lblWClose_->setToolTip(QStringLiteral("Close"));
    row->addWidget(lblMinimize_);
    row->addWidget(lblWState_);
    row->addWidget(lblWClose_);

    connect(lblMinimize_, &HoverLabel::clicked, this, &TitleBar::minimizeClicked);
    connect(lblWState_, &HoverLabel::clicked, this, &TitleBar::stateClicked);
    connect(lblWClose_, &HoverLabel::clicked, this, &TitleBar::closeClicked);
    // The main window starts maximised, so the first glyph offers "restore".
    setMaximizedGlyph(true);
}

void TitleBar::setCaption(const QString& caption)
{
    lblCaption_->setText(caption);
}

QString TitleBar::caption() const
{
    return lblCaption_->text();
}

void TitleBar::setClock(const QString& line)
{
    lblUTC_->setText(line);
}

// Glyph and tooltip name what a click will do, not the present state: a maximised window shows "2"
// and "Restore".
void TitleBar::setMaximizedGlyph(bool maximized)
{
    lblWState_->setText(maximized ? QStringLiteral("2") : QStringLiteral("1"));
    lblWState_->setToolTip(maximized ? QStringLiteral("Restore") : QStringLiteral("Maximise"));
    lblWState_->update();
}

void TitleBar::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // A hairline under the strip separates it from the bars below.
    QPainter p(this);
    p.setPen(QColor(0x1c, 0x1c, 0x1c));
    // Rows count from 0, so in a strip 22 pixels high the last row is 21, which is height() - 1.
    p.drawLine(0, height() - 1, width(), height() - 1);
}

} // namespace kelm
