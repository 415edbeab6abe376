/*
 * Carries out a press of the connect button and chooses its caption. One press does one thing: ask
 * for a sector, end the current session, or run the dialog and start connecting.
 */
#include "net/ui/connectstep.h"

#include "app/client.h"
#include "net/ui/tfconnect.h"

namespace kelm {

ConnectStep lblMnuCONMouseDown(Client& client, TfConnect& dialog)
{
    TcpSession& net = client.session();
    if (net.hooks().sectorLoaded && !net.hooks().sectorLoaded()) {
        client.shell().requestSectorChooser();
        return ConnectStep::SectorChooser;
    }
    // An attempt under way or a pending reconnect counts as a session too, so the press stops it
    // instead of opening the dialog.
    if (net.LCONNECTED || net.state() != TcpSession::State::Disconnected || net.reconnector().active()) {
        net.disconnectFromServer();
        return ConnectStep::Disconnected;
    }
    // Defaults go in only while the list is empty, so existing entries are kept and repeated
    // presses add no duplicates.
    if (net.ASERVER.isEmpty()) {
        for (const auto& [name, address] : client.shell().RDEPLOY.defaultServers())
            net.ASERVER.append(oServer { name, address, 0 });
    }
    dialog.setServerLists(net.ASERVER, net.AVCSERVER);
    dialog.setFrequencyLookup(net.hooks().positionFrequency,
        net.hooks().positionFrequency && net.hooks().hasPositionFrequencies && net.hooks().hasPositionFrequencies());
    // Saved first because the dialog works on the session's own record.
    const QString before = net.RCON.CFREQ1;
    if (!dialog.ask(net.RCON))
        return ConnectStep::Cancelled;
    if (net.RCON.CFREQ1 != before)
        emit net.primaryFrequencyChanged(net.RCON.CFREQ1);
    net.connectToServer();
    return ConnectStep::Connecting;
}

QString connectCaption(const Client& client)
{
    // While reconnecting by itself the button stops it.
    return client.session().LCONNECTED || client.session().reconnector().active() ? QStringLiteral("DISCONNECT")
                                                                       : QStringLiteral("CONNECT");
}

} // namespace kelm
