#pragma once
// The composition root of a session: it creates the state owner of each subsystem and wires them
// together. It lives on the GUI thread; the main window owns one Client, and tool windows reach
// the owners they show through its accessors. Client holds no state of its own.
//
// A subsystem adds its state owner in three steps: a QObject in its own folder that holds the
// state and emits its own signals (like ProfileState, SectorState), a member and an accessor
// here, and its wiring in the constructor (client.cpp), where every hook it offers or needs is set
// or is listed as not available (hookcheck.h).
#include <QObject>
#include <QString>

#include "app/appshell.h"
#include "comms/atisstate.h"
#include "comms/commsstate.h"
#include "comms/soundcues.h"
#include "net/sessionrecorder.h"
#include "net/tcpsession.h"
#include "profile/profilestate.h"
#include "radar/viewstate.h"
#include "sector/sectorstate.h"
#include "traffic/traffichub.h"
#include "weather/weatherstate.h"

namespace kelm {

class ReferenceJob;

class Client : public QObject {
    Q_OBJECT
public:
    explicit Client(QObject* parent = nullptr);
    ~Client() override;

    // The shared information box (through the shell).
    void FSHOWMESSAGE(const QString& message, const QString& title) { shell_.FSHOWMESSAGE(message, title); }

    // Application shell: folders, deployment, the clock tick's flags, start-up steps.
    AppShell& shell() { return shell_; }
    const AppShell& shell() const { return shell_; }
    // Profile, preferences, colour scheme, sound files, password store (src/profile).
    ProfileState& profile() { return profile_; }
    const ProfileState& profile() const { return profile_; }
    // The loaded sector, its frequencies, the reference lists and the loader (src/sector).
    SectorState& sector() { return sector_; }
    const SectorState& sector() const { return sector_; }
    // The network session: connection, sign-on, line protocol and LCONNECTED (src/net). Every
    // feature sends with session().send(line) and registers its handlers on PANTCPDATA.
    TcpSession& session() { return session_; }
    const TcpSession& session() const { return session_; }
    // Records the session's lines to a file (the menu's RECORD, --record FILE).
    SessionRecorder& recorder() { return recorder_; }
    // The traffic table ATRAF, its refresh pass and blink phases (src/traffic).
    TrafficHub& traffic() { return traffic_; }
    const TrafficHub& traffic() const { return traffic_; }
    // Panes, chats, the ATC list, the supervisor texts and examiners (src/comms).
    CommsState& comms() { return comms_; }
    const CommsState& comms() const { return comms_; }
    SoundCues& sounds() { return sounds_; }
    // The reference downloads started at start-up (null until the first start-up step).
    ReferenceJob* referenceJob() const { return referenceJob_; }
    // The main radar view: its transform, mouse, measuring lines, areas and repaint (src/radar).
    RadarViewState& view() { return view_; }
    const RadarViewState& view() const { return view_; }
    // The METAR list and its download (src/weather), and the station's ATIS (src/comms).
    WeatherState& weather() { return weather_; }
    const WeatherState& weather() const { return weather_; }
    AtisState& atis() { return atis_; }
    const AtisState& atis() const { return atis_; }

private:
    // Declaration order is construction order: the session keeps a pointer to the profile's
    // connection record, and every hook reaches owners declared before it.
    AppShell shell_;
    ProfileState profile_;
    SectorState sector_;
    TcpSession session_{&profile_.RCPROF.RCON};
    SessionRecorder recorder_{session_};
    TrafficHub traffic_;
    CommsState comms_;
    SoundCues sounds_{profile_.RCSND};
    ReferenceJob* referenceJob_ = nullptr;
    RadarViewState view_;
    WeatherState weather_;
    AtisState atis_{profile_.RCPROF.RAT};
};

} // namespace kelm
