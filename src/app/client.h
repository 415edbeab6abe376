#pragma once
// The core object: owns all run-time state of a session (sector, traffic, ATC list, profile,
// colours, the outgoing queue, ...). It lives on the GUI thread and is changed only there.
// The main window owns one Client; tool windows get a reference to it.
//
// Subsystems add their state here in a block of their own.
#include <QList>
#include <QObject>
#include <QString>

#include "sector/atcfreq.h"
#include "sector/prefix.h"
#include "sector/sector.h"
#include "sector/sectorfilesdownload.h"
#include "sector/sectorloader.h"

namespace kelm {

class Client : public QObject {
    Q_OBJECT
public:
    explicit Client(QObject* parent = nullptr);
    ~Client() override;

    // The shared non-modal information box: core code reports what a user can act on through
    // this; the main window shows it (title "INFO" or "ERROR" by convention).
    void FSHOWMESSAGE(const QString& message, const QString& title);

    // --- Sector data -------------------------------------------------------------------
    // The loaded sector, replaced in one step by each publication of the loader.
    oSector RSECTOR;
    // Position frequencies of the sector's "[ATC]" section.
    QList<oATCFreq> AATCFREQ;
    // Airline list and downloadable sector packages, filled once per run.
    QList<oPrefix> APREFIX;
    QList<oSectorFilesDownload> ASECDWNLD;
    // Loads and re-parses RSECTOR; its failures go to the information box.
    SectorLoader& sectorLoader() { return sectorLoader_; }
    // The downloaded "info.txt": rebuilds ASECDWNLD and tells the chooser.
    void PLDSSECDWNLD(const QString& text);

signals:
    void messageRequested(const QString& message, const QString& title);
    // ASECDWNLD changed.
    void sectorDownloadsChanged();

private:
    SectorLoader sectorLoader_{RSECTOR, AATCFREQ};
};

} // namespace kelm
