// The radar's part of the core object.
#include "app/client.h"

namespace kelm {

void Client::requestRadarRepaint()
{
    LPAINT = true;
    emit radarRepaintRequested();
}

} // namespace kelm
