#pragma once
// Connects the profile operations to the client's sector: a loaded profile loads its sector file
// (or re-parses it unrotated), the airport choices go into the saved profile, the settings screen
// rebuilds the runway lines, and the chooser's pick applies the airport choices.
namespace kelm {

class Client;

// Fills client.profile().profileLinks from RSECTOR and the sector loader. The Client does this once.
void linkProfileToSector(Client& client);

} // namespace kelm
