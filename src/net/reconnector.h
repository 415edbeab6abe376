#pragma once
// Brings a lost connection back by itself: after the server or the network dropped it, the
// session connects again with the same sign-on after 1, 2, 4, ... seconds, at most 30 s apart,
// until it is registered again or the controller disconnects. A disconnect of the controller's
// own is never retried.
#include <QObject>
#include <QString>
#include <QTimer>

namespace kelm {

class TcpSession;

class Reconnector : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstDelaySeconds = 1;
    static constexpr int kMaxDelaySeconds = 30;

    explicit Reconnector(TcpSession& session);

    // Retrying: the connection was lost and is not yet back.
    bool active() const { return active_; }
    // Connecting now (an attempt is running), as opposed to waiting for the next one.
    bool trying() const { return active_ && !wait_.isActive(); }
    // Attempts made since the loss.
    int attempts() const { return attempts_; }
    // The wait before the attempt that comes next (or that runs), seconds.
    int delaySeconds() const { return delay_; }
    // Whole seconds until the next attempt (0 while one runs).
    int secondsLeft() const;
    // "" while nothing is lost; else what the caption says, e.g. "CONNECTION LOST - retry in 4 s".
    QString statusText() const;

    // The connection dropped without the controller asking: start (or go on) retrying.
    void lost();
    // The controller's disconnect: no more attempts.
    void cancel();
    // Length of one second in milliseconds (tests run the schedule faster).
    void setSecondMs(int ms) { secondMs_ = ms > 0 ? ms : 1000; }

signals:
    // The status text changed (every second while waiting).
    void statusChanged(const QString& text);

private:
    void attempt();
    void failed();
    void schedule();

    TcpSession& session_;
    QTimer wait_;      // until the next attempt
    QTimer countdown_; // the caption's seconds
    bool active_ = false;
    int attempts_ = 0;
    int delay_ = kFirstDelaySeconds;
    int secondMs_ = 1000;
};

} // namespace kelm
