#pragma once
// The sector subsystem's state owner: the loaded sector, the position frequencies of its "[ATC]"
// section, the reference lists (airlines, downloadable sector packages) and the loader that
// replaces the sector in one step per publication.
#include <QList>
#include <QObject>
#include <QString>

#include "sector/atcfreq.h"
#include "sector/prefix.h"
#include "sector/sector.h"
#include "sector/sectorfilesdownload.h"
#include "sector/sectorloader.h"

namespace kelm {

class SectorState : public QObject {
    Q_OBJECT
public:
    explicit SectorState(QObject* parent = nullptr);

    // The loaded sector, replaced in one step by each publication of the loader.
    oSector RSECTOR;
    // Position frequencies of the sector's "[ATC]" section (filled by the loader with RSECTOR).
    QList<oATCFreq> AATCFREQ;
    // Airline list and downloadable sector packages, filled once per run.
    QList<oPrefix> APREFIX;
    QList<oSectorFilesDownload> ASECDWNLD;

    // Loads and re-parses RSECTOR; its failures are announced by its own signals (shown in the
    // information box, wired by the composition root).
    SectorLoader& sectorLoader() { return sectorLoader_; }
    const SectorLoader& sectorLoader() const { return sectorLoader_; }
    bool isLoaded() const { return !RSECTOR.CFILE.isEmpty(); }

    // The downloaded "info.txt": rebuilds ASECDWNLD and tells the chooser.
    void PLDSSECDWNLD(const QString& text);

signals:
    // ASECDWNLD changed.
    void sectorDownloadsChanged();

private:
    SectorLoader sectorLoader_{RSECTOR, AATCFREQ};
};

} // namespace kelm
