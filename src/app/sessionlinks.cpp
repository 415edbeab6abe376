#include "app/sessionlinks.h"

#include <algorithm>

#include "app/client.h"

namespace kelm {

void linkSessionToClient(Client& c)
{
    TcpSession& net = c.net;
    TcpSessionHooks& h = net.hooks();
    h.sectorLoaded = [&c] { return !c.RSECTOR.CFILE.isEmpty(); };
    h.centreOnAirport = [&c](const QString& code) {
        qsizetype found = -1;
        for (qsizetype i = 0; i < c.RSECTOR.LAIRP.size(); ++i)
            if (c.RSECTOR.LAIRP[i].CDESC == code)
                found = i;
        if (found < 0)
            return;
        c.RSECTOR.LCTRPNT = c.RSECTOR.LAIRP.at(found);
        c.LPAINT = true;
    };
    h.centrePoint = [&c] { return StationPoint { c.RSECTOR.LCTRPNT.FRGEO.LAT, c.RSECTOR.LCTRPNT.FRGEO.LON }; };
    h.visibilityRange = [&c] { return std::max(c.RCPREF.NRDRRNGH, c.RCPREF.NRDRRNGHPR); };
    h.setRadarRanges = [&c](int range) {
        c.RCPREF.NRDRRNGH = range;
        c.RCPREF.NRDRRNGHPR = range;
        c.notifyPreferencesChanged();
    };
    h.positionFrequency = [&c](const QString& position) {
        QString freq;
        for (const oATCFreq& f : std::as_const(c.AATCFREQ))
            if (f.CPOS == position)
                freq = f.CFREQ;
        return freq;
    };
    h.hasPositionFrequencies = [&c] { return !c.AATCFREQ.isEmpty(); };

    QObject::connect(&net, &TcpSession::connectFailed, &c, [&c](const QString& message) {
        // While reconnecting by itself a failed attempt is only the caption's next countdown.
        if (!c.net.reconnector().active())
            c.FSHOWMESSAGE(message, QStringLiteral("ERROR"));
    });
    QObject::connect(&net, &TcpSession::connectionLost, &c,
        [&c](const QString& message) { c.FSHOWMESSAGE(message, QStringLiteral("CONNECTION")); });
    QObject::connect(&net, &TcpSession::serverError, &c, [&c](const QString& text, bool shown) {
        c.CERRMSG = text;
        if (shown)
            c.LERRMSG = true; // the clock tick shows it
    });
    QObject::connect(&net, &TcpSession::connectedChanged, &c, [&c](bool on) {
        c.LCONNECTED = on;
        c.LPAINT = true;
    });
    QObject::connect(&net, &TcpSession::connected, &c, [&c] {
        if (c.net.RCON.NFACILITY > 0)
            c.RCPROF.RAT.LATIS = true;
    });
    QObject::connect(&net, &TcpSession::registered, &c, [&c] {
        c.RCPROF.NRATE = c.net.NRATE;
        c.RCPROF.CRATE = c.net.CRATE;
        c.RCPROF.PUBIP = c.net.PUBIP;
        c.RCPROF.CINFOTEXT = c.net.CINFOTEXT;
        c.RCPROF.LISEXAM = c.net.LISEXAM;
    });
    QObject::connect(&c, &Client::disconnectRequested, &net, &TcpSession::disconnectFromServer);
}

} // namespace kelm
