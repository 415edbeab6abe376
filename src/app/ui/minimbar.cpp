/*
 * Builds a fixed-size strip with a painted grip at the left and a clickable label in the rest. A
 * click on the label goes out as reopenClicked. The grip has no mouse handling of its own, so
 * whoever uses the bar does the dragging through handle().
 */
#include "app/ui/minimbar.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/ui/windowchrome.h"
#include "app/wincolor.h"

namespace kelm {

namespace {

// Dotted grip the bar is dragged by.
class DragHandle : public QWidget {
public:
    explicit DragHandle(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("Panel3"));
        setFixedWidth(16);
        setCursor(Qt::SizeAllCursor);
        setToolTip(QStringLiteral("Drag to move"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), winColor(chrome::kStripBack).darker(130));
        // With a pen, drawRect would add an outline and make each dot a pixel larger.
        p.setPen(Qt::NoPen);
        p.setBrush(winColor(chrome::kLabelOff));
        // At a height of 32, y runs through 8, 12, 16 and 20, and x through 5 and 9: four rows of
        // two dots.
        for (int y = height() / 2 - 8; y <= height() / 2 + 6; y += 4)
            for (int x = 5; x <= 9; x += 4)
                p.drawRect(x, y, 2, 2);
    }
};

} // namespace

MinimBar::MinimBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlMinim"));
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, winColor(chrome::kStripBack));
    pal.setColor(QPalette::WindowText, winColor(chrome::kLabelOn));
    setPalette(pal);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    handle_ = new DragHandle(this);
    row->addWidget(handle_);
    label_ = new HoverLabel(QStringLiteral("KELM ATC Client"), this);
    label_->setObjectName(QStringLiteral("Label3"));
    label_->setFont(chrome::uiFont(10, true));
    label_->setHoverColor(winColor(chrome::kLabelOn), winColor(chrome::kLabelShown));
    label_->setToolTip(QStringLiteral("Click here to reopen mainradar."));
    // The stretch gives the label all that the 16-pixel grip leaves, 170 of the 186 pixels.
    row->addWidget(label_, 1);
    connect(label_, &HoverLabel::clicked, this, &MinimBar::reopenClicked);
}

} // namespace kelm
