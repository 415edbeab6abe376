#pragma once
// Phase 1 of a sector load: reads the sector file and its include files and sorts every line
// into the text list of its kind. Plain code over an oSector: it runs on a worker thread and
// fills a sector that nobody else sees yet.
//
// Each file is read into memory in one piece and cut into stretches of lines that are sorted
// in parallel (on the pool, when one is given) into lists of their own, joined in file order
// afterwards: the result is the same as reading line by line.
#include <QHash>
#include <QList>
#include <QString>

class QThreadPool;

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "sector/atcfreq.h"
#include "sector/includeresolver.h"
#include "sector/sector.h"
#include "sector/sectorreport.h"

namespace kelm {

namespace sectortext { class Fields; }

struct SectorReadOptions {
    // The sector folder: include files live in its "Include" sub-folder.
    QString sectorDir;
    // Called now and then with the lines read so far and the stage being read.
    std::function<void(qint64 linesRead, const QString& stage)> progress;
    // Set by the loader when a newer load supersedes this one.
    const std::atomic_bool* cancel = nullptr;
    // Sorts stretches of lines in parallel; null: on the calling thread only.
    QThreadPool* pool = nullptr;
    // Bytes of a file per stretch (smaller in tests, to make many).
    qsizetype stretchBytes = qsizetype(1) << 20;
    // When set, every file (the sector file and its includes) is read from here, not the disk.
    const MemoryFiles* files = nullptr;
};

// Files larger than this are refused: a file is read into memory whole.
inline constexpr qint64 kMaxSectorFileBytes = qint64(1) << 30;

// Reads `path` and its include files into the empty `sector` and appends the "[ATC]"
// positions to `atcfreq`. True when every file was read to its end; otherwise `report` says
// why (what was read so far stays in the lists).
bool FLDSECTOR(const QString& path, oSector& sector, QList<oATCFreq>& atcfreq,
               SectorReport& report, const SectorReadOptions& options = {});

// The reader's state while one sector is read; FLDSECTOR is its only user.
class SectorFileReader {
public:
    SectorFileReader(oSector& sector, QList<oATCFreq>& atcfreq, SectorReport& report,
                     const SectorReadOptions& options);

    bool readMain(const QString& path);
    // Reads the include files named by the sections and by the airports (PLDSECINCL).
    bool PLDSECINCL();

    bool cancelled() const { return options_.cancel && options_.cancel->load(std::memory_order_relaxed); }

private:
    enum class Section {
        None, Unknown, Info, Define, Atc, Geo, Runway, Vor, Ndb, VfrFix, Fixes, Taxiway, Airport,
        Artcc, ArtccLow, ArtccHigh, LowAirway, HighAirway, VfrRoute, Sid, Star, Gates, FillColor, Mva,
    };
    static Section sectionOf(QByteArrayView header);

    // What one line of an include file is: its group, or the airport file it came from.
    enum class IncludeKind {
        Atc, Airports, Texture, Runways, Fixes, Vor, Ndb, AirwayHigh, AirwayLow, Artcc, ArtccLow,
        ArtccHigh, Geo, AirportVfr, AirportStar, AirportSid, AirportTexture, AirportGates,
        AirportTaxiways, AirportVfrRoutes, AirportMva,
    };

    // A reader of its own for one stretch of lines, filling lists that are joined later.
    struct Child;
    std::unique_ptr<Child> makeChild() const;
    // Appends what a child read, in order, to this reader's sector, lists and report.
    void adopt(Child& child);

    void readInfo(const QByteArrayView (&lines)[6]);
    void handleLine(Section section, QByteArrayView line, LineOrigin origin);
    void includeLine(IncludeKind kind, QByteArrayView line, LineOrigin origin);
    void addInclude(QStringList& names, QByteArrayView name, LineOrigin origin);
    void addAtc(const sectortext::Fields& fields);
    // Sorts one geography line by its ending, or by its named colour (main file and includes).
    void classifyGeo(QByteArrayView line, LineOrigin origin);
    void addDefine(QByteArrayView line);
    // L;/T; lines of airspace and airway sections and their include files.
    bool splitLabel(QByteArrayView trimmedLine, QByteArrayView line, TextList& labels,
                    TextList& points, LineOrigin origin);

    // Reading include files: a file whose path is known, and what its lines are.
    struct IncludeFile {
        QString path;
        IncludeKind kind;
        std::int32_t airport = -1; // index into DAIRP for the airport files
    };
    // The bytes of `path`, from the disk or options_.files, into `bytes`. False with the reason
    // when it cannot be read.
    bool readFile(const QString& path, FileBytes& bytes, QByteArrayView& view, QString& error) const;
    // Reads `files` in parallel and joins them in order. False on a read error.
    bool readIncludes(const QList<IncludeFile>& files);
    // Adds the files of a group that exist to `files`, reporting the missing ones.
    void collectGroup(const QStringList& names, IncludeKind kind, QList<IncludeFile>& files);
    bool readAirportFiles();
    void progress(qint64 lines, const QString& stage);

    oSector& sector_;
    QList<oATCFreq>& atcfreq_;
    SectorReport& report_;
    const SectorReadOptions& options_;
    IncludeResolver resolver_;
    QString includeDir_;
    // Upper-case colour name -> colour text of the last definition so far.
    QHash<QByteArray, QByteArray> colours_;
    // Where each include name was written, per include list, to report missing files.
    QHash<const QStringList*, QList<LineOrigin>> includeOrigins_;
    // The airport whose files a child reads: its code, and whether they had VFR points or MVA.
    QByteArray airportCode_;
    // The bytes of the file being read (from the disk or memory): stored lines point into them
    // instead of being copied.
    FileBytes source_;
    bool airportVfr_ = false;
    bool airportMva_ = false;
    // The same per airport line, joined from the children.
    std::vector<bool> airportVfrOf_, airportMvaOf_;
    // Lines read by all readers of this load, for the progress.
    std::shared_ptr<std::atomic<qint64>> linesRead_;
};

struct SectorFileReader::Child {
    oSector sector;
    QList<oATCFreq> atc;
    SectorReport report;
    std::unique_ptr<SectorFileReader> reader;
};

} // namespace kelm
