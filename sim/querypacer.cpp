/*
 * Rations the queries of each remote station by clock second and queues the surplus. admit() lets
 * a line be answered at once or queues it and starts a 100 ms timer; drain() then spends the
 * budget on the queues, oldest line first, through the answer callback. Both charge the same State
 * through take(). The states are keyed by station pointer, so forget() has to run when a station
 * leaves.
 */
#include "querypacer.h"

#include "simstation.h"

namespace kelm::sim {

QueryPacer::QueryPacer(Answer answer, QObject* parent)
    : QObject(parent)
    , answer_(std::move(answer))
{
    clock_.start();
    drainTimer_.setInterval(100);
    connect(&drainTimer_, &QTimer::timeout, this, &QueryPacer::drain);
}

void QueryPacer::setLimits(int perSecond, int backlog, qint64 backlogBytes)
{
    perSecond_ = perSecond;
    backlog_ = backlog;
    backlogBytes_ = backlogBytes;
}

bool QueryPacer::take(State& s)
{
    const qint64 second = clock_.elapsed() / 1000;
    if (second != s.second) {
        s.second = second;
        s.used = 0;
    }
    if (s.used >= perSecond_)
        return false;
    ++s.used;
    return true;
}

bool QueryPacer::admit(SimStation* from, const QString& line)
{
    if (!from->isRemote() || perSecond_ <= 0)
        return true;
    State& s = states_[from];
    // Earlier queries still waiting go first.
    if (s.waiting.empty() && take(s))
        return true;
    const qint64 size = qint64(line.size()) * qint64(sizeof(QChar));
    // Size is counted in UTF-16 bytes, so a line of 100 characters takes 200 from the byte limit.
    if (qsizetype(s.waiting.size()) >= backlog_ || s.bytes + size > backlogBytes_) {
        ++dropped_;
        return false;
    }
    s.waiting.push_back(line);
    s.bytes += size;
    if (!drainTimer_.isActive())
        drainTimer_.start();
    return false;
}

void QueryPacer::forget(SimStation* station)
{
    states_.remove(station);
}

void QueryPacer::drain()
{
    bool anyLeft = false;
    // Answering can make a station leave (a peer that does not read): collect first.
    const QList<SimStation*> stations = states_.keys();
    for (SimStation* st : stations) {
        while (true) {
            // Looked up again each round, since the answer may lead to forget() and invalidate an
            // iterator.
            auto it = states_.find(st);
            if (it == states_.end() || it->waiting.empty() || !take(*it))
                break;
            const QString line = std::move(it->waiting.front());
            it->waiting.pop_front();
            it->bytes -= qint64(line.size()) * qint64(sizeof(QChar));
            answer_(st, line);
        }
        auto it = states_.find(st);
        if (it != states_.end()) {
            // Erasing within the same second would reset the used count and grant the station a
            // second budget.
            if (!it->waiting.empty())
                anyLeft = true;
            else if (it->second != clock_.elapsed() / 1000)
                states_.erase(it); // idle: nothing to keep
        }
    }
    if (!anyLeft)
        drainTimer_.stop();
}

} // namespace kelm::sim
