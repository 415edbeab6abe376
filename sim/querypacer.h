#pragma once
// Queries the server answers itself (flight plans, names, ATIS texts) on a budget of their own,
// apart from the budget of lines relayed to others: a client that sees many new pilots at once
// asks for a flight plan and a name of each, and those answers must not be lost. Over the budget
// a query waits for the next second instead (up to a backlog limit per station), in order.
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>

namespace kelm::sim {

class SimStation;

class QueryPacer : public QObject {
    Q_OBJECT
public:
    using Answer = std::function<void(SimStation* from, const QString& line)>;

    explicit QueryPacer(Answer answer, QObject* parent = nullptr);

    // backlogBytes: what one station's waiting queries may hold in all (their text, in bytes);
    // a query that would pass it is dropped, however few lines wait.
    void setLimits(int perSecond, int backlog, qint64 backlogBytes = kDefaultBacklogBytes);
    static constexpr qint64 kDefaultBacklogBytes = 1024 * 1024;
    qint64 waitingBytes(SimStation* station) const { return states_.value(station).bytes; }
    // True: answer the query now. False: it waits its turn (or, with the backlog full, is dropped).
    bool admit(SimStation* from, const QString& line);
    // The station left: its waiting queries go with it.
    void forget(SimStation* station);
    quint64 dropped() const { return dropped_; }

private:
    struct State {
        qint64 second = -1;
        int used = 0;
        std::deque<QString> waiting;
        qint64 bytes = 0; // of the waiting lines
    };
    bool take(State& s);
    void drain();

    Answer answer_;
    int perSecond_ = 1000;
    int backlog_ = 20000;
    qint64 backlogBytes_ = kDefaultBacklogBytes;
    QHash<SimStation*, State> states_;
    QTimer drainTimer_;
    QElapsedTimer clock_;
    quint64 dropped_ = 0;
};

} // namespace kelm::sim
