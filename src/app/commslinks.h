#pragma once
// Wires the communications state and the sound cues to the session, the traffic table, the
// profile and the radar.
namespace kelm {

class Client;
void linkCommsToClient(Client& c);

} // namespace kelm
