#pragma once
// The rules for closing the main window: ask to disconnect first while connected; wait for a
// running METAR download behind "CLOSING..", trying again every second (tmrClose).
#include <QObject>

class QTimer;
class QWidget;

namespace kelm {

class Client;
class TfWait;
class TfYesNo;

class Shutdown : public QObject {
    Q_OBJECT
public:
    Shutdown(QWidget* window, Client& client, TfYesNo& yesNo, TfWait& wait);

    // FormClose: true when the window may close now.
    bool PFORMCLOSE();
    QTimer* tmrClose() const { return tmrClose_; }

private:
    QWidget* window_;
    Client& client_;
    TfYesNo& yesNo_;
    TfWait& wait_;
    QTimer* tmrClose_;
    bool waiting_ = false;
};

} // namespace kelm
