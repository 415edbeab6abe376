#pragma once
// What loading and saving a profile needs from other subsystems, as plain callbacks set by whoever
// owns those (the sector loader, the communication box). An unset callback means "not there":
// no sector loaded, nothing to rebuild.
#include <functional>

#include <QString>

namespace kelm {

struct ProfileLinks {
    // A sector is loaded (saving a profile needs one).
    std::function<bool()> sectorLoaded;
    // Switch to another sector file: empty the traffic and ATC lists, read the file and build its
    // drawing at `rotation` (degrees). True when the file was read.
    std::function<bool(const QString& path, int rotation)> loadSector;
    // Rebuild the drawing of the loaded sector at `rotation` (the rotation changed, the file did not).
    std::function<void(int rotation)> reparseSector;
    // The "ICAOCtr" value of the loaded airports (code and four ":1"/":0" choices, then ";").
    std::function<QString()> airportChoices;
    // Rebuild the runway centre lines and vectoring lines from the preferences.
    std::function<void()> rebuildRunwayLines;
    // After a profile was picked in the chooser: clear the runways' arrival and departure flags,
    // apply the profile's airport choices (CIN) and evaluate the METARs again.
    std::function<void()> profilePicked;
    // Derive the network forms of the frequencies.
    std::function<void()> setCommFrequencies;
};

} // namespace kelm
