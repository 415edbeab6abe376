#pragma once
// Wires the communications state and the sound cues to the session, the traffic table, the
// profile and the radar. Returns the reference downloads' job, started at start-up.
namespace kelm {

class Client;
class ReferenceJob;
ReferenceJob* linkCommsToClient(Client& c);

} // namespace kelm
