/*
 * Ties the network session to the rest of the client in two directions. Through the hooks the
 * session asks for sector and preference values or has them changed; through its signals the
 * client shows messages, repaints the radar and copies session results into the profile. The
 * lambdas hold the client by reference, so it must outlive the hooks. Run it once per client: a
 * second run would connect each signal again and repeat its effects.
 */
#include "app/sessionlinks.h"

#include <algorithm>

#include "app/client.h"

namespace kelm {

void linkSessionToClient(Client& c)
{
    TcpSession& net = c.session();
    TcpSessionHooks& h = net.hooks();
    h.sectorLoaded = [&c] { return !c.sector().RSECTOR.CFILE.isEmpty(); };
    h.centreOnAirport = [&c](const QString& code) {
        // The search runs to the end, so of several entries with the same code the last wins. An
        // unknown code leaves the centre point as it was.
        qsizetype found = -1;
        for (qsizetype i = 0; i < c.sector().RSECTOR.LAIRP.size(); ++i)
            if (c.sector().RSECTOR.LAIRP[i].CDESC == code)
                found = i;
        if (found < 0)
            return;
        c.sector().RSECTOR.LCTRPNT = c.sector().RSECTOR.LAIRP.at(found);
        c.view().requestRadarRepaint();
    };
    h.centrePoint = [&c] { return StationPoint { c.sector().RSECTOR.LCTRPNT.FRGEO.LAT, c.sector().RSECTOR.LCTRPNT.FRGEO.LON }; };
    // The larger of the two ranges counts: 60 and 100 give 100.
    h.visibilityRange = [&c] { return std::max(c.profile().RCPREF.NRDRRNGH, c.profile().RCPREF.NRDRRNGHPR); };
    h.setRadarRanges = [&c](int range) {
        c.profile().RCPREF.NRDRRNGH = range;
        c.profile().RCPREF.NRDRRNGHPR = range;
        c.profile().notifyPreferencesChanged();
    };
    // The last entry for the position wins; an unknown position gives an empty string.
    h.positionFrequency = [&c](const QString& position) {
        QString freq;
        for (const oATCFreq& f : std::as_const(c.sector().AATCFREQ))
            if (f.CPOS == position)
                freq = f.CFREQ;
        return freq;
    };
    h.hasPositionFrequencies = [&c] { return !c.sector().AATCFREQ.isEmpty(); };

    QObject::connect(&net, &TcpSession::connectFailed, &c, [&c](const QString& message) {
        // While reconnecting by itself a failed attempt is only the caption's next countdown.
        if (!c.session().reconnector().active())
            c.FSHOWMESSAGE(message, QStringLiteral("ERROR"));
    });
    QObject::connect(&net, &TcpSession::connectionLost, &c,
        [&c](const QString& message) { c.FSHOWMESSAGE(message, QStringLiteral("CONNECTION")); });
    // Signed on again by the reconnection: the loss no longer holds.
    QObject::connect(&net, &TcpSession::registered, &c, [&c] { c.shell().withdrawMessage(QStringLiteral("CONNECTION")); });
    // The text is kept for every server error, but the flag is raised only for one marked as
    // shown, and a later unmarked error doesn't lower it.
    QObject::connect(&net, &TcpSession::serverError, &c, [&c](const QString& text, bool shown) {
        c.shell().CERRMSG = text;
        if (shown)
            c.shell().LERRMSG = true; // the clock tick shows it
    });
    QObject::connect(&net, &TcpSession::connectedChanged, &c, [&c] { c.view().requestRadarRepaint(); });
    // Only switches the flag on: with a facility of 0 it stays as the profile had it.
    QObject::connect(&net, &TcpSession::connected, &c, [&c] {
        if (c.session().RCON.NFACILITY > 0)
            c.profile().RCPROF.RAT.LATIS = true;
    });
    QObject::connect(&net, &TcpSession::registered, &c, [&c] {
        c.profile().RCPROF.NRATE = c.session().NRATE;
        c.profile().RCPROF.CRATE = c.session().CRATE;
        c.profile().RCPROF.PUBIP = c.session().PUBIP;
        c.profile().RCPROF.CINFOTEXT = c.session().CINFOTEXT;
        c.profile().RCPROF.LISEXAM = c.session().LISEXAM;
    });
    QObject::connect(&c.shell(), &AppShell::disconnectRequested, &net, &TcpSession::disconnectFromServer);
}

} // namespace kelm
