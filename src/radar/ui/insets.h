#pragma once
// The eight inset radars of the main window (RINSET): shown and hidden by the inset buttons and
// Ctrl+1 ... Ctrl+8 (with Shift the main view is stored into the inset first), placed from the
// profile, and told to repaint whenever the picture changes for every view.
#include <QObject>
#include <QPointer>
#include <array>

#include "radar/ui/tfinset.h"

namespace kelm {

struct ToggleOutcome;
class Client;
class PrefBar;
class RadarView;
class TfH;

class InsetSet : public QObject {
    Q_OBJECT
public:
    InsetSet(RadarView& mainView, QWidget* windowParent);
    // Insets made without a parent window go with the set.
    ~InsetSet() override;
    // Wires the insets to the main window, its toggle bar and the client.
    static InsetSet* install(RadarView& mainView, TfH& window, PrefBar& bar);

    TfInset* inset(int index) const { return insets_.at(std::size_t(index)); }
    // An inset button (number 1 ... 8): show or hide; with Shift store the main view and show it.
    void toggleRequested(const ToggleOutcome& outcome);
    // PINSETREFRESH: every inset repaints at its next refresh tick.
    void PINSETREFRESH();

signals:
    void visibilityChanged();

private:
    Client& client_;
    RadarView& main_;
    std::array<QPointer<TfInset>, 8> insets_{};
};

} // namespace kelm
