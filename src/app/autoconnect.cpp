/*
 * Signs on without the connect dialog once a sector has loaded. The constructor wires the sector
 * loader and a one-second single-shot timer to tryConnect(); a failed connect starts the timer,
 * and done_, set by a registration or a refused password, stops further tries. Each try fills the
 * session's connection record before it calls connectToServer().
 */
#include "app/autoconnect.h"

#include <cstdio>

#include "app/client.h"
#include "net/signonfields.h"

namespace kelm {

AutoConnect* AutoConnect::arm(Client& client, const QString& password, int attempts)
{
    return new AutoConnect(client, password, attempts);
}

AutoConnect::AutoConnect(Client& client, const QString& password, int attempts)
    : QObject(&client)
    , client_(client)
    , password_(password)
    , attemptsLeft_(attempts)
{
    retry_.setSingleShot(true);
    retry_.setInterval(1000);
    connect(&retry_, &QTimer::timeout, this, &AutoConnect::tryConnect);
    if (const QString problem = signOnFieldProblem({}, {}, password_, {}); !problem.isEmpty()) {
        // Refused where it enters: it would shift the sign-on line's fields.
        password_.clear();
        // With done_ set, the handlers connected below stay idle, so a refused password leads to
        // no attempt at all.
        done_ = true;
        const QString message = QStringLiteral("KELM_PASSWORD was not used. ") + problem;
        std::fprintf(stderr, "kelm-atc: %s\n", qPrintable(message));
        client.FSHOWMESSAGE(message, QStringLiteral("ERROR"));
    }
    connect(&client.sector().sectorLoader(), &SectorLoader::finished, this, [this](bool ok) {
        if (ok && !done_)
            tryConnect();
    });
    connect(&client.session(), &TcpSession::connectFailed, this, [this] {
        if (!done_ && attemptsLeft_ > 0)
            retry_.start();
    });
    connect(&client.session(), &TcpSession::registered, this, [this] { done_ = true; });
}

void AutoConnect::tryConnect()
{
    TcpSession& net = client_.session();
    // A retry may fire after a connection was made by other means; it then returns without using
    // up an attempt.
    if (done_ || net.LCONNECTED || net.state() != TcpSession::State::Disconnected)
        return;
    // With the default 5, the first try leaves 4 and the fifth leaves 0, after which a failed
    // connect no longer starts the timer.
    --attemptsLeft_;
    oConnection& con = net.RCON;
    // A password already in the record wins over the one given to arm().
    if (con.CPASSW.isEmpty())
        con.CPASSW = password_;
    if (net.ASERVER.isEmpty()) {
        for (const auto& [name, address] : client_.shell().RDEPLOY.defaultServers())
            net.ASERVER.append(oServer { name, address, 0 });
    }
    // The same fields as the connect dialog would set: facility, voice name, server, frequency.
    const QString frequency = net.hooks().positionFrequency ? net.hooks().positionFrequency(con.CALLS) : QString();
    if (PSETSIGNON(con, signOnChoiceOf(con, net.ASERVER, net.AVCSERVER, frequency)))
        emit net.primaryFrequencyChanged(con.CFREQ1);
    net.connectToServer();
}

} // namespace kelm
