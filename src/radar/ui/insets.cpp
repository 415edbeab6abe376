/*
 * Creates the fixed set of inset windows beside the main radar view and keeps them in step with
 * it. Signals from traffic, view, profile and sector loading end in a refresh mark on every inset,
 * while profile loading and saving move visibility and placement between the windows and their
 * stored places. The preference bar asks for an inset by a number counted from 1, whereas the
 * array counts from 0.
 */
#include "radar/ui/insets.h"

#include "app/client.h"
#include "app/toggletable.h"
#include "app/ui/prefbar.h"
#include "app/ui/tfh.h"
#include "radar/ui/radarview.h"
#include "radar/ui/tfinset.h"

namespace kelm {

// The main view is the QObject parent, so the set and its connections end with it, while the inset
// windows belong to windowParent.
InsetSet::InsetSet(RadarView& mainView, QWidget* windowParent)
    : QObject(&mainView)
    , client_(mainView.client())
    , main_(mainView)
{
    for (int i = 0; i < kInsetCount; ++i) {
        auto* w = new TfInset(client_, i, &main_, windowParent);
        w->hide();
        insets_[std::size_t(i)] = w;
        connect(w, &TfInset::visibilityChanged, this, &InsetSet::visibilityChanged);
    }
    Client& c = client_;
    // What changes the picture of every view.
    connect(&c.traffic(), &TrafficHub::refreshed, this, &InsetSet::PINSETREFRESH);
    connect(&c.traffic(), &TrafficHub::repaintRequested, this, &InsetSet::PINSETREFRESH);
    connect(&c.traffic(), &TrafficHub::selectionChanged, this, &InsetSet::PINSETREFRESH);
    connect(&c.view(), &RadarViewState::radarRepaintRequested, this, &InsetSet::PINSETREFRESH);
    connect(&c.profile(), &ProfileState::colorSchemeChanged, this, &InsetSet::PINSETREFRESH);
    // A display setting changed (the mouse cursor's among them): every inset takes it, keeping
    // its own layer choice.
    connect(&c.profile(), &ProfileState::preferencesChanged, this, [this] {
        for (TfInset* w : insets_)
            w->markPreferences();
        PINSETREFRESH();
    });
    connect(&c.sector().sectorLoader(), &SectorLoader::stagePublished, this, &InsetSet::PINSETREFRESH);
    connect(&main_, &RadarView::mapPressed, this, &InsetSet::PINSETREFRESH);
    // A profile brings the places, and the main window's layer choices for every inset.
    connect(&c.profile(), &ProfileState::profileLoaded, this, [this] {
        for (TfInset* w : insets_) {
            // Set before setVisible(), so the flag already stands when the inset is shown.
            w->LREPOS = true;
            w->markPreferences(true);
            w->setVisible(w->place().LVIS);
        }
        emit visibilityChanged();
    });
    connect(&c.profile(), &ProfileState::profileAboutToBeSaved, this, [this] {
        for (TfInset* w : insets_) {
            oScreenSet& s = w->place();
            // A hidden inset records only that it is hidden; its last stored position, size and
            // opacity stay for the next time it opens.
            s.LVIS = w->isVisible();
            if (w->isVisible()) {
                const QRect g = w->geometry();
                s.LEFT = g.left();
                s.TOP = g.top();
                s.WIDTH = g.width();
                s.HEIGHT = g.height();
                s.OPACY = w->alpha();
            }
        }
    });
    connect(&c.profile(), &ProfileState::insetsCloseRequested, this, [this] {
        for (TfInset* w : insets_)
            w->hide();
    });
}

InsetSet::~InsetSet()
{
    // Insets with a parent are left to that parent to delete; only those made without a window are
    // freed here.
    for (TfInset* w : insets_)
        if (w && !w->parent())
            delete w;
}

InsetSet* InsetSet::install(RadarView& mainView, TfH& window, PrefBar& bar)
{
    auto* set = new InsetSet(mainView, &window);
    // The range test comes first, so a number outside 1 to kInsetCount answers false without
    // touching the array.
    bar.insetShown = [set](int n) { return n >= 1 && n <= kInsetCount && set->inset(n - 1)->isVisible(); };
    connect(set, &InsetSet::visibilityChanged, &bar, &PrefBar::refreshLooks);
    connect(&bar, &PrefBar::toggleRequested, set, &InsetSet::toggleRequested);
    // Qt emits destroyed before it deletes a widget's children, so the insets can still be told
    // that the window is closing.
    connect(&window, &TfH::destroyed, set, [set] {
        for (int i = 0; i < kInsetCount; ++i)
            set->inset(i)->setClosing(true);
    });
    return set;
}

void InsetSet::toggleRequested(const ToggleOutcome& outcome)
{
    if (outcome.request != ToggleOutcome::Inset || outcome.value < 1 || outcome.value > kInsetCount)
        return;
    TfInset* w = inset(outcome.value - 1);
    // With shift the inset takes over the main view's current RVIEW and always ends up shown and
    // in front, even if it was already open. Without shift the request just flips its visibility.
    if (outcome.shift) {
        w->storeView(client_.view().RVIEW);
        w->hide();
        w->show();
        w->raise();
    } else {
        w->setVisible(!w->isVisible());
        if (w->isVisible())
            w->raise();
    }
    emit visibilityChanged();
}

// Hidden insets are marked as well, since visibility is not tested here.
void InsetSet::PINSETREFRESH()
{
    for (TfInset* w : insets_)
        w->markRefresh();
}

} // namespace kelm
