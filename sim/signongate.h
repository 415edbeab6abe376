#pragma once
// What keeps kelm-sim usable when many connect at once, or some connect to do harm: limits on
// connections that have not signed on (per address and in all, so that room stays for stations
// that have), on sign-on attempts per address, and a queue of password checks in which one
// address waits for its own checks only, and a check whose caller has gone is never started.
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <vector>

namespace kelm::sim {

struct SignOnLimits {
    int maxUnsignedPerAddress = 8; // connections from one address that have not signed on
    int maxUnsignedTotal = 64;     // all such connections; the rest of the server is for stations
    int attemptsPerMinute = 10;    // password checks one address may ask for per minute (right
                                   // passwords do not count)
    int checkThreads = 2;          // password checks run at once (each is slow on purpose)
};

class SignOnGate : public QObject {
    Q_OBJECT
public:
    explicit SignOnGate(QObject* parent = nullptr);
    ~SignOnGate() override;

    void setLimits(const SignOnLimits& limits);
    const SignOnLimits& limits() const { return limits_; }

    // Whether a new connection from `address` may wait to sign on, given how many connections
    // wait already from that address and in all.
    bool mayWait(int unsignedFromAddress, int unsignedTotal) const;
    // Counts one sign-on attempt of `address`; false when it has used up this minute's attempts.
    bool takeAttempt(const QString& address);
    // The attempt's password was right: it does not count against the address.
    void giveBackAttempt(const QString& address);

    // Runs `work` (a password check) on a worker thread and then `done(result)` on this thread,
    // unless `owner` is gone by then. Checks of one address run one after the other, so an
    // address that sends many holds up only itself; a queued check whose owner is gone is
    // dropped without running.
    void check(QObject* owner, const QString& address, std::function<bool()> work,
               std::function<void(bool)> done);

    // Checks run so far (for tests and the log).
    quint64 checksRun() const { return checksRun_; }
    // Waits until no check runs (shutdown).
    void waitForChecks();

private:
    struct Pending {
        QPointer<QObject> owner;
        std::function<bool()> work;
        std::function<void(bool)> done;
    };
    struct Address {
        std::deque<Pending> queue;
        bool running = false;
        std::vector<qint64> attempts; // times of the attempts in the last minute, ms
    };
    void startNext(const QString& address);

    SignOnLimits limits_;
    QThreadPool pool_;
    QHash<QString, Address> addresses_;
    QElapsedTimer clock_;
    quint64 checksRun_ = 0;
};

} // namespace kelm::sim
