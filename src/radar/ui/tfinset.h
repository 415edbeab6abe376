#pragma once
// One inset radar window ("INSET 1" ... "INSET 8"): the sector, traffic and colours of the main
// view at a position and zoom of its own, with its own layer choice (its copy of the display
// preferences, switched on its geography and navigation bars), its own cached map and its own
// label positions. Picking an aircraft picks it in the main view too; keys go to the main view.
// It repaints on its refresh tick when something changed, and every four seconds for traffic.
#include <QTimer>

#include "app/ui/toolwindow.h"
#include "profile/preferences.h"
#include "radar/insettraffic.h"
#include "radar/mousemove.h"
#include "radar/ui/radarpaintwidget.h"

namespace kelm {

class BarButton;
class Client;
class HoverLabel;
class RadarView;
class TfInset;

// The inset's picture with its mouse: wheel zoom, left drag pan, middle drag zoom square (or a
// label when an aircraft is picked), picking aircraft.
class InsetView : public RadarPaintWidget {
    Q_OBJECT
public:
    InsetView(TfInset& inset, ViewTransform* view);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab are radar keys here too, not focus moves.
    bool focusNextPrevChild(bool next) override;

private:
    MapFrame frame() const;
    TfInset& inset_;
    int wheelRest_ = 0;
};

class TfInset : public ToolWindow {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 200;
    static constexpr int kTrafficMs = 4000;

    // index 0 ... 7; mainView: where keys go.
    TfInset(Client& client, int index, RadarView* mainView, QWidget* parent = nullptr);

    int index() const { return index_; }
    Client& client() { return client_; }
    RadarView* mainView() { return mainView_; }
    InsetView* view() const { return view_; }
    ViewTransform& transform() { return transform_; }
    oPreferences& RCPREF() { return prefs_; }
    InsetTraffic& traffic() { return traffic_; }
    oMouseMove& mouse() { return mouse_; }
    oLinePath& zoomSquare() { return zoomSquare_; }
    oScreenSet& place();

    // LREFR: repaint at the next refresh tick.
    void markRefresh() { LREFR = true; }
    bool refreshDue() const { return LREFR; }
    // LREFPR: take the main window's display preferences at the next refresh tick. The inset
    // keeps its own layer choice (its two bars) unless `layersToo` (a profile was loaded).
    void markPreferences(bool layersToo = false)
    {
        LREFPR = true;
        takeLayers_ = takeLayers_ || layersToo;
    }
    // Shift with the inset's button: the main view goes into this inset's saved view, shown at
    // the next show (LREPOS).
    void storeView(const ViewTransform& main);
    // The view into the profile's record after a pan or zoom.
    void keepView();
    // The refresh tick's work, callable at once (tests, the benchmark).
    void refreshTick();
    // The toggle labels from the inset's preferences (PSETPREFS).
    void PSETPREFS();
    BarButton* toggle(int tag) const;
    void setClosing(bool closing) { closing_ = closing; }
    // lblCapICAO: the airport nearest to the mouse (within 20 NM) beside the caption.
    void showNearestAirport(const oGeoPos& mouse);

    // The context panel (right button on the view), placed at the mouse and kept inside the
    // window: "GEO" and "NAV" show or hide the inset's geography and navigation bars. A left or
    // middle press on the view closes it.
    void openContextPanel(const QPoint& atView);
    void closeContextPanel();
    QWidget* contextPanel() const { return panel_; }
    QWidget* geoBar() const { return geoBar_; }
    QWidget* navBar() const { return navBar_; }

    // The height button: collapse to the title strip, or expand to the stored height.
    void toggleSmall();
    bool isSmall() const { return LSMALL; }
    HoverLabel* heightButton() const { return heightButton_; }

    bool LREPOS = false;
    bool LREFR = false;
    bool LREFPR = false;

signals:
    void visibilityChanged(int index, bool shown);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildBar(const QList<int>& tags);
    // The main window's display preferences, as an inset uses them.
    void takePreferences();
    void bindSource();

    Client& client_;
    int index_;
    RadarView* mainView_;
    ViewTransform transform_;
    oPreferences prefs_;
    oMouseMove mouse_;
    oLinePath zoomSquare_;
    InsetTraffic traffic_;
    InsetView* view_ = nullptr;
    QTimer refresh_;
    QTimer trafficTick_;
    QMap<int, BarButton*> toggles_;
    bool closing_ = false;
    bool takeLayers_ = false;
    bool everTaken_ = false;
    bool everShown_ = false;
    bool LSMALL = false; // collapsed to the title strip
    HoverLabel* heightButton_ = nullptr;
    QWidget* geoBar_ = nullptr;
    QWidget* navBar_ = nullptr;
    QWidget* panel_ = nullptr;
};

// The window rectangle of a saved place, moved (and if need be shrunk) onto the available area of
// a screen: a profile from another desk never puts an inset out of reach.
QRect clampedInsetRect(const QRect& saved, const QRect& screen);

} // namespace kelm
