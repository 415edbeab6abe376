#pragma once
// What loading and saving a profile needs from other subsystems, as plain callbacks set by whoever
// owns those (the sector loader, the communication box). An unset callback means "not there":
// no sector loaded, nothing to rebuild.
#include <functional>

#include <QString>

#include "geo/hooklist.h"

namespace kelm {

// name, signature, the planned feature that sets it ("" when built: the wiring must set it)
#define KELM_PROFILE_LINKS(X)                                                                                          \
    /* A sector is loaded (saving a profile needs one). */                                                            \
    X(sectorLoaded, bool(), "")                                                                                        \
    /* Switch to another sector file: empty the traffic and ATC lists, read the file and build its */                 \
    /* drawing at `rotation` (degrees). True when the file was read. */                                               \
    X(loadSector, bool(const QString& path, int rotation), "")                                                         \
    /* Rebuild the drawing of the loaded sector at `rotation` (the rotation changed, the file did not). */            \
    X(reparseSector, void(int rotation), "")                                                                           \
    /* The "ICAOCtr" value of the loaded airports (code and four ":1"/":0" choices, then ";"). */                     \
    X(airportChoices, QString(), "")                                                                                   \
    /* Rebuild the runway centre lines and vectoring lines from the preferences. */                                   \
    X(rebuildRunwayLines, void(), "")                                                                                  \
    /* After a profile was picked in the chooser: clear the runways' arrival and departure flags, */                  \
    /* apply the profile's airport choices (CIN) and evaluate the METARs again. */                                    \
    X(profilePicked, void(), "")                                                                                       \
    /* Derive the network forms of the frequencies. */                                                                \
    X(setCommFrequencies, void(), "")

struct ProfileLinks {
    KELM_PROFILE_LINKS(KELM_HOOK_MEMBER)
};
KELM_HOOK_VISITORS(ProfileLinks, KELM_PROFILE_LINKS)

} // namespace kelm
