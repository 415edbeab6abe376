#pragma once
// The communication box: eight tabs (COM1 to COM3, GUARD, ATC, BRDCST, MSG, PRIVATE) over
// their panes, the private conversation list, and the message line edMSG. Unread tabs blink.
// A thin view over CommsState: it shows the panes and runs typed lines through PSENDLINE.
#include <QTimer>

#include <array>
#include <functional>

#include "app/ui/toolwindow.h"
#include "comms/commsrecords.h"

class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableWidget;

namespace kelm {

class CommsState;
class PaneView;

class TfCommB : public ToolWindow {
    Q_OBJECT
public:
    // confirm: the yes/no question for a broadcast (title, text).
    TfCommB(CommsState& state, std::function<bool(const QString&, const QString&)> confirm, QWidget* parent = nullptr);

    QLineEdit* edMSG() const { return edMSG_; }
    QLabel* tabLabel(int tab) const { return tabs_.at(size_t(tab)); }
    PaneView* paneView(int tab) const { return panes_.at(size_t(tab)); }
    QTableWidget* sgPriv() const { return sgPriv_; }
    bool blinkPhase() const { return phase_; }
    // How often the panes and labels were brought up to date (for tests: bounded under a flood).
    int flushCount() const { return flushes_; }
    // Brings every pane and label up to date now (the window does so 50 ms after a change).
    void flush();

signals:
    void visibleChanged(bool shown);
    // A key typed into edMSG that the radar view should also see (its shortcuts).
    void keyForRadar(QKeyEvent* event);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PSETSEL();
    void PSETPRIV();
    void fitPrivateList();
    void refreshLabels();
    void tmrBlnkTimer();
    void markDirty(int tab);
    void showClearPanel(const QPoint& globalPos);
    void submit();

    CommsState& state_;
    std::function<bool(const QString&, const QString&)> confirm_;
    std::array<QLabel*, commtab::Count> tabs_ {};
    std::array<PaneView*, commtab::Count> panes_ {};
    std::array<bool, commtab::Count> dirty_ {};
    QStackedWidget* stack_ = nullptr;
    QTableWidget* sgPriv_ = nullptr;
    QLineEdit* edMSG_ = nullptr;
    QTimer tmrBlnk_;
    QTimer flush_;
    bool phase_ = false;
    bool privDirty_ = false;
    bool labelsDirty_ = false;
    int flushes_ = 0;
};

} // namespace kelm
