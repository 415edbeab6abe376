/*
 * Brings a lost session back by retrying with growing delays. lost() starts the schedule, wait_
 * fires attempt(), and a failed attempt doubles the delay and waits again until sign-on succeeds
 * or cancel() is called. active_ gates all of it, so connection failures outside a recovery are
 * ignored here.
 */
#include "net/reconnector.h"

#include <algorithm>
#include <cmath>

#include "net/tcpsession.h"

namespace kelm {

Reconnector::Reconnector(TcpSession& session)
    : session_(session)
{
    wait_.setSingleShot(true);
    connect(&wait_, &QTimer::timeout, this, &Reconnector::attempt);
    connect(&countdown_, &QTimer::timeout, this, [this] { emit statusChanged(statusText()); });
    connect(&session_, &TcpSession::connectFailed, this, [this] {
        if (active_)
            failed();
    });
    // Only a completed sign-on ends the recovery; a server that accepts and then drops the
    // connection keeps the delay growing.
    connect(&session_, &TcpSession::registered, this, [this] {
        if (!active_)
            return;
        active_ = false;
        wait_.stop();
        countdown_.stop();
        attempts_ = 0;
        delay_ = kFirstDelaySeconds;
        emit statusChanged(QString());
    });
}

int Reconnector::secondsLeft() const
{
    if (!wait_.isActive())
        return 0;
    // Rounded up: with secondMs_ at 1000, 2400 ms left shows as 3.
    return int(std::ceil(double(wait_.remainingTime()) / secondMs_));
}

QString Reconnector::statusText() const
{
    if (!active_)
        return {};
    if (trying())
        return tr("CONNECTION LOST - reconnecting (attempt %1)").arg(attempts_);
    return tr("CONNECTION LOST - retry in %1 s").arg(std::max(1, secondsLeft()));
}

void Reconnector::lost()
{
    if (active_) {
        // Dropped again before the sign-on was through: the schedule goes on, longer.
        failed();
        return;
    }
    active_ = true;
    attempts_ = 0;
    delay_ = kFirstDelaySeconds;
    schedule();
}

void Reconnector::cancel()
{
    const bool was = active_;
    active_ = false;
    wait_.stop();
    countdown_.stop();
    attempts_ = 0;
    delay_ = kFirstDelaySeconds;
    if (was)
        emit statusChanged(QString());
}

void Reconnector::schedule()
{
    // Started before the signal, because statusText() reads the time left from this timer.
    wait_.start(delay_ * secondMs_);
    countdown_.start(secondMs_);
    emit statusChanged(statusText());
}

void Reconnector::attempt()
{
    if (!active_)
        return;
    ++attempts_;
    // No countdown during an attempt; schedule() restarts it after a failure.
    countdown_.stop();
    emit statusChanged(statusText());
    // The same connection record: the same server, call sign and sign-on as before the loss.
    session_.connectToServer();
}

void Reconnector::failed()
{
    // A delay of 4 would become 8, then 16, up to kMaxDelaySeconds.
    delay_ = std::min(delay_ * 2, kMaxDelaySeconds);
    schedule();
}

} // namespace kelm
