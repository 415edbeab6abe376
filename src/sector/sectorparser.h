#pragma once
// Phase 2 of a sector load (PRDSECTOREXE): parses every stored line into the parsed arrays,
// builds airports, runways, polygons and procedures. Lines are parsed in chunks on a thread
// pool; the result is the same as a single-threaded run, element for element.
#include <QString>

#include <atomic>
#include <functional>

#include "sector/airportpost.h"
#include "sector/sector.h"
#include "sector/sectorreport.h"

class QThreadPool;

namespace kelm {

// What parsing takes from the profile.
struct SectorParseSettings {
    qint32 NRDRROT = 0;  // radar rotation, whole degrees
    QString CIN;         // the saved per-airport choices
    qint32 NRWCTR = 10;
    double NVECTINTD = 4;
    double NVECTINTA = 30;
    double NVECTBL = 3;

    RunwayLineSettings runwayLines() const { return {NRWCTR, NVECTINTD, NVECTINTA, NVECTBL, NRDRROT}; }
};

class SectorParser {
public:
    // The stages after which the picture may be shown as it stands.
    enum class Stage { Airports, Airspace, Airways, Done };

    struct Options {
        // Null: parse on the calling thread only.
        QThreadPool* pool = nullptr;
        const std::atomic_bool* cancel = nullptr;
        SectorReport* report = nullptr;
        // Called on the parsing thread with the sector as it stands after a stage.
        std::function<void(Stage, const oSector&)> stage;
        // Called from any parsing thread with the number of lines parsed so far.
        std::function<void(qint64 linesParsed)> progress;
    };

    SectorParser(const SectorParseSettings& settings, const Options& options);

    // Replaces the parsed part of `sector` from its text lists. False when cancelled.
    bool PRDSECTOREXE(oSector& sector);

private:
    struct Job;
    // Parses the lists of `jobs` in parallel into their arrays.
    bool parseAll(QList<Job>& jobs, const oSector& sector, const class NavaidNames* names);
    // Each reports what it drops into its own report, so that the two can run at once.
    static void buildPolygons(oSector& sector, const LinePathArray& vertices, SectorReport& report);
    static void buildProcedures(const LinePathArray& parsed, const TextList& lines, QList<oStarSid>& out,
                                SectorReport& report);
    bool cancelled() const { return options_.cancel && options_.cancel->load(std::memory_order_relaxed); }

    SectorParseSettings settings_;
    Options options_;
    std::atomic<qint64> parsed_{0};
};

} // namespace kelm
