/*
 * Turns session lines, timer ticks and window commands into writes on the traffic table, followed
 * by signals naming what was touched. The constructor links the table's removal callbacks and the
 * environment's hooks to signals; attach() then supplies the sending function, the connection
 * record and the line handlers. Parsing and computing are left to free functions that work on env,
 * while the commands here compare, write and emit. The selected call sign is held twice, in
 * selected_ and in the rows' LSEL, so select() and the removal callbacks have to keep the two in
 * step.
 */
#include "traffic/traffichub.h"

#include <QThread>

#include "net/clientquery.h"
#include "net/tcpsession.h"
#include "traffic/route.h"
#include "traffic/trafficdisplayops.h"
#include "traffic/trafficupdate.h"

namespace kelm {

TrafficHub::TrafficHub(QObject* parent)
    : QObject(parent)
{
    env.ATRAF = &ATRAF;
    // Every removal is told, whoever made it: the refresh pass ages traffic out by itself.
    ATRAF.onRemoved = [this](const QString& call) {
        emit removed(call);
        // A selection must not outlive its row: when the selected aircraft goes, selected_ is
        // emptied and listeners get an empty call sign after removed().
        if (call == selected_) {
            selected_.clear();
            emit selectionChanged(selected_);
        }
    };
    ATRAF.onCleared = [this] {
        emit cleared();
        if (!selected_.isEmpty()) {
            selected_.clear();
            emit selectionChanged(selected_);
        }
    };
    env.hooks.repaint = [this] { emit repaintRequested(); };
    env.hooks.tableChanged = [this] { emit tableChanged(); };
    env.hooks.flightPlanTaken = [this](oTraffic& t) { emit flightPlanChanged(t.CCALL); };
    // The pass works on the GUI thread too, so it needs one helper fewer than there are cores.
    const int cores = QThread::idealThreadCount();
    // With 8 cores the pool gets 7 helpers. With one core, or when the count is unknown, env.pool
    // stays null and the pass runs on the calling thread alone.
    if (cores > 1) {
        refreshPool_.setMaxThreadCount(cores - 1);
        refreshPool_.setExpiryTimeout(-1); // the pass runs every 1.5 s: keep its threads
        env.pool = &refreshPool_;
    }

    // Only the intervals and slots are set here; no timer runs until the session's signals start
    // it.
    tmrTraf_.setInterval(kRefreshMs);
    connect(&tmrTraf_, &QTimer::timeout, this, [this] { PTRAFREFR(); });
    tmrBlink_.setInterval(kBlinkMs);
    connect(&tmrBlink_, &QTimer::timeout, this, [this] {
        LBLINK = !LBLINK;
        emit repaintRequested();
    });
    tmrSQKID_.setInterval(kIdentBlinkMs);
    connect(&tmrSQKID_, &QTimer::timeout, this, [this] {
        LSQKIDENT = !LSQKIDENT;
        emit repaintRequested();
    });
}

void TrafficHub::attach(TcpSession& session)
{
    // The lambda holds a reference and RCON a pointer into the session, so the session has to stay
    // alive for as long as env uses either.
    env.send = [&session](const QString& line) { session.send(line); };
    env.RCON = &session.RCON;
    TcpDispatcher& d = session.PANTCPDATA;
    d.registerHandler(QStringLiteral("@"), [this](const QString& t) { PANTCPTRAF(t); });
    d.registerHandler(QStringLiteral("$FP"), [this](const QString& t) { PANTCPFLPL(t); });
    d.registerHandler(QStringLiteral("#DP"), [this](const QString& t) { PDELTRAF(t); });
    d.registerHandler(QStringLiteral("#DA"), [this](const QString& t) { PDELTRAF(t); });
    // The ATC list owns "$CR" once it exists and hands pilot names on through takeNameReply().
    if (!d.hasHandler(QStringLiteral("$CR")))
        d.registerHandler(QStringLiteral("$CR"), [this](const QString& t) { takeNameReply(t); });
    // Blinking starts with the connection attempt, but the refresh timer waits for connected.
    connect(&session, &TcpSession::connecting, this, [this] {
        tmrBlink_.start();
        tmrSQKID_.start();
    });
    connect(&session, &TcpSession::connected, this, [this] { startTimers(); });
    // Nothing to blink for once the connect has failed.
    connect(&session, &TcpSession::connectFailed, this, [this] { stopTimers(); });
    connect(&session, &TcpSession::listsCleared, this, [this] { clear(); });
    connect(&session, &TcpSession::disconnected, this, [this] { stopTimers(); });
}

const oTraffic* TrafficHub::applyReport(const QString& text)
{
    // Taken before the report is applied, since afterwards a new row could not be told from an
    // updated one. A report that yields null emits neither added nor changed here.
    const quint64 generation = ATRAF.generation();
    const oTraffic* t = kelm::PANTCPTRAF(env, text);
    if (!t)
        return nullptr;
    // The only way a report changes the table's generation is by adding its traffic.
    if (ATRAF.generation() != generation)
        emit added(t->CCALL);
    else
        emit changed(t->CCALL, TrafficWhat::Report);
    return t;
}

const oTraffic* TrafficHub::applyFlightPlan(const QString& text)
{
    const oTraffic* t = kelm::PANTCPFLPL(env, text);
    if (t)
        emit changed(t->CCALL, TrafficWhat::FlightPlan);
    return t;
}

void TrafficHub::PDELTRAF(const QString& text)
{
    // The kelm:: prefix is needed here and in the other wrappers: inside the class the plain name
    // finds the member first, which hides the free function. The repaint follows whether or not
    // the line removed a row.
    kelm::PDELTRAF(env, text);
    emit repaintRequested();
}

bool TrafficHub::remove(const QString& call)
{
    // Telling removed() and dropping the selection are left to the onRemoved callback, so this
    // adds only the table and repaint signals.
    if (!ATRAF.remove(call))
        return false;
    emit tableChanged();
    emit repaintRequested();
    return true;
}

// Works in two steps: all LSEL flags and selected_ are written first, and only then do signals go
// out, so a listener never sees two rows selected halfway through. Going from A to B flips both
// rows and tells both; an unknown call sign flips A alone and ends with an empty selection.
void TrafficHub::select(const QString& call)
{
    const QString now = ATRAF.find(call) ? call : QString();
    QStringList flipped;
    for (oTraffic& t : ATRAF) {
        // The test for empty keeps a record with an empty call sign from matching when nothing is
        // to be selected.
        const bool on = !now.isEmpty() && t.CCALL == now;
        if (t.LSEL != on) {
            t.LSEL = on;
            flipped << t.CCALL;
        }
    }
    const bool moved = now != selected_;
    selected_ = now;
    for (const QString& c : std::as_const(flipped))
        emit changed(c, TrafficWhat::Selection);
    if (moved)
        emit selectionChanged(selected_);
}

// The field is given as a function returning a reference into the record, so one routine serves
// every text field. False means either no such traffic or no change, and in both cases nothing is
// emitted.
bool TrafficHub::writeText(const QString& call, QString& (*field)(oTraffic&), const QString& value, int width,
    quint32 what, bool drawn)
{
    oTraffic* t = ATRAF.find(call);
    if (!t)
        return false;
    QString& f = field(*t);
    // The cut comes before the comparison: with width 4, "ABCDE" against a stored "ABCD" counts as
    // unchanged.
    const QString v = value.left(width);
    if (f == v)
        return false;
    f = v;
    emit changed(call, what);
    if (drawn)
        emit repaintRequested();
    return true;
}

bool TrafficHub::setOwner(const QString& call, const QString& OWNBY)
{
    return writeText(call, [](oTraffic& t) -> QString& { return t.RLBL.OWNBY; }, OWNBY, 20, TrafficWhat::Owner);
}

bool TrafficHub::setTransfer(const QString& call, const QString& TRANS)
{
    return writeText(call, [](oTraffic& t) -> QString& { return t.RLBL.TRANS; }, TRANS, 20, TrafficWhat::Transfer);
}

bool TrafficHub::setClearance(const QString& call, Clearance which, const QString& value)
{
    // All four fields share the Clearance bit, so a listener has to read the record to learn which
    // one moved.
    switch (which) {
    case Clearance::Level:
        return writeText(call, [](oTraffic& t) -> QString& { return t.RLBL.CALT; }, value, 4, TrafficWhat::Clearance);
    case Clearance::Speed:
        return writeText(call, [](oTraffic& t) -> QString& { return t.RLBL.CSPD; }, value, 4, TrafficWhat::Clearance);
    case Clearance::Waypoint:
        return writeText(call, [](oTraffic& t) -> QString& { return t.RLBL.CWP; }, value, 14, TrafficWhat::Clearance);
    case Clearance::Squawk:
        return writeText(call, [](oTraffic& t) -> QString& { return t.RLBL.CSSR; }, value, 4, TrafficWhat::Clearance);
    }
    return false;
}

bool TrafficHub::setName(const QString& call, const QString& CNM)
{
    // The full name is not drawn: windows follow changed(Name), the picture stays.
    return writeText(call, [](oTraffic& t) -> QString& { return t.CNM; }, CNM, 100, TrafficWhat::Name, false);
}

// When op reports a change, every selected row is told, even one that was already at its limit. An
// op that returns false leaves no signal.
bool TrafficHub::onSelected(const std::function<bool(TrafficTable&)>& op)
{
    if (!op(ATRAF))
        return false;
    for (const oTraffic& t : std::as_const(ATRAF))
        if (t.LSEL)
            emit changed(t.CCALL, TrafficWhat::Display);
    emit repaintRequested();
    return true;
}

bool TrafficHub::stepHalo(bool up)
{
    return onSelected([up](TrafficTable& t) { return trafficHalo(t, up); });
}

bool TrafficHub::stepRings(bool add)
{
    return onSelected([add](TrafficTable& t) { return trafficRings(t, add); });
}

bool TrafficHub::toggleRoutes()
{
    return onSelected([this](TrafficTable& table) {
        // Without a selected aircraft the toggle returns false, and no times are filled or signals
        // sent.
        if (!trafficRoutesToggle(table))
            return false;
        // The route times are filled now rather than at the next refresh pass.
        for (oTraffic& t : table)
            if (t.LSEL && t.LRTPTH && !t.RPOS.LONGR)
                PSETRTM(env, t);
        return true;
    });
}

bool TrafficHub::routesOff()
{
    // The call signs are gathered beforehand because the flags that identify them are gone after
    // the clearing. onSelected() would not do here, as unselected rows can show a route too.
    QStringList shown;
    for (const oTraffic& t : std::as_const(ATRAF))
        if (t.LRTPTH)
            shown << t.CCALL;
    if (!trafficRoutesOff(ATRAF))
        return false;
    for (const QString& c : std::as_const(shown))
        emit changed(c, TrafficWhat::Display);
    emit repaintRequested();
    return true;
}

void TrafficHub::speedVectors()
{
    trafficSpeedVectors(env);
    // Every row is told without comparing its old and new vector.
    for (const oTraffic& t : std::as_const(ATRAF))
        emit changed(t.CCALL, TrafficWhat::Display);
    emit repaintRequested();
}

void TrafficHub::hideStandby(const QStringList& calls)
{
    for (const QString& c : calls) {
        oTraffic* t = ATRAF.find(c);
        // Unknown or already hidden call signs are skipped, so repeating a list emits nothing new.
        // No repaint is requested here.
        if (t && t->LVIS) {
            t->LVIS = false;
            emit changed(c, TrafficWhat::Visibility);
        }
    }
}

RefreshResult TrafficHub::PTRAFREFR()
{
    RefreshResult r = kelm::PTRAFREFR(env);
    emit refreshed();
    return r;
}

void TrafficHub::PTRAFSPDVCT(const QString& call)
{
    kelm::PTRAFSPDVCT(env, call);
    // The look-up only guards the signal against unknown call signs; it does not test whether the
    // vector changed.
    if (ATRAF.find(call))
        emit changed(call, TrafficWhat::Display);
}

void TrafficHub::PSETROUTE(const QString& call)
{
    kelm::PSETROUTE(env, call);
    if (ATRAF.find(call))
        emit changed(call, TrafficWhat::Display);
}

bool TrafficHub::takeNameReply(const QString& text)
{
    const auto r = parseClientReply(text);
    if (!r || r->kind.trimmed() != QLatin1String("RN"))
        return false;
    const QString call = r->from.trimmed();
    if (!ATRAF.find(call))
        return false;
    // The data parts are joined with the colon again, so "A" and "B" become "A:B" and a name
    // containing one stays whole. The result is true even if setName() finds the name unchanged.
    setName(call, r->data.join(QLatin1Char(':')).trimmed());
    return true;
}

void TrafficHub::clear()
{
    stopTimers();
    emptyTable();
}

void TrafficHub::emptyTable()
{
    // cleared() and the emptied selection come from the onCleared callback during this call, ahead
    // of the two signals below.
    ATRAF.clear();
    emit tableChanged();
    emit repaintRequested();
}

void TrafficHub::startTimers()
{
    // Starting a running QTimer restarts its interval, so it does no harm that the blink timers
    // already run since connecting.
    tmrTraf_.start();
    tmrBlink_.start();
    tmrSQKID_.start();
}

void TrafficHub::stopTimers()
{
    // LBLINK and LSQKIDENT keep the phase they had when the timers stop.
    tmrTraf_.stop();
    tmrBlink_.stop();
    tmrSQKID_.stop();
}

} // namespace kelm
