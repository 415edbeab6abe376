#include "traffic/traffichub.h"

#include <QThread>

#include "net/clientquery.h"
#include "net/tcpsession.h"
#include "traffic/route.h"
#include "traffic/trafficupdate.h"

namespace kelm {

TrafficHub::TrafficHub(QObject* parent)
    : QObject(parent)
{
    env.ATRAF = &ATRAF;
    env.hooks.repaint = [this] { emit repaintRequested(); };
    env.hooks.tableChanged = [this] { emit tableChanged(); };
    env.hooks.flightPlanTaken = [this](oTraffic& t) { emit flightPlanChanged(t.CCALL); };
    // The pass works on the GUI thread too, so it needs one helper fewer than there are cores.
    const int cores = QThread::idealThreadCount();
    if (cores > 1) {
        refreshPool_.setMaxThreadCount(cores - 1);
        refreshPool_.setExpiryTimeout(-1); // the pass runs every 1.5 s: keep its threads
        env.pool = &refreshPool_;
    }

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

oTraffic* TrafficHub::PANTCPTRAF(const QString& text)
{
    return kelm::PANTCPTRAF(env, text);
}

void TrafficHub::PDELTRAF(const QString& text)
{
    kelm::PDELTRAF(env, text);
    emit repaintRequested();
}

oTraffic* TrafficHub::PANTCPFLPL(const QString& text)
{
    return kelm::PANTCPFLPL(env, text);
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
}

void TrafficHub::PSETROUTE(const QString& call)
{
    kelm::PSETROUTE(env, call);
}

bool TrafficHub::takeNameReply(const QString& text)
{
    const auto r = parseClientReply(text);
    if (!r || r->kind.trimmed() != QLatin1String("RN"))
        return false;
    oTraffic* t = ATRAF.find(r->from.trimmed());
    if (!t)
        return false;
    t->CNM = r->data.join(QLatin1Char(':')).trimmed().left(100);
    return true;
}

void TrafficHub::clear()
{
    stopTimers();
    emptyTable();
}

void TrafficHub::emptyTable()
{
    ATRAF.clear();
    emit tableChanged();
    emit repaintRequested();
}

void TrafficHub::startTimers()
{
    tmrTraf_.start();
    tmrBlink_.start();
    tmrSQKID_.start();
}

void TrafficHub::stopTimers()
{
    tmrTraf_.stop();
    tmrBlink_.stop();
    tmrSQKID_.stop();
}

} // namespace kelm
