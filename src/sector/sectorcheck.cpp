/*
 * Reads one sector file, parses it and turns the outcome into lines of text. The read fills the
 * text lists of a local sector, the parser makes map items from them, and both are given the same
 * report to note problems in. The counts are written first, then the issues sorted by place, then
 * a closing verdict. The order matters: the parse needs a successful read, and counting before the
 * parse would miss the map items.
 */
#include "sector/sectorcheck.h"

#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>

#include "sector/sectorparser.h"
#include "sector/sectorreader.h"

namespace kelm {

// A failed read still gives a full report: the counts of whatever the lists hold by then, the
// issues collected so far, and the reason as the last line.
QStringList sectorCheckReport(const QString& path, bool* ok, int maxThreads)
{
    QStringList out;
    oSector sector;
    QList<oATCFreq> atc;
    SectorReport report;
    report.collectIssues = true;
    SectorReadOptions options;
    options.sectorDir = QFileInfo(path).absolutePath();
    const bool read = FLDSECTOR(path, sector, atc, report, options);
    if (read) {
        QThreadPool pool;
        // Zero or a negative maxThreads falls back to the core count, and the outer max keeps at
        // least one thread: 4 gives 4, -2 on eight cores gives 8. The limit holds for the parse;
        // the read above is not given this pool.
        pool.setMaxThreadCount(std::max(1, maxThreads > 0 ? maxThreads : QThread::idealThreadCount()));
        SectorParser::Options parse;
        parse.pool = &pool;
        parse.report = &report;
        SectorParser({}, parse).PRDSECTOREXE(sector);
    }

    // One row per list, in the order of the output. The rows refer to the sector's lists instead
    // of copying them, so the sizes are taken when the loop below runs. A null `items` means that
    // the row has no parsed count.
    const struct {
        const char* text;
        const char* parsed;
        const TextList& lines;
        const LinePathArray* items;
        const char* linesWhat;
        const char* itemsWhat;
    } lists[] = {
        {"DGEO", "LGEO", sector.DGEO, &sector.LGEO, "geography lines ([GEO])", "geography lines drawn"},
        {"DRW", "LRW", sector.DRW, &sector.LRW, "runway outline lines", "runway outlines drawn"},
        {"DRWC", "LRWC", sector.DRWC, &sector.LRWC, "runway lines ([RUNWAY])", "runways placed"},
        {"DTAXI", "LTAXI", sector.DTAXI, &sector.LTAXI, "taxiway and parking lines", "taxiway and parking lines drawn"},
        {"DTAXIC", "LTAXIC", sector.DTAXIC, &sector.LTAXIC, "taxiway centre lines", "taxiway centre lines drawn"},
        {"DTAXIL", "LTAXIL", sector.DTAXIL, &sector.LTAXIL, "taxiway labels ([TAXIWAY])", "taxiway labels placed"},
        {"DDANGER", "LDANGER", sector.DDANGER, &sector.LDANGER, "danger area lines", "danger area lines drawn"},
        {"DPROHIBIT", "LPROHIBIT", sector.DPROHIBIT, &sector.LPROHIBIT, "prohibited area lines", "prohibited area lines drawn"},
        {"DRESTRICT", "LRESTRICT", sector.DRESTRICT, &sector.LRESTRICT, "restricted area lines", "restricted area lines drawn"},
        {"DPIER", "LPIER", sector.DPIER, &sector.LPIER, "pier lines", "pier lines drawn"},
        {"DBUILDING", "LBUILDING", sector.DBUILDING, &sector.LBUILDING, "building lines", "building lines drawn"},
        {"DAPPRON", "LAPPRON", sector.DAPPRON, &sector.LAPPRON, "apron lines", "apron lines drawn"},
        {"DSTOPLINE", "LSTOPLINE", sector.DSTOPLINE, &sector.LSTOPLINE, "stop line and stop bar lines", "stop lines drawn"},
        {"DVOR", "LVOR", sector.DVOR, &sector.LVOR, "VOR lines ([VOR])", "VORs placed"},
        {"DNDB", "LNDB", sector.DNDB, &sector.LNDB, "NDB lines ([NDB])", "NDBs placed"},
        {"DFIX", "LFIX", sector.DFIX, &sector.LFIX, "fix lines ([FIXES])", "fixes placed"},
        {"DVFR", "LVFR", sector.DVFR, &sector.LVFR, "VFR point lines ([VFRFIX])", "VFR points placed"},
        {"DAIRP", "LAIRP", sector.DAIRP, &sector.LAIRP, "airport lines ([AIRPORT])", "airports placed"},
        {"DARTCC", "LARTCC", sector.DARTCC, &sector.LARTCC, "airspace boundary lines ([ARTCC], [AIRSPACE])", "airspace boundaries drawn"},
        {"DARTCCLAB", "LARTCCLAB", sector.DARTCCLAB, &sector.LARTCCLAB, "airspace labels", "airspace labels placed"},
        {"DARTCCL", "LARTCCL", sector.DARTCCL, &sector.LARTCCL, "low airspace lines ([ARTCC LOW])", "low airspace lines drawn"},
        {"DARTCCLLAB", "LARTCCLLAB", sector.DARTCCLLAB, &sector.LARTCCLLAB, "low airspace labels", "low airspace labels placed"},
        {"DARTCCH", "LARTCCH", sector.DARTCCH, &sector.LARTCCH, "high airspace lines ([ARTCC HIGH])", "high airspace lines drawn"},
        {"DARTCCHLAB", "LARTCCHLAB", sector.DARTCCHLAB, &sector.LARTCCHLAB, "high airspace labels", "high airspace labels placed"},
        {"DGATES", "LGATES", sector.DGATES, &sector.LGATES, "gate lines ([GATES])", "gates placed"},
        {"DAWLOW", "LAWLOW", sector.DAWLOW, &sector.LAWLOW, "low airway lines ([LOW AIRWAY])", "low airway segments drawn"},
        {"DAWLOWL", "LAWLOWL", sector.DAWLOWL, &sector.LAWLOWL, "low airway labels", "low airway labels placed"},
        {"DAWHIGH", "LAWHIGH", sector.DAWHIGH, &sector.LAWHIGH, "high airway lines ([HIGH AIRWAY])", "high airway segments drawn"},
        {"DAWHIGHL", "LAWHIGHL", sector.DAWHIGHL, &sector.LAWHIGHL, "high airway labels", "high airway labels placed"},
        {"DVFRRTE", "LVFRRTE", sector.DVFRRTE, &sector.LVFRRTE, "VFR route lines ([VFRROUTE])", "VFR route segments drawn"},
        {"DMVA", "LMVA", sector.DMVA, &sector.LMVA, "minimum vectoring altitude lines ([MVA])", "MVA lines drawn"},
        {"DMVAL", "LMVAL", sector.DMVAL, &sector.LMVAL, "minimum vectoring altitude labels", "MVA labels placed"},
        {"DSTAR", "LSTAR", sector.DSTAR, &sector.LSTAR, "STAR lines ([STAR])", "STAR segments drawn"},
        {"DSID", "LSID", sector.DSID, &sector.LSID, "SID lines ([SID])", "SID segments drawn"},
        {"DFILLC", nullptr, sector.DFILLC, nullptr, "filled area lines ([FILLCOLOR])", nullptr},
    };
    // "CODE N" first (what scripts read), then in words what the code counts.
    auto count = [&out](const char* code, qsizetype n, const char* what) {
        // Pads the code and number to 18 characters so that the words line up: "DGEO 1234" gets
        // nine blanks plus the two fixed ones. A longer head is not cut, it just pushes its text
        // to the right.
        const QString head = QStringLiteral("%1 %2").arg(QLatin1String(code)).arg(n);
        out << (head.leftJustified(18) + QStringLiteral("  ") + QLatin1String(what));
    };
    // No ": " here: that marks the problem lines.
    out << (QStringLiteral("# Dxxx = lines read into list xxx, Lxxx = map items made of them, "
                         "FILE:LINE = a line dropped or not placed (--help explains)"));
    for (const auto& l : lists) {
        count(l.text, l.lines.size(), l.linesWhat);
        // The filled areas have no array in the table; their count follows below as LFILLC.
        if (l.items)
            count(l.parsed, l.items->size(), l.itemsWhat);
    }
    count("AAIRP", sector.AAIRP.size(), "airports with their runways");
    count("ASID", sector.ASID.size(), "SIDs");
    count("ASTAR", sector.ASTAR.size(), "STARs");
    count("LFILLC", sector.LFILLC.size(), "filled areas");

    // Sorts a copy by file index, which is a file's place in report.files and not its name, then
    // by line. The sort is stable, so two issues of the same line stay in the order they were
    // reported.
    QList<SectorIssue> issues = report.issues;
    std::stable_sort(issues.begin(), issues.end(), [](const SectorIssue& a, const SectorIssue& b) {
        return a.origin.file != b.origin.file ? a.origin.file < b.origin.file : a.origin.line < b.origin.line;
    });
    for (const SectorIssue& issue : std::as_const(issues)) {
        // An index that points to no entry in report.files is shown under the path of the sector
        // file, so the lookup stays in range.
        const QString file = issue.origin.file >= 0 && issue.origin.file < report.files.size()
            ? report.files.at(issue.origin.file)
            : path;
        out << (QStringLiteral("%1:%2: %3").arg(file).arg(issue.origin.line).arg(issue.reason));
    }
    // Depends on the read alone; issues listed above do not turn "ok" into a failure.
    if (read)
        out << QStringLiteral("ok");
    else
        out << QStringLiteral("failed: %1").arg(report.failure);
    if (ok)
        *ok = read;
    return out;
}

} // namespace kelm
