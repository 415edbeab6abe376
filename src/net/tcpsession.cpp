#include "net/tcpsession.h"

#include <QDebug>
#include <QTime>

#include "net/protocollog.h"
#include "net/ratings.h"
#include "net/clientquery.h"
#include "net/atisline.h"
#include "net/clientversion.h"
#include "net/fields.h"
#include "net/servererror.h"
#include "net/signon.h"
#include "net/signonfields.h"
#include "net/stationreport.h"
#include "net/textmessage.h"

namespace kelm {

TcpSession::TcpSession(oConnection* record, QObject* parent)
    : QObject(parent)
    , RCON(record ? *record : ownRecord_)
    , clTCP_(this)
    , facts_(currentSystemFacts())
    , logLines_(qEnvironmentVariableIsSet("KELM_NET_LOG"))
{
    clTCP_.setLineSink([this](const QString& line) { takeLine(line); });
    connect(&clTCP_, &LineConnection::connected, this, &TcpSession::clTCPConnected);
    connect(&clTCP_, &LineConnection::disconnected, this, &TcpSession::clTCPDisconnected);
    connect(&clTCP_, &LineConnection::connectFailed, this, [this](const QString& reason) {
        setState(State::Disconnected);
        const QString host = RCON.CADDR.isEmpty() ? QStringLiteral("127.0.0.1") : RCON.CADDR;
        emit connectFailed(tr("Could not connect to %1 (port %2): %3").arg(host).arg(RCON.PORT).arg(reason));
    });

    tmrTCPRefrPos_.setInterval(500);
    signOnTimer_.setSingleShot(true);
    signOnTimer_.setInterval(kSignOnTimeoutMs);
    connect(&signOnTimer_, &QTimer::timeout, this, &TcpSession::signOnTimedOut);
    connect(&tmrTCPRefrPos_, &QTimer::timeout, this, &TcpSession::tmrTCPRefrPosTimer);

    PANTCPDATA.registerHandler(QStringLiteral("!S"), [this](const QString& t) { PANTCPSIGN(t); });
    PANTCPDATA.registerHandler(QStringLiteral("!R"), [this](const QString& t) { PANTCPREG(t); });
    PANTCPDATA.registerHandler(QStringLiteral("$ER"), [this](const QString& t) { PANTCPERR(t); });
    PANTCPDATA.registerHandler(QStringLiteral("$CQ"), [this](const QString& t) { PANTCPREQ(t); });
}

TcpSession::~TcpSession()
{
    clTCP_.disconnect(this);
}

void TcpSession::setState(State s)
{
    if (state_ == s)
        return;
    state_ = s;
    emit stateChanged(s);
}

void TcpSession::setConnected(bool on)
{
    if (LCONNECTED == on)
        return;
    LCONNECTED = on;
    emit connectedChanged(on);
}

void TcpSession::connectToServer()
{
    if (LCONNECTED || clTCP_.isConnecting())
        return;
    const QString host = RCON.CADDR.isEmpty() ? QStringLiteral("127.0.0.1") : RCON.CADDR;
    const quint16 port = RCON.PORT > 0 && RCON.PORT <= 65535 ? quint16(RCON.PORT) : quint16(6809);
    // The last gate for every source of the fields (dialog, profile, environment): a ":" or line
    // break would shift the sign-on line's fields.
    if (const QString problem = signOnFieldProblem(RCON); !problem.isEmpty()) {
        emit connectFailed(problem);
        return;
    }
    setState(State::Connecting);
    emit connecting();
    clTCP_.connectToHost(host, port);
}

void TcpSession::disconnectFromServer()
{
    reconnector_.cancel();
    closeSession();
}

void TcpSession::closeSession()
{
    signOnTimer_.stop();
    const bool wasOpen = LCONNECTED;
    setConnected(false);
    if (clTCP_.isConnecting()) {
        clTCP_.abort();
        setState(State::Disconnected);
    } else {
        clTCP_.close();
    }
    if (!wasOpen && state_ != State::Disconnected)
        setState(State::Disconnected);
    emit listsCleared();
}

void TcpSession::send(const QString& line)
{
    // The session builds its own sign-on and masks it by value (clTCPConnected); a "#AA" line
    // handed in from elsewhere is still masked, by its fields.
    sendLine(line, redactForLog(line));
}

void TcpSession::sendLine(const QString& line, const QString& shown)
{
    // Every reader below (log, KELM_NET_LOG, inspector, recording) sees only `shown`.
    log_.append('>', shown);
    if (logLines_)
        qInfo().noquote() << "net >" << shown;
    if (receivers(SIGNAL(lineSent(QString))) > 0)
        emit lineSent(shown);
    clTCP_.send(line);
}

void TcpSession::takeLine(const QString& line)
{
    log_.append('<', line);
    if (logLines_)
        qInfo().noquote() << "net <" << line;
    emit lineReceived(line);
    if (PANTCPDATA.route(line) != TcpDispatcher::Outcome::Unhandled || !log_.countUnhandled(line))
        return;
    // Once per prefix and session; the inspector's status line keeps the running count.
    const QString prefix = linePrefix(line);
    const QString note = QStringLiteral("no handler for \"%1\" lines: this first one is shown, the rest are counted").arg(prefix);
    log_.append('!', redactForLog(line).left(200) + QStringLiteral("  -- ") + note);
    qWarning().noquote() << QStringLiteral("net: %1 (first: %2)").arg(note, redactForLog(line).left(200));
}

void TcpSession::clTCPConnected()
{
    // The controller's airport becomes the centre point (the last matching airport line wins).
    if (hooks_.centreOnAirport)
        hooks_.centreOnAirport(RCON.CALLS.left(4));
    log_.resetUnhandled(); // every session says once what it cannot handle
    NRATE = 0;
    CRATE.clear();
    PUBIP.clear();
    CINFOTEXT.clear();
    const oSignOnLine signOn = signOnFromConnection(RCON);
    sendLine(formatSignOn(signOn), formatSignOnForLog(signOn));
    signOnTimer_.start();
    tmrTCPRefrPos_.setInterval(kFirstReportMs);
    tmrTCPRefrPos_.start();
    setConnected(true);
    setState(State::SigningOn);
    emit connected();
    if (RCON.LVOICE && RCON.NFACILITY > 0 && hooks_.openUrl) {
        const QUrl url = voiceUrl(RCON);
        if (url.isValid())
            hooks_.openUrl(url);
    }
}

void TcpSession::signOnTimedOut()
{
    if (state_ != State::SigningOn)
        return;
    const QString host = RCON.CADDR.isEmpty() ? QStringLiteral("127.0.0.1") : RCON.CADDR;
    const int seconds = (signOnTimer_.interval() + 999) / 1000;
    disconnectFromServer();
    emit connectFailed(tr("%1 (port %2) took the connection but did not answer the sign-on within %n s; "
                          "the connection was closed. Try again later or choose another server.", nullptr, seconds)
                           .arg(host).arg(RCON.PORT));
}

void TcpSession::clTCPDisconnected()
{
    signOnTimer_.stop();
    // Lost while still marked connected (the server or the network closed it): the same step as
    // the controller's disconnect, then the session connects again by itself.
    const bool lost = LCONNECTED;
    const bool wasRegistered = state_ == State::Registered;
    if (lost)
        closeSession();
    setConnected(false);
    tmrTCPRefrPos_.stop();
    setState(State::Disconnected);
    const QString mm = QTime::currentTime().toString(QStringLiteral("mm"));
    emit disconnected(QStringLiteral("KELM ATC (") + mm + QStringLiteral(")> ") + RCON.CALLS
        + QStringLiteral(" disconnected.."));
    if (lost && reconnector_.active()) {
        reconnector_.lost(); // dropped again before the sign-on was through: wait longer
    } else if (lost && wasRegistered) {
        // A working session was cut: connect again by itself. A sign-on the server refused and
        // closed is not retried (the information box already says why).
        reconnector_.lost();
        const QString server = RCON.CADDRNM.isEmpty() ? RCON.CADDR : RCON.CADDRNM;
        emit connectionLost(tr("The connection to %1 was lost.\n\nKELM ATC connects again by itself "
                               "with the same sign-on; DISCONNECT stops it.")
                                .arg(server.isEmpty() ? QStringLiteral("the server") : server));
    }
}

void TcpSession::PANTCPSIGN(const QString& text)
{
    const oServerIdent s = parseServerIdent(text);
    oSignOnCheck c;
    c.CALLS = RCON.CALLS;
    c.token = s.addressee == RCON.CALLS ? s.token : QString();
    c.version = clientVersionText();
    send(formatSignOnCheck(c));
    send(formatAtisClear(RCON.CALLS));
}

void TcpSession::PANTCPREG(const QString& text)
{
    oRegistration r = parseRegistration(text);
    if (r.addressee != RCON.CALLS)
        r = oRegistration {};
    RCON.NSUP = r.supervisorLevel;
    NRATE = r.rating;
    CRATE = FATCRAT(NRATE).left(3);
    PUBIP = r.publicAddress.left(20);
    CINFOTEXT = buildInfoText(RCON, PUBIP, facts_);
    registeredRange_ = FFACILITYTORANGE(RCON.NFACILITY, RCON.NSUP);
    if (hooks_.setRadarRanges)
        hooks_.setRadarRanges(registeredRange_);
    LISEXAM = hooks_.isExaminer ? hooks_.isExaminer(RCON.CVID) : false;
    signOnTimer_.stop();
    // The voice line stands for the ATIS until the station's own is published: it goes first,
    // so that an ATIS published on registered() (it starts with its own "#AC") replaces it.
    send(formatAtisClear(RCON.CALLS));
    send(formatAtisLine(RCON.CALLS, RCON.CADDRVCNM + QLatin1Char('/') + RCON.CALLS));
    setState(State::Registered);
    emit registered();
}

void TcpSession::PANTCPERR(const QString& text)
{
    const auto e = parseServerError(text);
    if (!e)
        return;
    emit serverError(e->text1 + QStringLiteral("\n\n") + e->text2, isShownServerError(e->code));
}

void TcpSession::PANTCPREQ(const QString& text)
{
    const auto q = parseClientQuery(text);
    if (!q || q->to != RCON.CALLS || q->kind != QLatin1String("INF"))
        return;
    send(formatTextMessage({ RCON.CALLS, q->from, CINFOTEXT }));
}

QString TcpSession::stationReportLine() const
{
    oStationReport r;
    r.CALLS = RCON.CALLS;
    r.CFREQX = RCON.CFREQ1X.isEmpty() ? networkFrequencyForm(RCON.CFREQ1) : RCON.CFREQ1X;
    r.NFACILITY = RCON.NFACILITY;
    r.range = hooks_.visibilityRange ? hooks_.visibilityRange() : registeredRange_;
    if (hooks_.centrePoint) {
        const StationPoint p = hooks_.centrePoint();
        r.lat = p.lat;
        r.lon = p.lon;
    }
    return formatStationReport(r);
}

void TcpSession::tmrTCPRefrPosTimer()
{
    if (!LCONNECTED) {
        tmrTCPRefrPos_.stop();
        return;
    }
    send(stationReportLine());
    if (tmrTCPRefrPos_.interval() < kReportMs) {
        tmrTCPRefrPos_.setInterval(kReportMs);
        emit firstStationReport();
    }
}

} // namespace kelm
