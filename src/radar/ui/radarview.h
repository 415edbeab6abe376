#pragma once
// The main radar view: the picture plus the mouse and keyboard of the map. The wheel zooms,
// a left drag pans, a middle drag on empty map draws the zoom square, F2 returns to the home
// view, every mouse move updates the read-out in the caption. What the other parts do with a
// press, a double click, the right button or a shortcut they learn from the signals.
#include "app/client.h"
#include "radar/keytable.h"
#include "radar/trafficscreenindex.h"
#include "radar/ui/radarpaintwidget.h"

namespace kelm {

class TfH;

class RadarView : public RadarPaintWidget {
    Q_OBJECT
public:
    explicit RadarView(Client& client, QWidget* parent = nullptr);

    Client& client() { return client_; }
    // Rebuilds the caption line from the mouse state (PSETCAPTION).
    void PSETCAPTION();
    QString captionText() const { return caption_; }
    // F2: the home view of the profile.
    void homeView();
    // Runs a key as the radar view's keyboard table says (keys the view handles itself are
    // done here, the others are handed on by keyActionTriggered).
    void runKey(int key, Qt::KeyboardModifiers modifiers);
    // An aircraft was picked in another view (an inset): what follows the main view's pick follows.
    void announceTrafficPicked() { emit trafficPicked(); }
    // Version text in the caption (the client's running version when set).
    void setVersion(const QString& version) { version_ = version; }

    // Set by the traffic part: a middle drag then moves the labels of the selected aircraft
    // instead of drawing the zoom square.
    std::function<bool()> labelDragActive;

    // The main view's own label places, hit boxes and draw order of the traffic (insets start
    // their labels from it).
    TrafficScreenIndex trafficIndex;

    // Puts a radar view into the main window's map area and wires its caption and repaints.
    static RadarView* install(TfH& window);

signals:
    void captionChanged(const QString& caption);
    // A shortcut of the keyboard table other than F2 (menus, toggles, groups, insets, Tab, F8).
    void keyActionTriggered(const kelm::KeyAction& action);
    // A button pressed on the map (drop-down lists close; traffic hit test). The right button's
    // press comes before its contextRequested, so the aircraft under the mouse is picked first.
    void mapPressed(Qt::MouseButton button, const QPointF& pos);
    void trafficPicked();
    // The mouse moved over the map, after the read-out (hover of label lines, QDM lines).
    void mapMouseMoved(const QPointF& pos);
    void mapDoubleClicked(const QPointF& pos);
    // Released after a rectangle in define-area mode; RZOOMSQR holds it.
    void defineAreaRequested();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void leaveEvent(QEvent* event) override;

private:
    // Shows the client's sector, preferences and colours and follows their changes.
    void bindClient();
    MapFrame mapFrame() const;
    void changed(); // a repaint
    // The pointer of the cursor preferences (NMOUSECURS, LMOUSECUR).
    void applyCursor();
    // The read-out and caption for the pointer at pos after the view itself moved (wheel, F2).
    void rereadPointer(const QPointF& pos);

    Client& client_;
    QString caption_;
    QString version_;
    int wheelRest_ = 0; // wheel angle not yet turned into steps (fine-grained wheels)
    bool newSectorView_ = false; // a sector file is being read: its first stage sets the view
    // The read-out has followed the pointer over the map at least once; until then it shows the
    // view centre (a pointer resting over the map at start sends no move).
    bool mouseReadOnMap_ = false;
    bool cursorShown_ = false; // the cursor preferences last applied (number -1: none yet)
    int cursorNumber_ = -1;
};

} // namespace kelm
