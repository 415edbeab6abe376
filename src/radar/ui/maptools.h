#pragma once
// The controller's drawing tools on the main radar view: measuring lines (double click to start
// and end, their ends kept on their aircraft by the refresh pass) with the QDM manager, and the
// defined areas (the define-area drag opens the add dialog; the new text follows the mouse
// until the next press) with the areas manager, and the navaid selection.
#include <QObject>

#include "radar/qdmlines.h"

namespace kelm {

struct ToggleOutcome;
class Client;
class RadarView;
class TfDefAreaAdd;
class TfDefArMan;
class TfFilter;
class TfH;
class TfQdmMan;

class MapTools : public QObject {
    Q_OBJECT
public:
    MapTools(RadarView& view, QWidget* windowParent);
    static MapTools* install(RadarView& view, TfH& window);

    TfQdmMan& qdmManager() { return *qdmMan_; }
    TfDefArMan& areasManager() { return *arMan_; }
    TfDefAreaAdd& addAreaDialog() { return *addArea_; }
    TfFilter& navaidSelection() { return *filter_; }

    // Several lines (LQDMM) or one: switching on keeps a shown single line as the first of the
    // list; switching off empties the list and closes the manager.
    void setMultiQdm(bool on);
    // The manager opens when there are lines in the list.
    void showQdmManager();
    // The areas manager from Shift on "DEFA", the navaid selection from Shift on "VOR", "NDB", "FIX".
    void toggleRequested(const ToggleOutcome& outcome);

private:
    QdmFrame frame() const;
    void doubleClicked(const QPointF& pos);
    void moved(const QPointF& pos);
    void pressed(Qt::MouseButton button, const QPointF& pos);
    void defineArea();
    void changed();

    RadarView& view_;
    Client& client_;
    TfQdmMan* qdmMan_;
    TfDefArMan* arMan_;
    TfDefAreaAdd* addArea_;
    TfFilter* filter_;
    oLinePath pendingSquare_; // the rectangle the add dialog is open for
};

} // namespace kelm
