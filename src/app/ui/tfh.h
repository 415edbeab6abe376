#pragma once
// The main radar window: borderless, with its own title strip, resize grip and minimise bar.
// It owns the Client and wires the shared dialogs, the timers and the start-up sequence to it.
// The menu bar, the display toggle bar and the radar view are put into their places by the
// parts that build them (setMenuBar, setToggleBar, setMapView).
#include <QWidget>

#include "app/client.h"

class QStackedLayout;
class QTimer;

namespace kelm {

class FrameState;
class MinimBar;
class ProfileWindows;
class ResizeGrip;
class Shutdown;
class TfOpSec;
class TfShowInfo;
class TfWait;
class TfYesNo;
class TitleBar;
class WindowDragger;

class TfH : public QWidget {
    Q_OBJECT
public:
    // cmndir: the program folder; empty means the working directory.
    explicit TfH(const QString& cmndir = QString(), QWidget* parent = nullptr);
    ~TfH() override;

    Client& client() { return client_; }

    TitleBar* titleBar() const { return titleBar_; }
    MinimBar* minimBar() const { return pnlMinim_; }
    FrameState& frameState() const { return *frame_; }
    TfShowInfo* fShowInfo() const { return fShowInfo_; }
    TfYesNo* fYesNo() const { return fYesNo_; }
    TfWait* fWait() const { return fWait_; }
    // The sector chooser.
    TfOpSec* fOpSec() const { return fOpSec_; }
    // Settings screen, profile chooser and colour scheme editor.
    ProfileWindows* profileWindows() const { return profileWindows_; }

    // Places of the bars and the radar view; empty until their parts fill them.
    void setToggleBar(QWidget* bar); // pnlPref: the caller shows or hides it
    void setMenuBar(QWidget* bar);   // pnlMenu
    void setMapView(QWidget* view);  // pnlMap
    QWidget* mapArea() const { return pnlMap_; }

    void setCaption(const QString& caption); // PSETCAPTION writes here

    QTimer* tmrTime() const { return tmrTime_; }
    QTimer* tmrStartProf() const { return tmrStartProf_; }
    QTimer* tmrMetar() const { return tmrMetar_; }

signals:
    // FormResize: the window was laid out anew (menu bar buttons, toggle rows, map centre).
    void formResized();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildFrame();
    void FormShow();
    void offerVoiceClient();
    void tmrTimeTimer();
    void FormResize();
    void applyFrameState();

    Client client_;
    QString deployError_;
    QString pendingTs2_;

    QStackedLayout* pages_ = nullptr;
    QWidget* pnlFrame_ = nullptr;
    TitleBar* titleBar_ = nullptr;
    QWidget* pnlPref_ = nullptr;
    QWidget* pnlMenu_ = nullptr;
    QWidget* pnlMap_ = nullptr;
    ResizeGrip* pnlBOTTOM1_ = nullptr;
    ResizeGrip* pnlBOTTOM2_ = nullptr;
    MinimBar* pnlMinim_ = nullptr;
    FrameState* frame_ = nullptr;
    WindowDragger* dragger_ = nullptr;

    TfWait* fWait_ = nullptr;
    TfShowInfo* fShowInfo_ = nullptr;
    TfYesNo* fYesNo_ = nullptr;
    Shutdown* shutdown_ = nullptr;
    ProfileWindows* profileWindows_ = nullptr;
    TfOpSec* fOpSec_ = nullptr;

    QTimer* tmrTime_ = nullptr;
    QTimer* tmrStartProf_ = nullptr;
    QTimer* tmrMetar_ = nullptr;
    bool shown_ = false;
};

} // namespace kelm
