#include "app/client.h"

#include "app/commslinks.h"
#include "app/profileops.h"
#include "app/sectorlink.h"
#include "app/sessionlinks.h"
#include "app/weatherlinks.h"
#include "comms/referencejob.h"
#include "sector/prefix.h"

namespace kelm {

Client::Client(QObject* parent)
    : QObject(parent)
{
    TrafficEnv& env = traffic_.env;
    env.RSECTOR = &sector_.RSECTOR;
    env.RCPREF = &profile_.RCPREF;
    env.RCPROF = &profile_.RCPROF;
    env.hooks.airlineName = [this](const QString& code) { return FGETPREFIX(sector_.APREFIX, code); };

    // What the user can act on, from every owner, goes to the one information box.
    connect(&profile_, &ProfileState::messageRequested, &shell_, &AppShell::FSHOWMESSAGE);
    connect(&sector_.sectorLoader(), &SectorLoader::failed, &shell_,
            [this](const QString& message) { shell_.FSHOWMESSAGE(message, QStringLiteral("ERROR")); });
    connect(&recorder_, &SessionRecorder::failed, &shell_,
            [this](const QString& message) { shell_.FSHOWMESSAGE(message, QStringLiteral("ERROR")); });

    // Profile: the start-up loads "last.ini"'s profile and applies the built-in defaults first.
    shell_.loadProfileHook = [this](const QString& path) { return FLDPROF(*this, path); };
    connect(&shell_, &AppShell::defaultsRequested, this, [this] { applyBuiltInDefaults(*this); });
    linkProfileToSector(*this);
    sector_.sectorLoader().setSectorDir([this] { return shell_.RKELCPR.CSECDIR; });

    linkSessionToClient(*this);
    traffic_.attach(session_);
    referenceJob_ = linkCommsToClient(*this); // after the traffic: the ATC list takes "$CR" and hands pilot names on
    linkWeather(*this);
}

Client::~Client() = default;

} // namespace kelm
