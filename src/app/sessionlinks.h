#pragma once
// Links the network session to the rest of the Client: the sector (centre point, airport on
// connect, position frequencies), the preferences (radar ranges), the profile (what the
// registration grants, the ATIS switched on at connect) and the shell's flags.
namespace kelm {

class Client;

void linkSessionToClient(Client& client);

} // namespace kelm
