/*
 * Rebuilds the downloadable package list from a text, then signals the change.
 */
#include "sector/sectorstate.h"

namespace kelm {

SectorState::SectorState(QObject* parent)
    : QObject(parent)
{
}

void SectorState::PLDSSECDWNLD(const QString& text)
{
    // The qualifier is needed: this member hides the free function of that name.
    kelm::PLDSSECDWNLD(ASECDWNLD, text);
    emit sectorDownloadsChanged();
}

} // namespace kelm
