/*
 * Builds five panels of toggles from one table and turns each press into a change of preferences,
 * a request to other parts, or both. pressToggle decides the outcome, and press acts on it in a
 * fixed order. The looks are never set by the press itself: refreshLooks works them out again from
 * the preferences and the panels' visibility. relayout then places the panels and sets the bar's
 * height to match.
 */
#include "app/ui/prefbar.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QResizeEvent>

#include "app/client.h"
#include "app/ui/barbutton.h"
#include "app/wincolor.h"

namespace kelm {

namespace {
constexpr quint32 kBarBack = 0x505050;
constexpr quint32 kToggleFill = 0x292929;
constexpr quint32 kToggleHover = 0x696969;
constexpr int kToggleFontPx = 15;
constexpr int kRowHeight = 26;

void fillBack(QWidget* w, quint32 colour)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, winColor(colour));
    w->setPalette(p);
}
} // namespace

PrefBar::PrefBar(Client& client, QWidget* parent)
    : QWidget(parent)
    , client_(client)
    , rowHeight_(kRowHeight)
{
    setObjectName(QStringLiteral("pnlPrefBar"));
    fillBack(this, kBarBack);
    buildGroup(ToggleGroup::Buttons, "pnlPrefMnu");
    buildGroup(ToggleGroup::Inset, "pnlPrefIns");
    buildGroup(ToggleGroup::Traffic, "pnlPrefTraf");
    buildGroup(ToggleGroup::Geo, "pnlPrefGeo");
    buildGroup(ToggleGroup::Nav, "pnlPrefNAV");
    // Connected after the groups are built, because refreshLooks and relayout work on the finished
    // buttons and panels. insetShown is still empty at this point, so the inset toggles count as
    // not shown until a later refresh.
    connect(&client_.profile(), &ProfileState::preferencesChanged, this, &PrefBar::refreshLooks);
    refreshLooks();
    relayout();
}

void PrefBar::buildGroup(ToggleGroup group, const char* name)
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QLatin1String(name));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(1);
    // The toggles of a group stand in the order of the table.
    for (const ToggleDef& d : toggleDefs()) {
        if (d.group != group)
            continue;
        auto* b = new BarButton(d.tag, QString::fromUtf8(d.caption), kToggleFontPx, panel);
        b->setFills(winColor(kToggleFill), winColor(kToggleHover));
        // Leaves room for the one-pixel margin above and below: 24 in a row of 26.
        b->setFixedHeight(rowHeight_ - 2);
        b->setMinimumWidth(b->sizeHint().width());
        row->addWidget(b);
        buttons_.insert(d.tag, b);
        connect(b, &BarButton::pressed, this, [this](int tag) {
            // The Shift key as it is held now, also for presses made through a shortcut.
            press(tag, QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
        });
    }
    panel->setFixedHeight(rowHeight_);
    panel->resize(panel->sizeHint().width(), rowHeight_);
    panels_.insert(int(group), panel);
}

void PrefBar::press(int tag, bool shift)
{
    const ToggleOutcome out = pressToggle(client_.profile().RCPREF, tag, shift);
    // Showing or hiding a group concerns this bar alone, so it returns before the signal and no
    // other part hears of it. The outcome's value is the group number that keys panels_.
    if (out.request == ToggleOutcome::ShowGroup) {
        QWidget* p = panels_.value(out.value);
        if (p)
            p->setVisible(!p->isVisible());
        relayout();
        refreshLooks();
        client_.view().requestRadarRepaint();
        return;
    }
    // Done before any repaint is requested below, so the radar can't be drawn with the old route
    // flags.
    if (out.request == ToggleOutcome::ClearRoutes)
        clearRoutes();
    if (out.preferencesChanged) {
        // Every part that shows a preference (the radar, this bar) follows.
        client_.view().requestRadarRepaint();
        client_.profile().notifyPreferencesChanged();
    } else {
        // Without a change there is no preferencesChanged signal to bring refreshLooks about, so
        // it is called directly.
        refreshLooks();
    }
    if (out.request != ToggleOutcome::None)
        emit toggleRequested(out);
    // Receivers in the same thread have run by the time the emit returns, so this request comes
    // after their changes.
    if (out.repaintNow)
        client_.view().requestRadarRepaint();
}

// Turns both display flags off for every STAR and SID; the routes themselves stay in their lists.
void PrefBar::clearRoutes()
{
    for (QList<oStarSid>* list : {&client_.sector().RSECTOR.ASTAR, &client_.sector().RSECTOR.ASID}) {
        for (oStarSid& p : *list) {
            p.LVIS = false;
            p.LVISL = false;
        }
    }
}

void PrefBar::refreshLooks()
{
    const oPreferences& prefs = client_.profile().RCPREF;
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it) {
        const ToggleDef* d = toggleDef(it.key());
        // Stays true for toggles that are neither a group button nor an inset; toggleLook gets the
        // preferences as well.
        bool on = true;
        if (d->kind == ToggleKind::GroupButton) {
            const QWidget* p = panels_.value(d->value);
            // isHidden looks at the panel's own state. isVisible would also be false whenever the
            // bar itself is hidden, and the group labels would go off with it.
            on = p && !p->isHidden();
        } else if (d->kind == ToggleKind::Inset) {
            // The function may not be set yet, and calling an empty one would throw.
            on = insetShown && insetShown(d->value);
        }
        const ToggleLook look = toggleLook(prefs, it.key(), on);
        it.value()->setLabelColor(winColor(look.on ? kToggleOn : kToggleOff));
        it.value()->setUnderline(look.underline);
        it.value()->setToolTip(prefs.LSHOWHINT ? QString::fromUtf8(d->hint) : QString());
    }
    // The whole bar follows its preference; its place in the main window shows or hides with it.
    if (QWidget* place = parentWidget())
        place->setVisible(prefs.LPREFBAR);
}

void PrefBar::relayout()
{
    // This order is shared by groups, widths, visible and the positions in layout_: index i must
    // mean the same group in all of them.
    QWidget* groups[4] = {panels_.value(int(ToggleGroup::Inset)), panels_.value(int(ToggleGroup::Traffic)),
                          panels_.value(int(ToggleGroup::Geo)), panels_.value(int(ToggleGroup::Nav))};
    int widths[4];
    bool visible[4];
    for (int i = 0; i < 4; ++i) {
        widths[i] = groups[i]->sizeHint().width();
        // During construction nothing is on screen yet, so isVisible would report every group as
        // missing and leave them all out of the layout.
        visible[i] = !groups[i]->isHidden();
    }
    QWidget* buttons = panels_.value(int(ToggleGroup::Buttons));
    const int buttonsWidth = buttons->sizeHint().width();
    layout_ = layoutPrefBar(width(), buttonsWidth, widths, visible, rowHeight_);
    buttons->setGeometry(0, 0, buttonsWidth, rowHeight_);
    for (int i = 0; i < 4; ++i)
        groups[i]->setGeometry(layout_.left[i], layout_.top[i], widths[i], rowHeight_);
    if (height() != layout_.height)
        setFixedHeight(layout_.height);
}

void PrefBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // relayout changes the height itself, which leads back here; reacting only to the width keeps
    // it from running again for its own change.
    if (event->size().width() != event->oldSize().width())
        relayout();
}

} // namespace kelm
