#include "app/hookcheck.h"

#include <QDebug>

#include "app/client.h"

namespace kelm {

QList<HookState> wiringHooks(const Client& client)
{
    const ProfileLinks& profile = client.profile().profileLinks;
    const TcpSessionHooks& net = client.session().hooks();
    const TrafficHooks& traffic = client.traffic().env.hooks;
    const WeatherLinks& weather = client.weather().links();
    const CommsEnv& comms = client.comms().env;
    const AtisLinks& atis = client.atis().links();
    const auto hook = [](const char* name, bool set, const char* planned = "") {
        return HookState{QString::fromLatin1(name), set, QString::fromLatin1(planned)};
    };
    return {
        hook("shell.loadProfileHook", bool(client.shell().loadProfileHook)),
        hook("shell.clockAtisHook", bool(client.shell().clockAtisHook)),
        hook("shell.updateDownloadHook", bool(client.shell().updateDownloadHook),
             "the program update"),
        hook("profile.sectorLoaded", bool(profile.sectorLoaded)),
        hook("profile.loadSector", bool(profile.loadSector)),
        hook("profile.reparseSector", bool(profile.reparseSector)),
        hook("profile.airportChoices", bool(profile.airportChoices)),
        hook("profile.rebuildRunwayLines", bool(profile.rebuildRunwayLines)),
        hook("profile.profilePicked", bool(profile.profilePicked)),
        hook("profile.setCommFrequencies", bool(profile.setCommFrequencies)),
        hook("session.sectorLoaded", bool(net.sectorLoaded)),
        hook("session.positionFrequency", bool(net.positionFrequency)),
        hook("session.hasPositionFrequencies", bool(net.hasPositionFrequencies)),
        hook("session.centreOnAirport", bool(net.centreOnAirport)),
        hook("session.centrePoint", bool(net.centrePoint)),
        hook("session.visibilityRange", bool(net.visibilityRange)),
        hook("session.setRadarRanges", bool(net.setRadarRanges)),
        hook("session.isExaminer", bool(net.isExaminer)),
        hook("session.openUrl", bool(net.openUrl)),
        hook("traffic.removeAtc", bool(traffic.removeAtc)),
        hook("traffic.agedAtc", bool(traffic.agedAtc)),
        hook("traffic.clearGates", bool(traffic.clearGates)),
        hook("traffic.occupyGates", bool(traffic.occupyGates)),
        hook("traffic.gatesRefreshed", bool(traffic.gatesRefreshed)),
        hook("traffic.qdmFollow", bool(traffic.qdmFollow)),
        hook("traffic.conflictSound", bool(traffic.conflictSound)),
        hook("traffic.reportTaken", bool(traffic.reportTaken),
             "traffic manager strips and the exam record"),
        hook("traffic.tableChanged", bool(traffic.tableChanged)),
        hook("traffic.repaint", bool(traffic.repaint)),
        hook("traffic.flightPlanTaken", bool(traffic.flightPlanTaken)),
        hook("traffic.infoRequestPlan", bool(traffic.infoRequestPlan),
             "the supervisor's information requests"),
        hook("traffic.airlineName", bool(traffic.airlineName)),
        hook("traffic.send", bool(client.traffic().env.send)),
        hook("weather.airports", bool(weather.airports)),
        hook("weather.connected", bool(weather.connected)),
        hook("weather.callsign", bool(weather.callsign)),
        hook("weather.send", bool(weather.send)),
        hook("comms.send", bool(comms.send)),
        hook("comms.selectedCalls", bool(comms.selectedCalls)),
        hook("comms.metarLine", bool(comms.metarLine)),
        hook("comms.trafficNameReply", bool(comms.trafficNameReply)),
        hook("atis.callsign", bool(atis.callsign)),
        hook("atis.facility", bool(atis.facility)),
        hook("atis.voiceName", bool(atis.voiceName)),
        hook("atis.send", bool(atis.send)),
        hook("atis.hasAirports", bool(atis.hasAirports)),
        hook("atis.airport", bool(atis.airport)),
    };
}

QStringList unsetHooks(const Client& client)
{
    QStringList unset;
    for (const HookState& h : wiringHooks(client))
        if (!h.set && h.planned.isEmpty())
            unset.append(h.name);
    return unset;
}

// Planned windows that nothing in the program opens yet, so they have no hook to leave unset:
// the right press on a target, a press on a label's clearance field, the supervisor's lists and a
// procedure's double click change the state these windows will show, and nothing more.
const char* const kPlannedWindows[] = {
    "the traffic context window",
    "the quick clearance window",
    "the supervisor's wallop, bay and station-details screens",
    "the traffic manager's waypoint box (a procedure's double click on the airports screen)",
};

QStringList unavailableFeatures(const Client& client)
{
    QStringList features;
    for (const char* w : kPlannedWindows)
        features.append(QString::fromLatin1(w));
    for (const HookState& h : wiringHooks(client))
        if (!h.set && !h.planned.isEmpty() && !features.contains(h.planned))
            features.append(h.planned);
    return features;
}

void reportUnsetHooks(const Client& client)
{
    for (const QString& name : unsetHooks(client))
        qWarning().noquote() << "wiring: hook" << name << "is not set: its feature does nothing";
    const QStringList planned = unavailableFeatures(client);
    if (!planned.isEmpty())
        qInfo().noquote() << "wiring: not available in this build:" << planned.join(QStringLiteral("; "));
}

} // namespace kelm
