#pragma once
// Signs on by itself once the first sector has loaded: the scripted start of the demo
// (`kelm-atc --connect`). The password comes from the environment (KELM_PASSWORD) when the
// profile holds none, so it never stands on a command line or in a file.
#include <QObject>
#include <QTimer>

namespace kelm {

class Client;

class AutoConnect : public QObject {
    Q_OBJECT
public:
    // Arms one sign-on for `client` (owned by it). A failed connect is retried a few times, for
    // a server that is still starting.
    static AutoConnect* arm(Client& client, const QString& password, int attempts = 5);

private:
    AutoConnect(Client& client, const QString& password, int attempts);
    void tryConnect();

    Client& client_;
    QString password_;
    int attemptsLeft_;
    bool done_ = false;
    QTimer retry_;
};

} // namespace kelm
