#pragma once
// Phase 1 of a sector load: reads the sector file and its include files and sorts every line
// into the text list of its kind. Plain code over an oSector: it runs on a worker thread and
// fills a sector that nobody else sees yet.
#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>

#include "sector/atcfreq.h"
#include "sector/includeresolver.h"
#include "sector/sector.h"
#include "sector/sectorreport.h"

namespace kelm {

class LineReader;
namespace sectortext { class Fields; }

struct SectorReadOptions {
    // The sector folder: include files live in its "Include" sub-folder.
    QString sectorDir;
    // Called now and then with the lines read so far and the stage being read.
    std::function<void(qint64 linesRead, const QString& stage)> progress;
    // Set by the loader when a newer load supersedes this one.
    const std::atomic_bool* cancel = nullptr;
};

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

    void readInfo(LineReader& reader, QByteArrayView first);
    void handleLine(Section section, QByteArrayView line, LineOrigin origin);
    void addInclude(QStringList& names, QByteArrayView name, LineOrigin origin);
    void addAtc(const sectortext::Fields& fields);
    // Sorts one geography line by its ending, or by its named colour (main file and includes).
    void classifyGeo(QByteArrayView line, LineOrigin origin);
    void addDefine(QByteArrayView line);
    // L;/T; lines of airspace and airway sections and their include files.
    bool splitLabel(QByteArrayView trimmedLine, QByteArrayView line, TextList& labels,
                    TextList& points, LineOrigin origin);

    // Reading include files.
    using LineHandler = std::function<void(QByteArrayView line, LineOrigin origin)>;
    // False only on a read error of an existing file; a missing file is skipped.
    bool readFile(const QString& path, const LineHandler& handler);
    bool readGroup(const QString& caption, const QStringList& names, const LineHandler& handler);
    bool readAirportFiles();
    void tick(const QString& stage);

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
    qint64 linesSinceTick_ = 0;
    QString stage_;
};

} // namespace kelm
