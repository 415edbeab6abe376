#include "app/weatherlinks.h"

#include "app/client.h"

namespace kelm {

namespace {

const oAirport* findAirport(const Client& c, const QString& icao)
{
    for (const oAirport& ap : c.sector().RSECTOR.AAIRP)
        if (ap.ICAO == icao)
            return &ap;
    return nullptr;
}

} // namespace

void linkWeather(Client& client)
{
    Client* c = &client;
    WeatherLinks w;
    w.airports = [c] { return &c->sector().RSECTOR.AAIRP; };
    w.connected = [c] { return c->session().LCONNECTED; };
    w.callsign = [c] { return c->profile().RCPROF.RCON.CALLS; };
    w.send = [c](const QString& line) { c->session().send(line); };
    c->weather().setLinks(w);

    AtisLinks a;
    a.callsign = [c] { return c->profile().RCPROF.RCON.CALLS; };
    a.facility = [c] { return int(c->profile().RCPROF.RCON.NFACILITY); };
    a.voiceName = [c] { return c->profile().RCPROF.RCON.CADDRVCNM; };
    a.send = [c](const QString& line) { c->session().send(line); };
    a.online = [c] { return c->session().state() == TcpSession::State::Registered; };
    a.hasAirports = [c] { return !c->sector().RSECTOR.AAIRP.isEmpty(); };
    a.airport = [c](const QString& icao) { return findAirport(*c, icao); };
    c->atis().setLinks(a);

    QObject::connect(&c->shell(), &AppShell::metarDownloadRequested, &c->weather(),
                     [c] { c->weather().startDownload(webUrl(c->shell().RDEPLOY.metarWeb, QStringLiteral("/metar.php"))); });
    QObject::connect(&c->weather(), &WeatherState::metarsChecked, c, [c] { c->view().requestRadarRepaint(); });
    QObject::connect(&c->weather(), &WeatherState::stationMetar, &c->atis(), &AtisState::stationMetar);
    c->session().PANTCPDATA.registerHandler(QStringLiteral("&D"), [c](const QString& text) { c->weather().PANTCPMETAR(text); });
    // ".WX" in the message line reads the downloaded METAR list.
    c->comms().env.metarLine = [c](const QString& station) { return c->weather().FGETMETAR(station); };
    // Answers to our ATIS requests: parsed by the ATIS owner and shown in the station's private
    // conversation of the communication box.
    c->session().PANTCPDATA.registerHandler(QStringLiteral("#AT"), [c](const QString& text) { c->atis().PANTCPATIS(text); });
    QObject::connect(&c->atis(), &AtisState::atisAnswer, &c->comms(), &CommsState::showAtisAnswer);
    // After every sign-on (also the automatic one after a loss) the composed ATIS goes out again.
    QObject::connect(&c->session(), &TcpSession::registered, &c->atis(), &AtisState::signedOn);
    QObject::connect(&c->atis(), &AtisState::notice, &c->comms(), &CommsState::addMessageLine);

    // The METARs are evaluated again whenever the airports they belong to may have changed.
    QObject::connect(&c->session(), &TcpSession::firstStationReport, &c->weather(), &WeatherState::PCHECKMETAR);
    QObject::connect(&c->sector().sectorLoader(), &SectorLoader::finished, &c->weather(), [c](bool ok) {
        if (ok)
            c->weather().PCHECKMETAR();
    });
    QObject::connect(&c->profile(), &ProfileState::profileLoaded, &c->weather(), &WeatherState::PCHECKMETAR);

    c->shell().clockAtisHook = [c] {
        const oATIS& at = c->profile().RCPROF.RAT;
        return oClockAtis { at.CICAO, at.CMTR, at.LTMA, at.CATISI, findAirport(*c, at.CICAO) != nullptr };
    };
}

} // namespace kelm
