/*
 * Turns a call for a repaint into the signal that views listen to.
 */
#include "radar/viewstate.h"

namespace kelm {

RadarViewState::RadarViewState(QObject* parent)
    : QObject(parent)
{
}

void RadarViewState::requestRadarRepaint()
{
    emit radarRepaintRequested();
}

} // namespace kelm
