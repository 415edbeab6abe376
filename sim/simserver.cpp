/*
 * Runs the simulated network server: it signs controllers on over TCP, keeps them in one table
 * with the in-process stations, and passes their lines on. A TCP line goes to onTcpLine(), which
 * handles sign-on until the station is registered; from then on receive() applies the rate limits
 * and route() checks the sender and picks a handler. byCall_ holds registered stations and
 * reserved_ holds call signs still signing on, both under the upper-case call sign, so a sign has
 * one holder at a time. Departures go through leave(), which tells the others, except when close()
 * shuts everything down.
 */
#include "simserver.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include "net/atisline.h"
#include "net/clientquery.h"
#include "net/fields.h"
#include "net/lineconnection.h"
#include "net/metarline.h"
#include "net/servererror.h"
#include "net/signon.h"
#include "net/stationleft.h"
#include "net/stationreport.h"
#include "net/textmessage.h"
#include "traffic/flightplanmsg.h"
#include "simlog.h"
#include "simtext.h"

namespace kelm::sim {

// A controller connected over TCP, from the first byte to its leave.
class TcpStation : public QObject, public SimStation {
public:
    // A connection moves through these in order and can go to Closing from any of them. Each phase
    // accepts only its own kind of line; Verifying and Closing accept none.
    enum class Phase { AwaitSignOn, Verifying, AwaitCheck, Registered, Closing };

    TcpStation(SimServer* server, QTcpSocket* socket)
        : server_(server)
        , conn(new LineConnection(socket, this))
    {
        conn->setFlushEachLine(false); // relays come in bursts: let the socket batch them
        opened.start();
        lastHeard.start();
        peer = conn->peerAddress();
    }

    void deliver(const QString& line) override
    {
        // A closing station takes no more lines, so a last message must be delivered before
        // drop().
        if (phase == Phase::Closing)
            return;
        if (server_->log_)
            server_->log_->lineOut(who(), line);
        conn->send(line);
    }
    void drop() override
    {
        // Set before the close so that nothing is sent or handled for this station from here on.
        phase = Phase::Closing;
        conn->close();
    }
    bool isRemote() const override { return true; }

    QString who() const { return callsign.isEmpty() ? peer : callsign; }

    SimServer* server_;
    LineConnection* conn;
    Phase phase = Phase::AwaitSignOn;
    QString token;
    QString peer;
    // Runs from the moment of connection and is not restarted by the sign-on steps, so one time
    // limit covers them all.
    QElapsedTimer opened;
};

namespace {

const QString kServer = QStringLiteral("SERVER");

QString upper(const QString& s)
{
    return s.toUpper();
}

// Why a call sign cannot sign on, in words for the controller; empty when it can. Reserved are
// the server's own name (lines from it are shown as server notices) and the addressee forms of
// the protocol ("@" frequencies, "*" broadcast and supervisors).
QString callsignProblem(const QString& c)
{
    if (c.trimmed().isEmpty())
        return QStringLiteral("No callsign was given.");
    if (c.compare(kServer, Qt::CaseInsensitive) == 0)
        return QStringLiteral("%1 is reserved for the server itself; choose another callsign.").arg(c.left(20));
    // Tested before the general character check below, which would also refuse these but with a
    // less helpful message.
    if (c.startsWith(QLatin1Char('@')) || c.startsWith(QLatin1Char('*')))
        return QStringLiteral("A callsign may not start with \"%1\", which addresses frequencies and broadcasts.").arg(c.at(0));
    if (c.size() > 20)
        return QStringLiteral("The callsign has %1 characters; at most 20 are allowed.").arg(c.size());
    if (c.size() < 2)
        return QStringLiteral("The callsign needs at least 2 characters.");
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!re.match(c).hasMatch())
        return QStringLiteral("Use only letters, digits, - and _ in the callsign.");
    return {};
}

bool validCallsign(const QString& c)
{
    return callsignProblem(c).isEmpty();
}

// Two random 32-bit words as 16 hex digits. The padding keeps the length fixed: a word of 2a is
// written 0000002a.
QString freshToken()
{
    quint32 w[2];
    QRandomGenerator::system()->fillRange(w, 2);
    return QString::number(w[0], 16).rightJustified(8, QLatin1Char('0'))
        + QString::number(w[1], 16).rightJustified(8, QLatin1Char('0'));
}

// Field 0 of the text after a prefix: the sender every client line must carry.
QString senderField(const QString& line, int prefixLength)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'), prefixLength);
    // Without a colon the whole rest of the line counts as the sender, as in a line that carries
    // nothing else.
    return colon < 0 ? line.mid(prefixLength) : line.mid(prefixLength, colon - prefixLength);
}

// Queries the server answers from what it knows: flight plans, names, ATIS texts.
bool isServerQuery(const QString& line)
{
    if (!line.startsWith(QLatin1String("$CQ")))
        return false;
    const auto q = parseClientQuery(line.mid(3));
    if (!q)
        return false;
    // RN and ATIS count whoever they are addressed to; FP counts only when addressed to the
    // server. Lines that match here go through the query queue in receive() instead of the relay
    // budget.
    const QString kind = q->kind.trimmed();
    return kind == QLatin1String("RN") || kind == QLatin1String("ATIS")
        || (kind == QLatin1String("FP") && q->to.trimmed().compare(QLatin1String("SERVER"), Qt::CaseInsensitive) == 0);
}

bool isCoordination(const QString& line)
{
    static const char* const prefixes[] = { "=A", "=R", "=F", "=S", "=W", "$HO", "$HA", "$HR", "$HC" };
    for (const char* p : prefixes)
        if (line.startsWith(QLatin1String(p)))
            return true;
    return false;
}

} // namespace

SimServer::SimServer(MemberStore members, QObject* parent)
    : QObject(parent)
    , members_(std::move(members))
    , queries_([this](SimStation* from, const QString& line) {
        // A queued query can come up after its station has left or its call sign has passed to
        // another, so the sender is checked again. It goes to route() and not receive(), which
        // would put it in the queue once more.
        if (byCall_.value(upper(from->callsign)) == from)
            route(from, line);
    })
{
    // Hands the default limits to the gate and the query queue, which hold their own copies of
    // them.
    setOptions(options_);
    connect(&tcp_, &QTcpServer::newConnection, this, &SimServer::onNewConnection);
    timeoutTimer_.setInterval(1000);
    connect(&timeoutTimer_, &QTimer::timeout, this, &SimServer::checkTimeouts);
}

SimServer::~SimServer()
{
    close();
}

void SimServer::setOptions(const SimServerOptions& o)
{
    options_ = o;
    gate_.setLimits(o.signOn);
    queries_.setLimits(o.serverQueriesPerSecond, o.maxQueryBacklog, o.maxQueryBacklogBytes);
}

void SimServer::setMetarLines(const QStringList& lines)
{
    metar_.clear();
    for (const QString& l : lines) {
        const QString t = l.trimmed();
        // The first four characters are the key, so shorter lines are skipped. Of two lines for
        // one station the later counts.
        if (t.size() >= 4)
            metar_.insert(upper(t.left(4)), t);
    }
}

bool SimServer::listen(const QHostAddress& address, quint16 port, QString* error)
{
    tcp_.setMaxPendingConnections(64);
    if (!tcp_.listen(address, port)) {
        if (error)
            *error = tcp_.errorString();
        return false;
    }
    timeoutTimer_.start();
    // Notes the port really bound, which matters when the caller asked for port 0 and the system
    // chose one.
    if (log_)
        log_->note(QStringLiteral("listening on %1:%2").arg(address.toString()).arg(tcp_.serverPort()));
    return true;
}

void SimServer::close()
{
    tcp_.close();
    timeoutTimer_.stop();
    const auto conns = connections_;
    for (TcpStation* s : conns) {
        // Must come before abort(): otherwise the disconnect would run onTcpClosed(), which
        // changes connections_ and announces each departure to stations that are about to be
        // deleted themselves.
        s->conn->disconnect(this);
        s->conn->abort();
        delete s;
    }
    connections_.clear();
    reserved_.clear();
    // In-process stations stay owned by whoever added them.
    byCall_.clear();
}

SimStation* SimServer::station(const QString& callsign) const
{
    return byCall_.value(upper(callsign), nullptr);
}

QList<SimStation*> SimServer::stations() const
{
    return byCall_.values();
}

// --- connections ---------------------------------------------------------------------------------

void SimServer::onNewConnection()
{
    // Several connections can be waiting by the time the signal is handled, so the loop takes them
    // all.
    while (QTcpSocket* socket = tcp_.nextPendingConnection()) {
        if (int(connections_.size()) >= options_.maxConnections) {
            // At the overall limit the socket is cut without a message, before a station is made
            // for it.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* s = new TcpStation(this, socket);
        s->conn->setMaxPendingOutput(options_.maxPendingOutput);
        // Connections that have not signed on are limited per address and in all, so that
        // neither one address nor many can take the room of stations that sign on.
        int fromAddress = 0, waiting = 0;
        // The new connection is not in the list yet, so both counts cover only the others.
        // Registered and closing stations do not take up waiting room.
        for (const TcpStation* other : connections_) {
            if (other->phase == TcpStation::Phase::Registered || other->phase == TcpStation::Phase::Closing)
                continue;
            ++waiting;
            if (other->peer == s->peer)
                ++fromAddress;
        }
        connections_.push_back(s);
        s->conn->setLineSink([this, s](const QString& line) { onTcpLine(s, line); });
        connect(s->conn, &LineConnection::disconnected, this, [this, s] { onTcpClosed(s); });
        connect(s->conn, &LineConnection::outputOverflow, this, [this, s] {
            if (log_)
                log_->note(QStringLiteral("%1 reads too slowly: its connection is closed").arg(s->peer));
        });
        if (log_)
            log_->note(QStringLiteral("connection from %1").arg(s->peer));
        if (!gate_.mayWait(fromAddress, waiting)) {
            // The pool of connections that have not signed on is full. Holding it with idle
            // connections must not lock members out: the oldest connection that has not even
            // sent its sign-on line (from the same address when that address is over its own
            // limit) makes room. Sign-ons under way (password check, identification) are never
            // evicted, so a genuine sign-on that gets its line in is not undone by a flood.
            const bool addressFull = fromAddress >= gate_.limits().maxUnsignedPerAddress;
            TcpStation* oldest = nullptr;
            for (TcpStation* other : connections_) {
                // When the address is over its own limit, only its own connections may make room.
                // The newcomer is never chosen here; it is refused below if no other connection
                // qualifies.
                if (other == s || other->phase != TcpStation::Phase::AwaitSignOn || (addressFull && other->peer != s->peer))
                    continue;
                if (!oldest || other->opened.elapsed() > oldest->opened.elapsed())
                    oldest = other;
            }
            if (oldest) {
                refuse(oldest, kErrSignOnTimeout, QStringLiteral("Sign-on timed out"),
                    QStringLiteral("Newer connections are waiting; connect again and sign on at once."));
            } else {
                refuse(s, kErrSignOnFailed, QStringLiteral("Too many connections"),
                    QStringLiteral("Too many connections wait to sign on; try again in a minute."));
            }
        }
    }
}

void SimServer::onTcpClosed(TcpStation* s)
{
    auto it = std::find(connections_.begin(), connections_.end(), s);
    // A connection no longer in the list has been dealt with already, so a second signal does
    // nothing.
    if (it == connections_.end())
        return;
    connections_.erase(it);
    // A station dropped by the server is already in phase Closing but may still be in the table.
    // The second test catches it, so that the others still hear of its departure.
    if (s->phase == TcpStation::Phase::Registered || byCall_.value(upper(s->callsign)) == s)
        leave(s);
    // Frees the call sign only if this connection holds it; one refused for a sign in use must not
    // release the holder's reservation.
    if (reserved_.value(upper(s->callsign)) == s)
        reserved_.remove(upper(s->callsign));
    s->phase = TcpStation::Phase::Closing;
    if (log_)
        log_->note(QStringLiteral("%1 closed").arg(s->who()));
    // This runs inside a signal of the station's own connection, so deletion waits for the event
    // loop.
    s->deleteLater();
}

// Lines that do not fit the phase are ignored without an answer. A client that sends traffic
// before its sign-on is complete therefore loses those lines but keeps its connection.
void SimServer::onTcpLine(TcpStation* s, const QString& line)
{
    if (log_)
        log_->lineIn(s->who(), line);
    switch (s->phase) {
    case TcpStation::Phase::AwaitSignOn:
        if (line.startsWith(QLatin1String("#AA")))
            signOn(s, line.mid(3));
        return;
    case TcpStation::Phase::AwaitCheck:
        if (line.startsWith(QLatin1String("!C")))
            finishSignOn(s, line.mid(2));
        return;
    case TcpStation::Phase::Registered:
        // Whatever a registered client sends counts as a sign of life, even a line that is later
        // dropped.
        s->lastHeard.start();
        receive(s, line);
        return;
    case TcpStation::Phase::Verifying:
    case TcpStation::Phase::Closing:
        return;
    }
}

void SimServer::refuse(TcpStation* s, int code, const QString& text1, const QString& text2)
{
    oServerError e;
    e.addressee = s->callsign.isEmpty() ? QStringLiteral("unknown") : s->callsign;
    e.code = code;
    e.text1 = text1;
    e.text2 = text2;
    // Has to come before drop(), since deliver() sends nothing once the phase is Closing.
    s->deliver(formatServerError(e));
    if (reserved_.value(upper(s->callsign)) == s)
        reserved_.remove(upper(s->callsign));
    s->drop();
}

// Checks run from cheap to costly: form, call sign, conflict, member, attempts, and last the
// password on the side. A failure ends in refuse(); success leaves the station waiting for the
// client to answer the token.
void SimServer::signOn(TcpStation* s, const QString& text)
{
    const auto a = parseSignOn(text);
    if (!a) {
        refuse(s, kErrSignOnFailed, QStringLiteral("Sign-on failed"), QStringLiteral("The sign-on line is incomplete."));
        return;
    }
    s->callsign = a->CALLS;
    if (const QString problem = callsignProblem(a->CALLS); !problem.isEmpty()) {
        // Cleared so that the error is addressed to "unknown" and the log goes on naming the peer
        // instead of an unusable call sign.
        s->callsign.clear();
        const bool reserved = a->CALLS.compare(kServer, Qt::CaseInsensitive) == 0;
        refuse(s, kErrCallsignInvalid, reserved ? QStringLiteral("Reserved callsign") : QStringLiteral("Invalid callsign"),
            problem);
        return;
    }
    const QString key = upper(a->CALLS);
    // Both tables are needed: a sign may belong to a registered station or to one whose password
    // is still being checked.
    if (byCall_.contains(key) || reserved_.contains(key)) {
        // refuse() leaves the holder's reservation alone: it is not this connection's.
        refuse(s, kErrCallsignInUse, QStringLiteral("Callsign in use"),
            QStringLiteral("%1 is already connected.").arg(a->CALLS));
        return;
    }
    const Member* m = members_.find(a->CVID.trimmed());
    if (!m) {
        refuse(s, kErrUnknownMember, QStringLiteral("Unknown member"),
            QStringLiteral("Member %1 is not registered on this server.").arg(a->CVID.left(10)));
        return;
    }
    if (!gate_.takeAttempt(s->peer)) {
        refuse(s, kErrSignOnFailed, QStringLiteral("Too many sign-on attempts"),
            QStringLiteral("Too many sign-on attempts from %1; wait a minute and try again.").arg(s->peer));
        return;
    }
    // Reserved before the slow check begins, or a second connection could pass the test above with
    // the same sign in the meantime. refuse(), finishSignOn() or onTcpClosed() releases it.
    reserved_.insert(key, s);
    s->vid = m->vid;
    s->name = a->CNAME.trimmed().isEmpty() ? m->name : a->CNAME.trimmed();
    s->rating = m->rating;
    s->supervisorLevel = m->supervisorLevel;
    s->hideSupervisor = a->rating.trimmed() == QLatin1String("0");
    s->phase = TcpStation::Phase::Verifying;

    // The key derivation is slow on purpose: it runs aside, one address's checks after each other
    // so that no address holds up another's, and not at all once the caller has hung up.
    gate_.check(s, s->peer,
        [password = a->CPASSW, hash = m->passwordHash] { return MemberStore::verifyPassword(password, hash); },
        [this, s](bool ok) {
            // The phase may have changed while the check ran, in which case its result no longer
            // matters.
            if (s->phase != TcpStation::Phase::Verifying)
                return;
            if (!ok) {
                refuse(s, kErrInvalidPassword, QStringLiteral("Invalid password"),
                    QStringLiteral("The password does not match member %1.").arg(s->vid));
                return;
            }
            // A correct password returns the attempt taken above, so repeated successful sign-ons
            // do not use up the address's allowance.
            gate_.giveBackAttempt(s->peer);
            s->token = freshToken();
            s->phase = TcpStation::Phase::AwaitCheck;
            oServerIdent id;
            id.addressee = s->callsign;
            id.info = QStringLiteral("KELM-SIM");
            id.token = s->token;
            s->deliver(formatServerIdent(id));
        });
}

void SimServer::finishSignOn(TcpStation* s, const QString& text)
{
    const auto c = parseSignOnCheck(text);
    // The answer must repeat the call sign exactly, including case, and the token sent to this
    // connection. The test for an empty token keeps an unset one from matching an empty field.
    if (!c || c->CALLS != s->callsign || c->token != s->token || s->token.isEmpty()) {
        refuse(s, kErrSignOnFailed, QStringLiteral("Sign-on failed"),
            QStringLiteral("The identification was not answered correctly."));
        return;
    }
    // The reservation gives way to the entry that registerStation() makes below, which holds the
    // sign from then on.
    reserved_.remove(upper(s->callsign));
    s->phase = TcpStation::Phase::Registered;
    s->kind = SimStation::Kind::Atc;
    s->lastHeard.start();
    oRegistration r;
    r.addressee = s->callsign;
    r.rating = s->rating;
    r.supervisorLevel = s->supervisorLevel;
    r.publicAddress = s->peer;
    // Sent before registerStation(), so the client has its confirmation ahead of the other
    // stations' reports.
    s->deliver(formatRegistration(r));
    registerStation(s);
}

// --- stations --------------------------------------------------------------------------------------

void SimServer::registerStation(SimStation* s)
{
    // The newcomer sees at once who is there; the others learn of it from its first report.
    for (SimStation* other : std::as_const(byCall_))
        if (!other->lastReport.isEmpty())
            sendTo(s, other->lastReport);
    // Inserted after the loop, so the newcomer is not sent a report of its own.
    byCall_.insert(upper(s->callsign), s);
    if (log_)
        log_->note(QStringLiteral("%1 signed on (member %2)").arg(s->callsign, s->vid));
    emit stationJoined(s->callsign);
}

// In-process stations obey the same call sign rules as controllers and may not take a sign that is
// reserved. They skip the password steps, and on false nothing has been registered.
bool SimServer::addStation(SimStation* station)
{
    if (!station || !validCallsign(station->callsign))
        return false;
    const QString key = upper(station->callsign);
    if (byCall_.contains(key) || reserved_.contains(key))
        return false;
    station->lastHeard.start();
    registerStation(station);
    return true;
}

void SimServer::removeStation(SimStation* station)
{
    // The pointer is compared, not just the name, so a station cannot remove another that holds
    // its call sign now.
    if (station && byCall_.value(upper(station->callsign)) == station)
        leave(station);
}

void SimServer::leave(SimStation* s)
{
    const QString key = upper(s->callsign);
    // Makes a second call harmless. After a timeout or sign-off the station has already left when
    // its socket reports the disconnect.
    if (byCall_.value(key) != s)
        return;
    // Taken out before the announcement, so the station is not told of its own departure.
    byCall_.remove(key);
    queries_.forget(s);
    const QString line = formatStationLeft(s->kind == SimStation::Kind::Pilot ? LeftKind::Pilot : LeftKind::Atc, s->callsign);
    for (SimStation* other : std::as_const(byCall_))
        sendTo(other, line);
    if (log_)
        log_->note(QStringLiteral("%1 left").arg(s->callsign));
    emit stationLeft(s->callsign);
}

void SimServer::checkTimeouts()
{
    // A copy, because refusing or dropping a station may change connections_ during the loop.
    const auto conns = connections_;
    for (TcpStation* s : conns) {
        switch (s->phase) {
        case TcpStation::Phase::AwaitSignOn:
        case TcpStation::Phase::AwaitCheck:
            // The time counts from the connection, so a client in AwaitCheck gets no fresh
            // allowance. Verifying is not timed here, as the wait is then on the server's side.
            if (s->opened.elapsed() > options_.signOnTimeoutMs)
                refuse(s, kErrSignOnTimeout, QStringLiteral("Sign-on timed out"),
                    QStringLiteral("No sign-on within %1 s.").arg(options_.signOnTimeoutMs / 1000));
            break;
        case TcpStation::Phase::Registered:
            if (s->lastHeard.elapsed() > options_.silenceTimeoutMs) {
                if (log_)
                    log_->note(QStringLiteral("%1 timed out").arg(s->callsign));
                // The others learn of the departure now and not only when the socket has finished
                // closing.
                leave(s);
                s->drop();
            }
            break;
        default:
            break;
        }
    }
}

// --- routing ---------------------------------------------------------------------------------------

void SimServer::sendTo(SimStation* to, const QString& line)
{
    to->deliver(line);
}

void SimServer::broadcast(const QString& line)
{
    const auto all = byCall_.values();
    for (SimStation* other : all)
        if (other->kind == SimStation::Kind::Atc)
            sendTo(other, line);
}

void SimServer::relayToOthers(SimStation* from, const QString& line, bool atcOnly)
{
    // Copy: a delivery can drop a peer that does not read.
    const auto all = byCall_.values();
    for (SimStation* other : all) {
        if (other == from || (atcOnly && other->kind != SimStation::Kind::Atc))
            continue;
        sendTo(other, line);
    }
}

bool SimServer::withinBudget(SimStation* from)
{
    if (!from->isRemote() || options_.relayLinesPerSecond <= 0)
        return true;
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    const qint64 second = clock.elapsed() / 1000;
    if (second != from->budgetSecond) {
        from->budgetSecond = second;
        from->budgetUsed = 0;
    }
    return ++from->budgetUsed <= options_.relayLinesPerSecond;
}

void SimServer::drop(SimStation* from, const QString& line, const char* why)
{
    ++droppedLines_;
    if (log_)
        log_->note(QStringLiteral("dropped from %1 (%2): %3").arg(from->callsign, QLatin1String(why), line.left(200)));
}

// The way in for lines of registered stations, remote or in-process. Queries the server answers
// itself have their own pacing and do not use up the relay budget; the queue may hold them back
// and release them through the callback set in the constructor.
void SimServer::receive(SimStation* from, const QString& line)
{
    if (!from || byCall_.value(upper(from->callsign)) != from || line.isEmpty())
        return;
    if (isServerQuery(line)) {
        if (queries_.admit(from, line))
            route(from, line);
        return;
    }
    if (!withinBudget(from)) {
        // Excess lines are counted without a note for each.
        ++droppedLines_;
        return;
    }
    route(from, line);
}

void SimServer::route(SimStation* from, const QString& line)
{
    // Position reports do not start with the sender, so onPilotReport() makes that check itself.
    if (line.startsWith(QLatin1Char('@'))) {
        onPilotReport(from, line);
        return;
    }
    // Every other client line names its sender first: it must be the station itself.
    static const char* const prefixes3[] = { "$FP", "#DP", "#DA", "#TM", "$CR", "$CQ", "#AT", "#AC", "$HO", "$HA",
        "$HR", "$HC" };
    // Where the sender's name starts: after three characters for the listed prefixes, one for "%",
    // two for "=" and "&D". Zero means the line is of no known kind.
    int prefixLength = 0;
    for (const char* p : prefixes3)
        if (line.startsWith(QLatin1String(p)))
            prefixLength = 3;
    if (prefixLength == 0) {
        if (line.startsWith(QLatin1Char('%')))
            prefixLength = 1;
        else if (line.size() >= 2 && (line.at(0) == QLatin1Char('=') || line.startsWith(QLatin1String("&D"))))
            prefixLength = 2;
    }
    if (prefixLength == 0) {
        drop(from, line, "unknown prefix");
        return;
    }
    // Stops a station from speaking in another's name; the handlers below rely on it.
    if (senderField(line, prefixLength).compare(from->callsign, Qt::CaseInsensitive) != 0) {
        drop(from, line, "sender is not the station");
        return;
    }

    if (line.startsWith(QLatin1Char('%'))) {
        onStationReport(from, line);
    } else if (line.startsWith(QLatin1String("#TM"))) {
        onText(from, line);
    } else if (line.startsWith(QLatin1String("$CQ"))) {
        onQuery(from, line);
    } else if (line.startsWith(QLatin1String("$CR"))) {
        onReply(from, line);
    } else if (isCoordination(line)) {
        relayToOthers(from, line, true);
    } else if (line.startsWith(QLatin1String("#AC"))) {
        onAtis(from, line, true);
    } else if (line.startsWith(QLatin1String("#AT"))) {
        onAtis(from, line, false);
    } else if (line.startsWith(QLatin1String("&D"))) {
        onMetarRequest(from, line);
    } else if (line.startsWith(QLatin1String("$FP"))) {
        if (from->kind == SimStation::Kind::Pilot)
            from->flightPlan = line.mid(3);
    } else if (line.startsWith(QLatin1String("#DA")) || line.startsWith(QLatin1String("#DP"))) {
        leave(from);
        from->drop();
    } else {
        // Reached by lines that pass the prefix test but have no handler, such as "=" followed by
        // a letter isCoordination() does not list.
        drop(from, line, "not passed on");
    }
}

void SimServer::onStationReport(SimStation* from, const QString& line)
{
    auto r = parseStationReport(line.mid(1));
    if (!r) {
        drop(from, line, "malformed station report");
        return;
    }
    // The call sign and rating come from the server's own record, whatever the client wrote. The
    // line is then built anew from the parsed fields, so the others see these values and not the
    // original text.
    r->CALLS = from->callsign;
    r->rating = QString::number(from->shownRating());
    from->frequency = r->CFREQX;
    from->hasPosition = true;
    from->lat = r->lat;
    from->lon = r->lon;
    from->rangeNm = r->range;
    from->lastReport = formatStationReport(*r);
    relayToOthers(from, from->lastReport, false);
}

void SimServer::onPilotReport(SimStation* from, const QString& line)
{
    const QStringList f = splitFields(line.mid(1), FieldSplit::KeepEmpty);
    if (from->kind != SimStation::Kind::Pilot || fieldAt(f, 1).trimmed().compare(from->callsign, Qt::CaseInsensitive) != 0) {
        drop(from, line, "position report of another station");
        return;
    }
    // Kept unchanged for stations that join later; registerStation() sends it to them.
    from->lastReport = line;
    relayToOthers(from, line, false);
}

void SimServer::onText(SimStation* from, const QString& line)
{
    const TextRoute route = routeText(*from, line, byCall_.values(), [this](const QString& c) { return station(c); });
    if (route.refused) {
        drop(from, line, route.refused);
        return;
    }
    const auto m = parseTextMessage(line.mid(3));
    QList<SimStation*> receivers = route.to;
    // Bay lines: an offer opens a negotiation between the two stations; only they may settle it.
    QString aircraft;
    if (m && textAddressKind(m->to) == TextAddress::Private) {
        switch (BayLedger::kindOf(m->text, &aircraft)) {
        case BayLedger::Kind::Offer:
            for (SimStation* to : std::as_const(receivers))
                bay_.offered(from->callsign, to->callsign, aircraft);
            break;
        case BayLedger::Kind::Settle:
            // Only receivers with a matching offer on record stay. If none is left, the answer is
            // dropped instead of passed on.
            receivers.removeIf([&](SimStation* to) { return !bay_.settle(from->callsign, to->callsign, aircraft); });
            if (receivers.isEmpty()) {
                drop(from, line, "bay answer from a station the entry is not with");
                return;
            }
            break;
        case BayLedger::Kind::None:
            break;
        }
    }
    for (SimStation* to : std::as_const(receivers)) {
        // The timer below keeps the call sign and not the pointer, because the pilot may be gone
        // when it fires.
        const QString call = to->callsign;
        sendTo(to, line);
        // A simulated pilot called on its frequency reads back a moment later.
        if (m && to->kind == SimStation::Kind::Pilot) {
            const QString readback = pilotReadback(*to, *m);
            if (!readback.isEmpty())
                QTimer::singleShot(kReadbackMs, this, [this, call, readback] {
                    // Goes through receive() as if the pilot had sent it, so the readback is
                    // checked and routed like other text.
                    if (SimStation* pilot = station(call))
                        receive(pilot, readback);
                });
        }
    }
}

void SimServer::onQuery(SimStation* from, const QString& line)
{
    const auto q = parseClientQuery(line.mid(3));
    if (!q) {
        drop(from, line, "malformed query");
        return;
    }
    const QString kind = q->kind.trimmed();
    // Of the queries addressed to the server itself only FP gets an answer here. An unknown pilot
    // or one without a plan gives no reply at all.
    if (q->to.trimmed().compare(kServer, Qt::CaseInsensitive) == 0) {
        if (kind == QLatin1String("FP")) {
            SimStation* pilot = station(fieldAt(q->data, 0).trimmed());
            if (pilot && pilot->kind == SimStation::Kind::Pilot && !pilot->flightPlan.isEmpty())
                sendTo(from, flightPlanLine(pilot->flightPlan));
        }
        return;
    }
    const QueryAnswer a = answerQuery(*from, station(q->to.trimmed()), *q);
    if (a.refused) {
        drop(from, line, a.refused);
        return;
    }
    for (const QString& reply : a.replies)
        sendTo(from, reply);
    if (a.relayTo) {
        // Noted before the query goes out: an in-process station could answer during the delivery,
        // and onReply() drops replies to queries it does not know.
        relayed_.opened(from->callsign, a.relayTo->callsign, kind);
        sendTo(a.relayTo, line);
    }
}

void SimServer::onReply(SimStation* from, const QString& line)
{
    // Only the answer to a query passed on, and only to its asker.
    const auto r = parseClientReply(line.mid(3));
    if (!r)
        return;
    SimStation* to = station(r->to.trimmed());
    // The reply must match a relayed query by answering station, asker and kind, so a station
    // cannot send unasked replies to others.
    if (!to || to == from || !relayed_.answered(from->callsign, to->callsign, r->kind)) {
        drop(from, line, "reply to no open query");
        return;
    }
    sendTo(to, line);
}

void SimServer::onAtis(SimStation* from, const QString& line, bool clear)
{
    if (clear) {
        from->atis.clear();
        return;
    }
    // The line may itself hold ":".
    const auto published = parseAtisLine(line.mid(3));
    if (!published || published->calls.compare(from->callsign, Qt::CaseInsensitive) != 0)
        return;
    // Lines are added one at a time and those beyond the limit are ignored. A client replacing its
    // text has to send "#AC" first, or the new lines follow the old ones.
    if (from->atis.size() < options_.maxAtisLines)
        from->atis << published->line;
}

void SimServer::onMetarRequest(SimStation* from, const QString& line)
{
    const auto request = parseMetarRequest(line.mid(2));
    const QString metar = request ? metar_.value(request->station) : QString();
    // A malformed request and a station without a stored report end the same way, without a reply.
    if (metar.isEmpty())
        return;
    sendTo(from, formatMetarReply({ from->callsign, metar }));
}

} // namespace kelm::sim
