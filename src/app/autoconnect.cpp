#include "app/autoconnect.h"

#include "app/client.h"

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
    connect(&client.sectorLoader(), &SectorLoader::finished, this, [this](bool ok) {
        if (ok && !done_)
            tryConnect();
    });
    connect(&client.net, &TcpSession::connectFailed, this, [this] {
        if (!done_ && attemptsLeft_ > 0)
            retry_.start();
    });
    connect(&client.net, &TcpSession::registered, this, [this] { done_ = true; });
}

void AutoConnect::tryConnect()
{
    if (done_ || client_.net.LCONNECTED || client_.net.state() != TcpSession::State::Disconnected)
        return;
    --attemptsLeft_;
    oConnection& con = client_.net.RCON;
    if (con.CPASSW.isEmpty())
        con.CPASSW = password_;
    if (con.CADDR.isEmpty()) {
        const auto servers = client_.RDEPLOY.defaultServers();
        if (!servers.isEmpty()) {
            con.CADDRNM = servers.first().first;
            con.CADDR = servers.first().second;
        }
    }
    client_.net.connectToServer();
}

} // namespace kelm
