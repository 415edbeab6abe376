#pragma once
// The connection dialog "KELM Network Connect": call sign, member id, password, real name,
// network and voice server, port and three toggles. Shown modally by the connect step; CONNECT
// writes the fields into the connection record, CANCEL and "X" leave it untouched.
#include <QList>

#include <functional>

#include "app/ui/toolwindow.h"
#include "net/connection.h"

class QComboBox;
class QEventLoop;
class QFrame;
class QLabel;
class QLineEdit;

namespace kelm {

class FlatButton;
class HoverLabel;

class TfConnect : public ToolWindow {
    Q_OBJECT
public:
    static constexpr int kCallMax = 15;
    static constexpr int kVidMax = 10;
    static constexpr int kPasswordMax = 30;
    static constexpr int kNameMax = 100;
    static constexpr int kPortMax = 8;

    explicit TfConnect(QWidget* parent = nullptr);
    ~TfConnect() override;

    // The lists the dialog offers: network servers (ASERVER) and voice servers (AVCSERVER).
    void setServerLists(const QList<oServer>& servers, const QList<oServer>& voiceServers);
    // The sector's position frequencies (AATCFREQ): the frequency of a call sign, and whether
    // there are any at all (without any, the frequency field is hidden).
    void setFrequencyLookup(std::function<QString(const QString& position)> lookup, bool any);

    // FormShow: fills the controls from the connection record.
    void FormShow(const oConnection& con);
    // lblOpenMouseDown: writes the controls into the connection record (the dialog's CONNECT).
    void lblOpenMouseDown(oConnection& con);
    // Shows the dialog modally over its parent; true (and con filled) on CONNECT.
    bool ask(oConnection& con);

    // Toggles ("Remember VID/Password", "Hide SUP/ADM rating", voice).
    void toggleRemember();
    void toggleHide();
    void toggleVoice();

    bool LREMPASSW = true;
    bool LHIDESUP = false;
    bool LVOICES = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showToggles();
    void updateFrequency();
    void finish(bool yes);

    QList<oServer> servers_;
    QList<oServer> voiceServers_;
    std::function<QString(const QString&)> frequencyOf_;
    bool anyFrequencies_ = false;

    QLineEdit* edCall_ = nullptr;
    QLineEdit* edVID_ = nullptr;
    QLineEdit* edPassw_ = nullptr;
    QLineEdit* edRlNm_ = nullptr;
    QLineEdit* edPort_ = nullptr;
    QComboBox* cbTCP_ = nullptr;
    QComboBox* cbVC_ = nullptr;
    QLabel* lblFreq_ = nullptr;
    QLabel* lblProblem_ = nullptr; // why CONNECT was refused
    QFrame* freqFrame_ = nullptr;
    HoverLabel* lblRemember_ = nullptr;
    HoverLabel* lblHide_ = nullptr;
    HoverLabel* lblVoice_ = nullptr;
    FlatButton* lblOpen_ = nullptr;
    FlatButton* lblCancel_ = nullptr;
    QEventLoop* loop_ = nullptr;
    bool result_ = false;
};

} // namespace kelm
