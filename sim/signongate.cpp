/*
 * Limits sign-on attempts per address and runs password checks on a small thread pool. Each
 * address has its own queue with at most one check running; when that ends, its result is
 * delivered and startNext() takes the next one. The table, queues and counters are touched only by
 * the gate's methods and the finished handler, while workers run just the work function. check()
 * does not count attempts, so callers use takeAttempt() for that.
 */
#include "signongate.h"

#include <QtConcurrent>

#include <algorithm>

namespace kelm::sim {

namespace {
constexpr qint64 kMinuteMs = 60000;
}

SignOnGate::SignOnGate(QObject* parent)
    : QObject(parent)
{
    pool_.setMaxThreadCount(limits_.checkThreads);
    clock_.start();
}

SignOnGate::~SignOnGate()
{
    // Queued checks are dropped, and running ones are waited for before the members go.
    for (Address& a : addresses_)
        a.queue.clear();
    waitForChecks();
}

void SignOnGate::setLimits(const SignOnLimits& limits)
{
    limits_ = limits;
    pool_.setMaxThreadCount(std::max(1, limits_.checkThreads));
}

bool SignOnGate::mayWait(int unsignedFromAddress, int unsignedTotal) const
{
    return unsignedFromAddress < limits_.maxUnsignedPerAddress && unsignedTotal < limits_.maxUnsignedTotal;
}

bool SignOnGate::takeAttempt(const QString& address)
{
    const qint64 now = clock_.elapsed();
    // Addresses with nothing going on for a minute are forgotten, so the table stays small.
    if (addresses_.size() > 1024) {
        for (auto it = addresses_.begin(); it != addresses_.end();) {
            // An entry with a running or queued check must stay, because the finished handler
            // looks it up again to clear the flag.
            const bool idle = !it->running && it->queue.empty()
                && (it->attempts.empty() || now - it->attempts.back() > kMinuteMs);
            it = idle ? addresses_.erase(it) : std::next(it);
        }
    }
    std::vector<qint64>& times = addresses_[address].attempts;
    // Times are in rising order, so the expired ones are at the front. At 70000 ms, attempts at
    // 5000 and 10000 go and one at 10001 stays. A refused attempt is not stored and does not
    // lengthen the wait.
    times.erase(times.begin(), std::find_if(times.begin(), times.end(), [&](qint64 t) { return now - t < kMinuteMs; }));
    if (int(times.size()) >= limits_.attemptsPerMinute)
        return false;
    times.push_back(now);
    return true;
}

void SignOnGate::giveBackAttempt(const QString& address)
{
    auto it = addresses_.find(address);
    if (it != addresses_.end() && !it->attempts.empty())
        it->attempts.pop_back();
}

void SignOnGate::check(QObject* owner, const QString& address, std::function<bool()> work,
                       std::function<void(bool)> done)
{
    addresses_[address].queue.push_back(Pending { owner, std::move(work), std::move(done) });
    startNext(address);
}

void SignOnGate::startNext(const QString& address)
{
    auto it = addresses_.find(address);
    if (it == addresses_.end() || it->running)
        return;
    // Callers that hung up while they waited are not checked at all.
    while (!it->queue.empty() && !it->queue.front().owner)
        it->queue.pop_front();
    if (it->queue.empty())
        return;
    Pending next = std::move(it->queue.front());
    it->queue.pop_front();
    it->running = true;
    ++checksRun_;
    auto* watcher = new QFutureWatcher<bool>(this);
    // Connected before setFuture(), so even a check that ends at once is noticed.
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher, address, owner = next.owner, done = std::move(next.done)] {
        watcher->deleteLater();
        const bool ok = watcher->result();
        // The flag is cleared before done() runs, so done() may queue another check for this
        // address; startNext() then returns if one is already running.
        if (auto a = addresses_.find(address); a != addresses_.end())
            a->running = false;
        if (owner)
            done(ok);
        startNext(address);
    });
    watcher->setFuture(QtConcurrent::run(&pool_, std::move(next.work)));
}

void SignOnGate::waitForChecks()
{
    pool_.waitForDone();
}

} // namespace kelm::sim
