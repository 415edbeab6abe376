// kelm-sector-check FILE.ksx: reads a sector file with its include files exactly as the client
// does (the include files in the "Include" folder beside it), then prints how many lines each
// list holds, how many items each parsed array holds, every line that was dropped or has no
// position, and "ok" or "failed: reason". Exit status 0 when the file was read, 1 when not.
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>

#include "sector/sectorparser.h"
#include "sector/sectorreader.h"

using namespace kelm;

namespace {

void print(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelm-sector-check FILE.ksx\n");
        return 1;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);

    oSector sector;
    QList<oATCFreq> atc;
    SectorReport report;
    report.collectIssues = true;
    SectorReadOptions options;
    options.sectorDir = QFileInfo(path).absolutePath();
    const bool read = FLDSECTOR(path, sector, atc, report, options);
    if (read) {
        QThreadPool pool;
        pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        SectorParser::Options parse;
        parse.pool = &pool;
        parse.report = &report;
        SectorParser({}, parse).PRDSECTOREXE(sector);
    }

    const struct {
        const char* text;
        const char* parsed;
        const TextList& lines;
        const LinePathArray* items;
    } lists[] = {
        {"DGEO", "LGEO", sector.DGEO, &sector.LGEO},
        {"DRW", "LRW", sector.DRW, &sector.LRW},
        {"DRWC", "LRWC", sector.DRWC, &sector.LRWC},
        {"DTAXI", "LTAXI", sector.DTAXI, &sector.LTAXI},
        {"DTAXIC", "LTAXIC", sector.DTAXIC, &sector.LTAXIC},
        {"DTAXIL", "LTAXIL", sector.DTAXIL, &sector.LTAXIL},
        {"DDANGER", "LDANGER", sector.DDANGER, &sector.LDANGER},
        {"DPROHIBIT", "LPROHIBIT", sector.DPROHIBIT, &sector.LPROHIBIT},
        {"DRESTRICT", "LRESTRICT", sector.DRESTRICT, &sector.LRESTRICT},
        {"DPIER", "LPIER", sector.DPIER, &sector.LPIER},
        {"DBUILDING", "LBUILDING", sector.DBUILDING, &sector.LBUILDING},
        {"DAPPRON", "LAPPRON", sector.DAPPRON, &sector.LAPPRON},
        {"DSTOPLINE", "LSTOPLINE", sector.DSTOPLINE, &sector.LSTOPLINE},
        {"DVOR", "LVOR", sector.DVOR, &sector.LVOR},
        {"DNDB", "LNDB", sector.DNDB, &sector.LNDB},
        {"DFIX", "LFIX", sector.DFIX, &sector.LFIX},
        {"DVFR", "LVFR", sector.DVFR, &sector.LVFR},
        {"DAIRP", "LAIRP", sector.DAIRP, &sector.LAIRP},
        {"DARTCC", "LARTCC", sector.DARTCC, &sector.LARTCC},
        {"DARTCCLAB", "LARTCCLAB", sector.DARTCCLAB, &sector.LARTCCLAB},
        {"DARTCCL", "LARTCCL", sector.DARTCCL, &sector.LARTCCL},
        {"DARTCCLLAB", "LARTCCLLAB", sector.DARTCCLLAB, &sector.LARTCCLLAB},
        {"DARTCCH", "LARTCCH", sector.DARTCCH, &sector.LARTCCH},
        {"DARTCCHLAB", "LARTCCHLAB", sector.DARTCCHLAB, &sector.LARTCCHLAB},
        {"DGATES", "LGATES", sector.DGATES, &sector.LGATES},
        {"DAWLOW", "LAWLOW", sector.DAWLOW, &sector.LAWLOW},
        {"DAWLOWL", "LAWLOWL", sector.DAWLOWL, &sector.LAWLOWL},
        {"DAWHIGH", "LAWHIGH", sector.DAWHIGH, &sector.LAWHIGH},
        {"DAWHIGHL", "LAWHIGHL", sector.DAWHIGHL, &sector.LAWHIGHL},
        {"DVFRRTE", "LVFRRTE", sector.DVFRRTE, &sector.LVFRRTE},
        {"DMVA", "LMVA", sector.DMVA, &sector.LMVA},
        {"DMVAL", "LMVAL", sector.DMVAL, &sector.LMVAL},
        {"DSTAR", "LSTAR", sector.DSTAR, &sector.LSTAR},
        {"DSID", "LSID", sector.DSID, &sector.LSID},
        {"DFILLC", nullptr, sector.DFILLC, nullptr},
    };
    for (const auto& l : lists) {
        print(QStringLiteral("%1 %2").arg(QLatin1String(l.text)).arg(l.lines.size()));
        if (l.items)
            print(QStringLiteral("%1 %2").arg(QLatin1String(l.parsed)).arg(l.items->size()));
    }
    print(QStringLiteral("AAIRP %1").arg(sector.AAIRP.size()));
    print(QStringLiteral("ASID %1").arg(sector.ASID.size()));
    print(QStringLiteral("ASTAR %1").arg(sector.ASTAR.size()));
    print(QStringLiteral("LFILLC %1").arg(sector.LFILLC.size()));

    QList<SectorIssue> issues = report.issues;
    std::stable_sort(issues.begin(), issues.end(), [](const SectorIssue& a, const SectorIssue& b) {
        return a.origin.file != b.origin.file ? a.origin.file < b.origin.file : a.origin.line < b.origin.line;
    });
    for (const SectorIssue& issue : std::as_const(issues)) {
        const QString file = issue.origin.file >= 0 && issue.origin.file < report.files.size()
            ? report.files.at(issue.origin.file)
            : path;
        print(QStringLiteral("%1:%2: %3").arg(file).arg(issue.origin.line).arg(issue.reason));
    }
    if (read) {
        print(QStringLiteral("ok"));
        return 0;
    }
    print(QStringLiteral("failed: %1").arg(report.failure));
    return 1;
}
