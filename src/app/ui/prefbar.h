#pragma once
// The display toggle bar (pnlPref): the group buttons at the left, then the inset, traffic,
// geography and navigation groups, each a row of small toggles. A press flips its preference
// at once (the radar repaints); what belongs to other parts (insets, traffic, navaid selection,
// areas) is handed on by toggleRequested. One row when the bar is wide enough, else two.
#include <QMap>
#include <QWidget>
#include <functional>

#include "app/toggletable.h"

namespace kelm {

class BarButton;
class Client;

class PrefBar : public QWidget {
    Q_OBJECT
public:
    explicit PrefBar(Client& client, QWidget* parent = nullptr);

    // Presses a toggle as a click or a shortcut does (shift: the Shift variant).
    void press(int tag, bool shift);
    // Label colours and underlines from the preferences (PSETPREFS).
    void refreshLooks();
    // Places the groups in one or two rows for the current width.
    void relayout();

    BarButton* button(int tag) const { return buttons_.value(tag); }
    QWidget* panel(ToggleGroup group) const { return panels_.value(int(group)); }
    bool twoRows() const { return layout_.twoRows; }

    // Set by the inset windows' part: whether inset n (1...8) is shown (label white).
    std::function<bool(int)> insetShown;

signals:
    void toggleRequested(const kelm::ToggleOutcome& outcome);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildGroup(ToggleGroup group, const char* name);
    void clearRoutes();

    Client& client_;
    QMap<int, BarButton*> buttons_;
    QMap<int, QWidget*> panels_;
    PrefBarLayout layout_;
    int rowHeight_ = 26;
};

} // namespace kelm
