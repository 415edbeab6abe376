#pragma once
// Wires the weather state and the ATIS owner into the client: the METAR download on the start-up
// and timer requests, the server's "&D" and "#AT" lines, the evaluations that other parts ask for
// (connect, sector loaded, profile opened), the ATIS re-publication on a new METAR of its airport
// and the clock line's METAR and information letter.
namespace kelm {

class Client;

void linkWeather(Client& client);

} // namespace kelm
